#pragma once

#include <string>
#include <string_view>

namespace quillmark::core {

// The recording as "String To HEX" shows it: every line marker becomes CR LF.
std::u16string displayText(std::u16string_view strHex);

} // namespace quillmark::core
