#include "platform/code_page.h"

#include <array>

namespace quillmark::platform {

namespace {

// Windows-1252 codes 0x80 to 0x9F; every other code is its own code point.
constexpr std::array<char16_t, 32> kRange80To9F = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

} // namespace

char16_t charOfCode(std::uint8_t code) {
    if (code >= 0x80 && code <= 0x9F) {
        return kRange80To9F[code - 0x80];
    }
    return static_cast<char16_t>(code);
}

std::optional<std::uint8_t> codeOfChar(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        return static_cast<std::uint8_t>(ch);
    }
    for (std::size_t i = 0; i < kRange80To9F.size(); ++i) {
        if (kRange80To9F[i] == ch) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace quillmark::platform
