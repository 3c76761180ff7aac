#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quillmark::core {

// The character table and the hex table cover the codes 0 to 183 (0xB7).
inline constexpr std::size_t kTableSize = 184;

using CodeTable = std::array<std::u16string, kTableSize>;

// Direct look-up of a one- or two-character chunk in the hex table: the index
// of the entry the chunk equals, or 0 when it equals no entry (entry 0 is never
// compared). Built from the hex table's own entries. Entries are pure ASCII,
// so only chunks of characters below 128 can match.
class HexIndex {
  public:
    void build(const CodeTable& tblHex);

    std::uint8_t single(char16_t a) const { return a < 128 ? single_[a] : 0; }
    std::uint8_t pair(char16_t a, char16_t b) const {
        return (a | b) < 128 ? pair_[(static_cast<unsigned>(a) << 7) | b] : 0;
    }

    // Whether the two-character entries are exactly the hexadecimal texts 10
    // to B7 at their own indexes, with nothing else matching: then a pair can
    // be decoded from its digits' values without the look-up.
    bool plainHexPairs() const { return plainHexPairs_; }

  private:
    std::array<std::uint8_t, 128> single_{};
    std::array<std::uint8_t, 128 * 128> pair_{};
    bool plainHexPairs_ = false;
};

// The two code tables and the hex index built from the hex table: everything
// "HEX To String" reads. Every entry is empty until the tables are built.
struct CodeTables {
    CodeTable tblString; // character of each code 1 to 183; entry 0 stays empty
    CodeTable tblHex;    // hexadecimal text of each code 0 to 183
    HexIndex hexIndex;   // look-up of tblHex, rebuilt with it

    // Entry i of the character table becomes the code page's character i,
    // for i from 1 to 183.
    void descTblString();
    // Entry i of the hex table becomes the hexadecimal text of i, for i from
    // 0 to 183; then the index is built from it.
    void descTblHex();

    // Both tables built, as start-up leaves them.
    static CodeTables built();
};

} // namespace quillmark::core
