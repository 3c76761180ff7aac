#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

class QPlainTextEdit;

namespace quillmark::ui {

// Texts cross between the boxes and the core as UTF-16, unit for unit.
QString toQString(std::u16string_view text);
std::u16string toU16String(QStringView text);

// The whole text of a box as the core reads it: each line break as CR LF,
// every other character exactly as it stands (a no-break space stays one).
std::u16string boxText(const QPlainTextEdit& box);

// Replaces the whole text of a box. CR LF, and a CR or LF on its own, each
// make one line break.
void setBoxText(QPlainTextEdit& box, std::u16string_view text);

// Whether a box holds no text, without copying it.
bool boxIsEmpty(const QPlainTextEdit& box);

} // namespace quillmark::ui
