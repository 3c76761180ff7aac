#pragma once

#include <cstdint>
#include <string>

namespace quillmark::fuzz {

// Hexadecimal text of a 16-bit code, written out digit by digit from the
// lowest: capitals, no leading zeros, the 16-bit two's complement for a
// negative code. Deliberately shares nothing with the program's own helper.
std::u16string referenceHex(std::uint16_t code);

// The character of a code 1 to 255 under Windows-1252, from a table of its
// own; the five codes the code page leaves undefined give the C1 control
// character of the same number, as the program decides.
char16_t referenceCharOf(std::uint8_t code);

} // namespace quillmark::fuzz
