#pragma once

#include "ui/textbox/text_units.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace quillmark::textbox {

// Text as it goes into a box: line breaks as the user enters them, each
// CR LF, lone CR and lone LF becoming CR LF; every other unit stays exactly
// as it is.

// The same array when there is nothing to change.
QString withCrLfBreaks(const QString& text);
QString withCrLfBreaks(QStringView text);

// For text that comes in whole (a paste, a drop, a program's insert): held
// one byte a unit when every unit fits, and `text`'s own array when it is
// narrow and there is nothing to change. A wide text that fits is narrowed in
// the same pass that makes its breaks CR LF.
UnitText enteredText(UnitText text);

// The same for text given as UTF-8 (what the clipboards of X11 and Wayland
// carry), decoded unit for unit as QString::fromUtf8 decodes it: a byte
// order mark at the very start dropped, a broken sequence replaced by
// U+FFFD. Text below U+0100 (hex text, most decoded text) goes from the bytes
// to one byte a unit in one pass, with no UTF-16 copy between; ASCII with
// nothing to change is kept as the array itself when no one else holds it.
UnitText enteredTextFromUtf8(QByteArray utf8);

} // namespace quillmark::textbox
