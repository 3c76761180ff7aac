#pragma once

#include "core/form_view.h"

#include <string>

namespace quillmark::bench {

// The two boxes as plain texts, for running the converter without a window.
// Setting the output box copies the text, as a real box would.
class BenchView : public core::FormView {
public:
    std::u16string inp;
    std::u16string out;

    std::u16string inpText() const override { return inp; }
    bool inpIsEmpty() const override { return inp.empty(); }
    void setInpText(std::u16string_view text) override { inp = text; }
    void setOutText(std::u16string_view text) override { out = text; }
    void setOptionBold(int, bool) override {}
    void setOptionValue(int, bool) override {}
};

} // namespace quillmark::bench
