#include "core/code_tables.h"

#include "platform/code_page.h"
#include "platform/hex_text.h"

namespace quillmark::core {

void CodeTables::descTblString() {
    for (std::size_t i = 1; i < kTableSize; ++i) {
        tblString[i] = std::u16string(1, platform::charOfCode(static_cast<std::uint8_t>(i)));
    }
}

void CodeTables::descTblHex() {
    for (std::size_t i = 0; i < kTableSize; ++i) {
        tblHex[i] = platform::hexText(static_cast<std::int16_t>(i));
    }
    hexIndex.build(tblHex);
}

CodeTables CodeTables::built() {
    CodeTables tables;
    tables.descTblString();
    tables.descTblHex();
    return tables;
}

void HexIndex::build(const CodeTable& tblHex) {
    single_.fill(0);
    pair_.fill(0);
    std::size_t pairSlots = 0; // slots of pair_ that some entry fills
    // Entry 0 is never compared, so the scan starts at 1.
    for (std::size_t i = 1; i < kTableSize; ++i) {
        const std::u16string& entry = tblHex[i];
        if (entry.size() == 1 && entry[0] < 128) {
            single_[entry[0]] = static_cast<std::uint8_t>(i);
        } else if (entry.size() == 2 && (entry[0] | entry[1]) < 128) {
            std::uint8_t& slot = pair_[(static_cast<unsigned>(entry[0]) << 7) | entry[1]];
            pairSlots += slot == 0 ? 1 : 0;
            slot = static_cast<std::uint8_t>(i);
        }
    }

    // Plain when each code 10 to B7 finds itself under its own two digits and
    // no other slot is filled.
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    constexpr std::size_t kFirstPair = 0x10;
    plainHexPairs_ = pairSlots == kTableSize - kFirstPair;
    for (std::size_t code = kFirstPair; code < kTableSize && plainHexPairs_; ++code) {
        plainHexPairs_ = pair(kDigits[code >> 4], kDigits[code & 0xF]) == code;
    }
}

} // namespace quillmark::core
