#include "core/code_tables.h"

#include "core/converter.h"
#include "platform/code_page.h"
#include "platform/hex_text.h"

namespace quillmark::core {

void Converter::descTblString() {
    for (std::size_t i = 1; i < kTableSize; ++i) {
        state_.tblString[i] = std::u16string(1, platform::charOfCode(static_cast<std::uint8_t>(i)));
    }
}

void Converter::descTblHex() {
    for (std::size_t i = 0; i < kTableSize; ++i) {
        state_.tblHex[i] = platform::hexText(static_cast<std::int16_t>(i));
    }
    hexIndex_.build(state_.tblHex);
}

void HexIndex::build(const CodeTable& tblHex) {
    single_.fill(0);
    pair_.fill(0);
    // Entry 0 is never compared, so the scan starts at 1.
    for (std::size_t i = 1; i < kTableSize; ++i) {
        const std::u16string& entry = tblHex[i];
        if (entry.size() == 1 && entry[0] < 128) {
            single_[entry[0]] = static_cast<std::uint8_t>(i);
        } else if (entry.size() == 2 && (entry[0] | entry[1]) < 128) {
            pair_[(static_cast<unsigned>(entry[0]) << 7) | entry[1]] = static_cast<std::uint8_t>(i);
        }
    }
}

} // namespace quillmark::core
