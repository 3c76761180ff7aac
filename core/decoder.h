#pragma once

#include "core/code_tables.h"

#include <string>
#include <string_view>

namespace quillmark::core {

// Decodes `input` in consecutive two-character chunks from its first character
// on (a one-character chunk only at the end of an odd-length input). Each chunk
// that equals an entry 1 to 183 of the hex table gives the character of the
// same index from the character table; every other chunk gives nothing.
// One linear pass.
std::u16string decodeHexPairs(std::u16string_view input, const CodeTable& tblString,
                              const HexIndex& index);

} // namespace quillmark::core
