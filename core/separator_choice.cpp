#include "core/converter.h"
#include "core/separator.h"

namespace quillmark::core {

void Converter::oSpace_Click(std::int16_t index) {
    if (index < 0 || index >= kOptionCount) {
        return; // the group has no other members
    }
    for (int k = 0; k < kOptionCount; ++k) {
        if (k == index) {
            view_.setOptionBold(k, true);
            view_.setOptionValue(k, true);
            state_.idxSpace = index;
            state_.strSpace = arrSpace[static_cast<std::size_t>(index)];
        } else {
            view_.setOptionBold(k, false);
            view_.setOptionValue(k, false);
        }
    }
}

void Converter::cekOptionSpace() {
    if (!state_.idxSpace) {
        state_.idxSpace = kNoSpace;
    }
    // Copy the index: selecting the option may run oSpace_Click nested here.
    const std::int16_t index = *state_.idxSpace;
    view_.setOptionBold(index, true);
    view_.setOptionValue(index, true);
    state_.strSpace = arrSpace[static_cast<std::size_t>(index)];
}

} // namespace quillmark::core
