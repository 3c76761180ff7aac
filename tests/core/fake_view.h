#pragma once

#include "core/converter.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace quillmark::testing {

// Stands in for the main window: two text holders and the flags of the four
// separator options.
class FakeView : public core::FormView {
public:
    std::u16string inp;
    std::u16string out;
    std::array<bool, 4> bold{};
    std::array<bool, 4> selected{};

    std::u16string inpText() const override { return inp; }
    bool inpIsEmpty() const override { return inp.empty(); }
    void setInpText(std::u16string_view text) override { inp = text; }
    void setOutText(std::u16string_view text) override { out = text; }
    void setOptionBold(int index, bool value) override { bold.at(static_cast<std::size_t>(index)) = value; }
    void setOptionValue(int index, bool value) override {
        selected.at(static_cast<std::size_t>(index)) = value;
    }
};

// A text as gtest shows it: printable ASCII as is, every other unit as \uXXXX.
inline std::string printable(std::u16string_view text) {
    std::string shown = "\"";
    for (const char16_t ch : text) {
        if (ch >= 0x20 && ch < 0x7F) {
            shown.push_back(static_cast<char>(ch));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(ch));
            shown += buf;
        }
    }
    return shown + "\"";
}

// A started converter with its window stand-in.
struct Started {
    FakeView view;
    core::Converter conv{view};
    Started() { conv.Form_Load(); }

    void press(std::int16_t code) { conv.inp_KeyPress(code); }
};

} // namespace quillmark::testing
