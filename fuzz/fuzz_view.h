#pragma once

#include "core/converter.h"

#include <array>
#include <cstdint>
#include <string>

namespace quillmark::fuzz {

// Stands in for the main window: the two boxes as plain texts and the four
// options' flags. When `clicks` is set, making an option selected that was not
// selected reports a click on it, as the window toolkit may do.
class FuzzView : public core::FormView {
public:
    std::u16string inp;
    std::u16string out;
    std::array<bool, 4> bold{};
    std::array<bool, 4> selected{};
    core::Converter* clicks = nullptr;
    // How often the whole text of `inp` was read.
    mutable int inpReads = 0;

    std::u16string inpText() const override {
        ++inpReads;
        return inp;
    }
    bool inpIsEmpty() const override { return inp.empty(); }
    void setInpText(std::u16string_view text) override { inp = text; }
    void setOutText(std::u16string_view text) override { out = text; }
    void setOptionBold(int index, bool value) override { bold.at(slot(index)) = value; }
    void setOptionValue(int index, bool value) override {
        const bool was = selected.at(slot(index));
        selected.at(slot(index)) = value;
        if (value && !was && clicks != nullptr) {
            clicks->oSpace_Click(static_cast<std::int16_t>(index));
        }
    }

private:
    static std::size_t slot(int index) { return static_cast<std::size_t>(index); }
};

} // namespace quillmark::fuzz
