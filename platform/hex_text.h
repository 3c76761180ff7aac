#pragma once

#include <cstdint>
#include <string>

namespace quillmark::platform {

// Hexadecimal text of a 16-bit signed integer: capitals, no leading zeros, no
// prefix. 0 gives "0"; a negative value gives the four digits of its 16-bit
// two's complement (-1 gives "FFFF", -32768 gives "8000").
std::u16string hexText(std::int16_t value);

// Appends hexText(value) to `text` without building a temporary string.
void appendHexText(std::u16string& text, std::int16_t value);

} // namespace quillmark::platform
