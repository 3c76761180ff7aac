#include "fuzz/reference_decoder.h"

#include "fuzz/reference_hex.h"

#include <array>
#include <cstdint>

namespace quillmark::fuzz {

namespace {

constexpr int kLastCode = 183;

struct Tables {
    std::array<std::uint64_t, kLastCode + 1> hex{}; // keyOf the hexadecimal text
    std::array<char16_t, kLastCode + 1> character{};

    Tables();
};

// A text of at most two characters as one number: its length and its
// characters. Two such texts are equal exactly when their numbers are, so
// comparing the numbers is plain text equality, at a fraction of the cost of
// comparing strings 183 times per chunk under the sanitizers.
std::uint64_t keyOf(std::u16string_view text) {
    std::uint64_t key = text.size();
    for (std::size_t k = 0; k < text.size(); ++k) {
        key |= std::uint64_t{text[k]} << (16 * (k + 1));
    }
    return key;
}

Tables::Tables() {
    for (int i = 1; i <= kLastCode; ++i) {
        const auto code = static_cast<std::uint8_t>(i);
        hex[code] = keyOf(referenceHex(code));
        character[code] = referenceCharOf(code);
    }
}

} // namespace

void referenceDecode(std::u16string_view input, std::u16string& out) {
    static const Tables tables;
    out.clear();
    const std::size_t length = input.size();
    // Positions count from 1, as the box's text does.
    for (std::size_t position = 1; position <= length; position += 2) {
        const std::uint64_t chunk = keyOf(input.substr(position - 1, 2));
        // First how many entries the chunk equals: a loop without a branch,
        // which the compiler does several entries at a time.
        unsigned equal = 0;
        for (std::size_t i = 1; i <= kLastCode; ++i) {
            equal += chunk == tables.hex[i] ? 1U : 0U;
        }
        // Then, if any, the character of each entry it equals, in order.
        if (equal != 0) {
            for (std::size_t i = 1; i <= kLastCode; ++i) {
                if (chunk == tables.hex[i]) {
                    out += tables.character[i];
                }
            }
        }
    }
}

} // namespace quillmark::fuzz
