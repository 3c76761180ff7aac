#include "platform/code_page.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using quillmark::platform::CodePage;

struct CodeAndChar {
    std::uint8_t code;
    char16_t ch;
};

void expectChars(const CodePage& page, const std::vector<CodeAndChar>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(page.charOfCode(c.code)), static_cast<int>(c.ch))
            << "code page " << page.number() << ", code " << int{c.code};
    }
}

// Every code 1 to 255 has one character of its own, and that character's code
// is the code again.
void expectExactInverse(const CodePage& page) {
    std::set<char16_t> seen;
    for (int code = 1; code <= 255; ++code) {
        const char16_t ch = page.charOfCode(static_cast<std::uint8_t>(code));
        EXPECT_NE(ch, 0) << code;
        EXPECT_TRUE(seen.insert(ch).second) << "code " << code << " repeats a character";
        const auto back = page.codeOfChar(ch);
        ASSERT_TRUE(back.has_value()) << code;
        EXPECT_EQ(*back, code);
    }
}

TEST(CodePage, Windows1252TellingCharacters) {
    const CodePage page = CodePage::windows1252();
    EXPECT_EQ(page.number(), 1252U);
    // The five undefined codes 0x81, 0x8D, 0x8F, 0x90, 0x9D give the C1 controls.
    expectChars(page, {{0x41, u'A'},
                       {0x7F, u'\u007F'},
                       {0x80, u'\u20AC'},
                       {0x81, u'\u0081'},
                       {0x8D, u'\u008D'},
                       {0x8F, u'\u008F'},
                       {0x90, u'\u0090'},
                       {0x9D, u'\u009D'},
                       {0x92, u'\u2019'},
                       {0x9F, u'\u0178'},
                       {0xA0, u'\u00A0'},
                       {0xA6, u'\u00A6'},
                       {0xB7, u'\u00B7'},
                       {0xE9, u'\u00E9'},
                       {0xFF, u'\u00FF'}});
    expectExactInverse(page);
}

TEST(CodePage, CharactersOutsideTheCodePageHaveNoCode) {
    const CodePage page = CodePage::windows1252();
    for (const char16_t ch :
         {u'\u4E2D', u'\uAC00', u'\u0100', u'\u20AD', u'\uFFFF', char16_t{0xD800}, u'\0'}) {
        EXPECT_FALSE(page.codeOfChar(ch).has_value()) << static_cast<int>(ch);
    }
}

// A double-byte code page as Shift-JIS lays it out: lead bytes 0x81 to 0x9F and
// 0xE0 to 0xFC decode to nothing on their own, 0xA1 to 0xDF are the half-width
// katakana, 0x80 and 0xA0 undefined.
TEST(CodePage, LeadBytesAndUndefinedCodesGetTheirOwnCodePoint) {
    const CodePage page(932, [](std::uint8_t code) -> std::optional<char16_t> {
        if (code < 0x80) {
            return code;
        }
        if (code >= 0xA1 && code <= 0xDF) {
            return static_cast<char16_t>(0xFF61 + (code - 0xA1));
        }
        return std::nullopt;
    });
    expectChars(page, {{0x80, u'\u0080'},
                       {0x81, u'\u0081'},
                       {0x9F, u'\u009F'},
                       {0xA0, u'\u00A0'},
                       {0xA1, u'\uFF61'},
                       {0xB7, u'\uFF77'},
                       {0xE0, u'\u00E0'}});
    expectExactInverse(page);
    // A kanji is no single byte of the code page.
    EXPECT_FALSE(page.codeOfChar(u'\u4E2D').has_value());
}

// An undefined code whose own code point the code page already gives to
// another code, and a decoder that gives one character twice: both fall to the
// private-use characters, and every code keeps a character of its own.
TEST(CodePage, ClashesFallToPrivateUseCharacters) {
    const CodePage page(1, [](std::uint8_t code) -> std::optional<char16_t> {
        switch (code) {
        case 0x80:
            return u'\u0090'; // the code point of the undefined 0x90
        case 0x90:
            return std::nullopt;
        case 0xA0:
            return u'\u0041'; // already the character of 0x41
        default:
            return code < 0x80 ? std::optional<char16_t>(code) : std::nullopt;
        }
    });
    expectChars(page, {{0x41, u'A'}, {0x80, u'\u0090'}, {0x90, u'\uF790'}, {0xA0, u'\u00A0'}});
    expectExactInverse(page);
}

// The code page the program follows on this system: Windows-1252 on Linux; on
// Windows the process's ANSI code page. QUILLMARK_TEST_CODE_PAGE names the code
// page a run expects (the Windows test stage starts the suite under several
// locales); without it, 1252.
TEST(CodePage, SystemCodePage) {
    const char* expected = std::getenv("QUILLMARK_TEST_CODE_PAGE");
    const unsigned number = expected ? static_cast<unsigned>(std::stoul(expected)) : 1252U;
    const CodePage& page = quillmark::platform::systemCodePage();
    ASSERT_EQ(page.number(), number);

    // Characters each code page is known by: its published table, and the rule
    // for what it leaves undefined or uses as lead bytes.
    const std::map<unsigned, std::vector<CodeAndChar>> known = {
        {1252, {{0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x9F, u'\u0178'}, {0xB7, u'\u00B7'}}},
        {1251, {{0x80, u'\u0402'}, {0x98, u'\u0098'}, {0xA8, u'\u0401'}, {0xB7, u'\u00B7'}}},
        {1253, {{0x80, u'\u20AC'}, {0xA2, u'\u0386'}, {0xAA, u'\u00AA'}, {0xB7, u'\u00B7'}}},
        {932, {{0x81, u'\u0081'}, {0x9F, u'\u009F'}, {0xA1, u'\uFF61'}, {0xB7, u'\uFF77'}}},
    };
    const auto facts = known.find(number);
    ASSERT_NE(facts, known.end()) << "no known characters for code page " << number;
    expectChars(page, facts->second);
    expectExactInverse(page);
    EXPECT_EQ(quillmark::platform::charOfCode(0x80), page.charOfCode(0x80));
}

} // namespace
