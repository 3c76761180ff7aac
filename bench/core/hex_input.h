#pragma once

#include <cstddef>
#include <string>

namespace quillmark::bench {

// `pairs` two-digit upper-case codes 10 to B7 (all of them decode), from a
// fixed pseudo-random sequence, as plain bytes.
std::string hexBytes(std::size_t pairs);

// The same text as the input box holds it.
std::u16string asUtf16(const std::string& bytes);

} // namespace quillmark::bench
