#pragma once

#include <cstdint>

namespace quillmark::core {

// The key codes that the recorder and the window treat apart from the others.
inline constexpr std::int16_t kBackspace = 8;
inline constexpr std::int16_t kEnter = 13;
inline constexpr std::int16_t kEscape = 27;

// The code that a character has for the recorder: its code in the code page
// when the code page has it (é gives 0xE9, € gives 0x80), otherwise its UTF-16
// code unit taken as a signed 16-bit value (U+AC00 gives -21504).
std::int16_t codeOfUnit(char16_t unit);

} // namespace quillmark::core
