#include "core/key_codes.h"

#include <gtest/gtest.h>

namespace {

using quillmark::core::codeOfUnit;

TEST(KeyCodes, UnitGivesTheCodePagesCodeOrItself) {
    const struct {
        char16_t unit;
        std::int16_t code;
    } cases[] = {
        {u'A', 0x41},        {u'\u007F', 0x7F},   {u'\u00A0', 0xA0}, {u'\u00E9', 0xE9}, // é
        {u'\u20AC', 0x80},                        // €: the code page's code, not the unit
        {u'\u0178', 0x9F},   {u'\u0081', 0x81},   // a code the code page leaves undefined
        {u'\u4E2D', 0x4E2D}, {u'\uAC00', -21504}, // above 0x7FFF: negative
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codeOfUnit(c.unit), c.code) << static_cast<unsigned>(c.unit);
    }
}

} // namespace
