// "HEX To String" against the literal scan, on any text of 16-bit units.

#include "core/decoder.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_view.h"
#include "fuzz/reference_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmark;
    const std::u16string input = fuzz::textFromBytes(data, size);
    const std::u16string expected = fuzz::referenceDecode(input);

    fuzz::FuzzView view;
    core::Converter conv(view);
    conv.Form_Load();
    view.inp = input;
    view.out = u"left over";
    conv.Command1_Click();
    fuzz::check(view.out == expected, "HEX To String differs from the literal scan");
    fuzz::check(view.inp == input, "HEX To String changed the input box");
    fuzz::check(conv.state().strHex.empty(), "HEX To String touched the recording");

    // The decoder on its own, with an index built from the converter's tables.
    core::HexIndex index;
    index.build(conv.state().tblHex);
    fuzz::check(core::decodeHexPairs(input, conv.state().tblString, index) == expected,
                "decodeHexPairs differs from the literal scan");

    // Long inputs go through the decoder in parts: an even-length input
    // repeated past the first part decodes to its own result repeated.
    constexpr std::size_t kLong = 34 * 1024;
    if (input.size() >= 32 && input.size() % 2 == 0) {
        std::u16string repeated;
        std::u16string decodedRepeated;
        while (repeated.size() < kLong) {
            repeated += input;
            decodedRepeated += expected;
        }
        fuzz::check(core::decodeHexPairs(repeated, conv.state().tblString, index) ==
                        decodedRepeated,
                    "decodeHexPairs differs on a long input");
    }
    return 0;
}
