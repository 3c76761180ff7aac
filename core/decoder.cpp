#include "core/decoder.h"

#include "core/converter.h"

namespace quillmark::core {

std::u16string decodeHexPairs(std::u16string_view input, const CodeTable& tblString,
                              const HexIndex& index) {
    // The character of each index; slot 0 is a placeholder for "no match".
    std::array<char16_t, kTableSize> charOf{};
    for (std::size_t i = 1; i < kTableSize; ++i) {
        charOf[i] = tblString[i].empty() ? u'\0' : tblString[i][0];
    }

    const char16_t* in = input.data();
    const std::size_t length = input.size();
    std::u16string out(length / 2 + 1, u'\0');
    char16_t* next = out.data();

    std::size_t pos = 0;
    for (; pos + 1 < length; pos += 2) {
        const std::uint8_t i = index.pair(in[pos], in[pos + 1]);
        *next = charOf[i];
        next += (i != 0);
    }
    if (pos < length) {
        const std::uint8_t i = index.single(in[pos]);
        *next = charOf[i];
        next += (i != 0);
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
    return out;
}

void Converter::Command1_Click() {
    view_.setOutText(u"");
    splitInput();
}

void Converter::splitInput() {
    // The result goes into the box in one piece: no event is served during a
    // run, so nothing can see the box fill up character by character, and the
    // box was emptied just before.
    view_.setOutText(decodeHexPairs(view_.inpText(), state_.tblString, hexIndex_));
}

} // namespace quillmark::core
