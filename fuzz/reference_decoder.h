#pragma once

#include <string>
#include <string_view>

namespace quillmark::fuzz {

// "HEX To String" done the slow, literal way: for each chunk position 1, 3,
// 5, ... take at most two characters, compare the chunk with the hexadecimal
// text of every code 1 to 183 in turn, and append the character of each code
// it equals. No look-up table, no early stop.
// The result goes into `out`, which is emptied first and keeps its storage.
void referenceDecode(std::u16string_view input, std::u16string& out);

} // namespace quillmark::fuzz
