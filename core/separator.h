#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quillmark::core {

// Indexes of the separator options of the group `oSpace`.
enum SeparatorIndex : std::int16_t {
    kDoubleZero = 0,
    kDash = 1,
    kBlankSpace = 2,
    kNoSpace = 3,
};

inline constexpr int kOptionCount = 4;

// The separator written between two recorded codes, by option index. Slot 4
// belongs to no option and stays empty.
inline constexpr std::array<std::u16string_view, 5> arrSpace = {
    u" 00 ", u"-", u" ", u"", u"",
};

} // namespace quillmark::core
