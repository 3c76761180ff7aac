#pragma once

#include <cstdint>
#include <optional>

namespace quillmark::platform {

// The single-byte code page the program follows: Windows-1252. The five codes
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control characters with the same code point, so that every code 1 to 255
// has exactly one character.

// The character of a code 1 to 255 (code 0 gives U+0000).
char16_t charOfCode(std::uint8_t code);

// The code of a character, when the code page has one.
std::optional<std::uint8_t> codeOfChar(char16_t ch);

} // namespace quillmark::platform
