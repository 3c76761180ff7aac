#include "platform/code_page.h"

#include <algorithm>
#include <vector>

namespace quillmark::platform {

namespace {

// Windows-1252 codes 0x80 to 0x9F; every other code is its own code point. The
// five codes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are given as
// undefined, and so get the C1 control characters of the same code point.
constexpr char16_t kUndefined = 0;
constexpr std::array<char16_t, 32> kRange80To9F = {
    u'\u20AC',  kUndefined, u'\u201A', u'\u0192', u'\u201E', u'\u2026',  u'\u2020', u'\u2021',
    u'\u02C6',  u'\u2030',  u'\u0160', u'\u2039', u'\u0152', kUndefined, u'\u017D', kUndefined,
    kUndefined, u'\u2018',  u'\u2019', u'\u201C', u'\u201D', u'\u2022',  u'\u2013', u'\u2014',
    u'\u02DC',  u'\u2122',  u'\u0161', u'\u203A', u'\u0153', kUndefined, u'\u017E', u'\u0178',
};

constexpr char16_t kPrivateUseBase = 0xF700;

} // namespace

CodePage::CodePage(unsigned number, const Decoder& decode) : number_(number) {
    // A character is taken when some code already has it (the table is built
    // once per process, so a mark per code point is cheap enough).
    std::vector<bool> taken(0x10000);
    std::array<bool, 256> defined{};
    for (unsigned code = 1; code <= 255; ++code) {
        const auto ch = decode(static_cast<std::uint8_t>(code));
        if (ch && *ch != 0 && !taken[*ch]) {
            chars_[code] = *ch;
            taken[*ch] = true;
            defined[code] = true;
        }
    }
    for (unsigned code = 1; code <= 255; ++code) {
        if (defined[code]) {
            continue;
        }
        char16_t ch = static_cast<char16_t>(code);
        if (taken[ch]) {
            ch = static_cast<char16_t>(kPrivateUseBase + code);
        }
        // Only a code page that itself uses U+F701 to U+F7FF gets here.
        while (taken[ch]) {
            ++ch;
        }
        chars_[code] = ch;
        taken[ch] = true;
    }
    for (unsigned code = 1; code <= 255; ++code) {
        byChar_[code - 1] = Entry{chars_[code], static_cast<std::uint8_t>(code)};
    }
    std::sort(byChar_.begin(), byChar_.end(),
              [](const Entry& a, const Entry& b) { return a.ch < b.ch; });
}

CodePage CodePage::windows1252() {
    return CodePage(1252, [](std::uint8_t code) -> std::optional<char16_t> {
        if (code >= 0x80 && code <= 0x9F) {
            const char16_t ch = kRange80To9F[code - 0x80];
            return ch == kUndefined ? std::nullopt : std::optional<char16_t>(ch);
        }
        return static_cast<char16_t>(code);
    });
}

std::optional<std::uint8_t> CodePage::codeOfChar(char16_t ch) const {
    // Most typed characters are ASCII, which every code page maps to itself.
    if (ch > 0 && ch < 0x80 && chars_[ch] == ch) {
        return static_cast<std::uint8_t>(ch);
    }
    const auto found = std::lower_bound(byChar_.begin(), byChar_.end(), ch,
                                        [](const Entry& e, char16_t c) { return e.ch < c; });
    if (found != byChar_.end() && found->ch == ch) {
        return found->code;
    }
    return std::nullopt;
}

} // namespace quillmark::platform
