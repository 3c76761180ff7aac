#include "fake_view.h"

#include <gtest/gtest.h>

namespace {

using quillmark::testing::Started;

struct DecodeCase {
    std::u16string input;
    std::u16string output;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << quillmark::testing::printable(c.input) << " -> " << quillmark::testing::printable(c.output);
}

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, InputGivesOutput) {
    const DecodeCase& c = GetParam();
    Started s;
    s.view.inp = c.input;
    s.view.out = u"left over from before";
    s.conv.Command1_Click();
    EXPECT_EQ(s.view.out, c.output);
    // Again on the same input: the same result, input untouched.
    s.conv.Command1_Click();
    EXPECT_EQ(s.view.out, c.output);
    EXPECT_EQ(s.view.inp, c.input);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, Decoding,
    ::testing::Values(
        DecodeCase{u"", u""},
        DecodeCase{u"48656C6C6F", u"Hello"},
        // small letters are no entries
        DecodeCase{u"48656c6c6f", u"He"},
        // 0 and 00 never decode; two-digit forms of 1..15 are no entries
        DecodeCase{u"00", u""}, DecodeCase{u"0", u""}, DecodeCase{u"0A", u""},
        // codes above B7 have no entry
        DecodeCase{u"C0FF", u""}, DecodeCase{u"E9", u""}, DecodeCase{u"B8", u""},
        DecodeCase{u"B7", u"\u00B7"}, DecodeCase{u"80", u"\u20AC"}, DecodeCase{u"7F", u"\u007F"},
        DecodeCase{u"10", u"\u0010"},
        // the one-character tail of an odd-length input
        DecodeCase{u"41A", u"A\n"}, DecodeCase{u"410", u"A"}, DecodeCase{u"414", u"A\u0004"},
        DecodeCase{u"41G", u"A"}, DecodeCase{u"4", u"\u0004"}, DecodeCase{u"A", u"\n"},
        DecodeCase{u"41a", u"A"},
        // one-character separators shift the pairing
        DecodeCase{u"48 69", u"H\t"}, DecodeCase{u"48-69", u"H\t"},
        DecodeCase{u"48 69 21 41 42", u"H!B"},
        // a chunk straddling two groups may form another entry
        DecodeCase{u"5 341", u"4\u0001"},
        // even groups that are no entries keep the pairing
        DecodeCase{u"48 00 69 00 21", u"Hi!"},
        DecodeCase{u"48\r\n69", u"Hi"},
        DecodeCase{u"4\r\n869", u"i"},
        // characters outside ASCII never match
        DecodeCase{u"\u00C44\uFF11", u""}, DecodeCase{u"4\xD800" u"41", u"A"},
        DecodeCase{std::u16string(u"4\0" u"41", 4), u"A"}));

TEST(Decoder, EveryTwoDigitEntryDecodesToItsCharacter) {
    Started s;
    const auto& st = s.conv.state();
    std::u16string input;
    std::u16string expected;
    for (std::size_t i = 16; i < 184; ++i) {
        input += st.tblHex[i];
        expected += st.tblString[i];
    }
    s.view.inp = input;
    s.conv.Command1_Click();
    EXPECT_EQ(s.view.out, expected);
}

} // namespace

namespace {

std::u16string repeated(std::u16string_view piece, std::size_t times) {
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Long inputs go through the decoder's block path; one odd character in the
// middle shifts the pairing of everything after it, across block boundaries.
TEST(Decoder, LongInputsKeepThePairingRules) {
    const struct {
        std::u16string input;
        std::u16string output;
    } cases[] = {
        {repeated(u"41", 100) + u"G" + repeated(u"42", 100),
         repeated(u"A", 100) + repeated(u"$", 99) + u"\u0002"},
        {repeated(u"80", 37) + u"4a" + repeated(u"9F", 40) + u"\r\n" + repeated(u"B7", 33),
         repeated(u"\u20AC", 37) + repeated(u"\u0178", 40) + repeated(u"\u00B7", 33)},
        // every third chunk is "48"; those holding U+0130 are no entries
        {repeated(u"48\u0130", 64), repeated(u"H", 32)},
    };
    for (const auto& c : cases) {
        Started s;
        s.view.inp = c.input;
        s.conv.Command1_Click();
        EXPECT_EQ(s.view.out, c.output) << quillmark::testing::printable(c.input);
    }
}

} // namespace
