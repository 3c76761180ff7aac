#pragma once

#include <QStringView>
#include <Qt>
#include <cstdint>
#include <vector>

namespace quillmark::ui {

// The codes that one key press in the input box yields, in order; empty for a
// key that yields no character. Enter gives 13, Backspace 8, Escape 27, Ctrl
// with a letter 1 to 26 whatever the event's text holds; Tab, Delete, arrows,
// function keys and modifiers give nothing; any other key gives the codes of
// the units of its text.
std::vector<std::int16_t> keyPressCodes(int key, Qt::KeyboardModifiers modifiers, QStringView text);

// The codes of text that an input method commits, unit by unit (see
// core::codeOfUnit).
std::vector<std::int16_t> committedCodes(QStringView text);

} // namespace quillmark::ui
