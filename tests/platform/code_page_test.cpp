#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace {

using quillmark::platform::charOfCode;
using quillmark::platform::codeOfChar;

TEST(CodePage, TellingCharacters) {
    const struct {
        std::uint8_t code;
        char16_t ch;
    } cases[] = {
        {0x41, u'A'},      {0x7F, u'\u007F'}, {0x80, u'\u20AC'}, {0x81, u'\u0081'},
        {0x8D, u'\u008D'}, {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x9D, u'\u009D'},
        {0x92, u'\u2019'}, {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xA6, u'\u00A6'},
        {0xB7, u'\u00B7'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(charOfCode(c.code), c.ch) << int{c.code};
    }
}

TEST(CodePage, ReverseIsExactInverseOverAllCodes) {
    for (int code = 1; code <= 255; ++code) {
        const char16_t ch = charOfCode(static_cast<std::uint8_t>(code));
        const auto back = codeOfChar(ch);
        ASSERT_TRUE(back.has_value()) << code;
        EXPECT_EQ(*back, code);
    }
}

TEST(CodePage, CharactersOutsideTheCodePageHaveNoCode) {
    for (const char16_t ch :
         {u'\u4E2D', u'\uAC00', u'\u0100', u'\u20AD', u'\uFFFF', char16_t{0xD800}}) {
        EXPECT_FALSE(codeOfChar(ch).has_value()) << static_cast<int>(ch);
    }
}

} // namespace
