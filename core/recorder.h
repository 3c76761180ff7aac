#pragma once

#include <string>
#include <string_view>

namespace quillmark::core {

// The line marker that Enter records; the display shows it as CR LF.
inline constexpr char16_t kLineMarker = u'\u00A6';

// The recording as "String To HEX" shows it: every line marker becomes CR LF.
std::u16string displayText(std::u16string_view strHex);

} // namespace quillmark::core
