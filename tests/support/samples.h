#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark::testing {

// `digits` hex digits (rounded down to pairs) of the codes 10 to B7 in a fixed
// pseudo-random order, on one line: every pair decodes, to control characters,
// letters and symbols alike.
std::u16string hexOfAnyCodes(std::size_t digits);

// The same text as bytes, one per character, for programs that read files.
std::string asBytes(std::u16string_view ascii);

// A text as a test failure shows it: printable ASCII as is, every other unit
// as \uXXXX.
std::string printable(std::u16string_view text);

} // namespace quillmark::testing
