#pragma once

#include <QStringView>
#include <Qt>
#include <cstdint>
#include <vector>

namespace quillmark::ui {

// The code that a character has for the recorder: its code in the code page
// when the code page has it (é gives 0xE9, € gives 0x80), otherwise its UTF-16
// code unit taken as a signed 16-bit value (U+AC00 gives -21504).
std::int16_t codeOfUnit(char16_t unit);

// The codes that one key press in the input box yields, in order; empty for a
// key that yields no character. Enter gives 13, Backspace 8, Escape 27, Ctrl
// with a letter 1 to 26 whatever the event's text holds; Tab, Delete, arrows,
// function keys and modifiers give nothing; any other key gives the codes of
// the units of its text.
std::vector<std::int16_t> keyPressCodes(int key, Qt::KeyboardModifiers modifiers, QStringView text);

// The codes of text that an input method commits, unit by unit.
std::vector<std::int16_t> committedCodes(QStringView text);

} // namespace quillmark::ui
