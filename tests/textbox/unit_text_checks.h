#pragma once

// What the text box tests look at in a text held in either width.

#include "ui/textbox/text_units.h"

#include <QString>
#include <algorithm>

namespace quillmark::textbox::checks {

// Whether every unit is below U+0100, so that the text fits one byte a unit.
inline bool fitsOneByte(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar unit) { return unit.unicode() < 0x100; });
}

// The array a text is held in, and its room, whichever its width.
inline const void* arrayOf(const UnitText& text) {
    return text.isWide() ? static_cast<const void*>(text.wideArray().constData())
                         : static_cast<const void*>(text.narrowArray().constData());
}
inline qsizetype capacityOf(const UnitText& text) {
    return text.isWide() ? text.wideArray().capacity() : text.narrowArray().capacity();
}

} // namespace quillmark::textbox::checks
