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

    const auto digitValue = [](unsigned ch) -> int {
        if (ch >= '0' && ch <= '9') {
            return static_cast<int>(ch - '0');
        }
        if (ch >= 'A' && ch <= 'F') {
            return static_cast<int>(ch - 'A') + 10;
        }
        return -1;
    };
    plainHexPairs_ = true;
    for (unsigned a = 0; a < 128; ++a) {
        for (unsigned b = 0; b < 128; ++b) {
            const int high = digitValue(a);
            const int low = digitValue(b);
            const int code = high * 16 + low;
            const bool entry = high >= 1 && low >= 0 && code < static_cast<int>(kTableSize);
            if (pair_[(a << 7) | b] != (entry ? code : 0)) {
                plainHexPairs_ = false;
            }
        }
    }
}

} // namespace quillmark::core
