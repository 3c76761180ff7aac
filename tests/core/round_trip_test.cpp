#include "tests/support/fake_view.h"

#include <gtest/gtest.h>

namespace {

using quillmark::testing::Started;

// Recording a character with No Space and decoding the display gives it back,
// for every code the decoder knows in two digits.
TEST(RoundTrip, RecordedCodeDecodesToItsCharacter) {
    for (std::int16_t code = 16; code <= 183; ++code) {
        Started s;
        s.press(code);
        s.conv.convert_Click();
        s.view.inp = s.view.out;
        s.conv.Command1_Click();
        EXPECT_EQ(s.view.out, s.conv.state().tables.tblString[static_cast<std::size_t>(code)])
            << code;
    }
}

} // namespace
