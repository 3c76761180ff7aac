#include "fuzz/reference_decoder.h"

#include "fuzz/reference_hex.h"

#include <array>
#include <cstdint>

namespace quillmark::fuzz {

namespace {

constexpr int kLastCode = 183;

struct Tables {
    std::array<std::u16string, kLastCode + 1> hex;
    std::array<char16_t, kLastCode + 1> character{};

    Tables() {
        for (int i = 1; i <= kLastCode; ++i) {
            const auto code = static_cast<std::uint8_t>(i);
            hex[code] = referenceHex(code);
            character[code] = referenceCharOf(code);
        }
    }
};

} // namespace

std::u16string referenceDecode(std::u16string_view input) {
    static const Tables tables;
    std::u16string out;
    const std::size_t length = input.size();
    // Positions count from 1, as the box's text does.
    for (std::size_t position = 1; position <= length; position += 2) {
        const std::u16string_view chunk = input.substr(position - 1, 2);
        for (std::size_t i = 1; i <= kLastCode; ++i) {
            if (chunk == tables.hex[i]) {
                out += tables.character[i];
            }
        }
    }
    return out;
}

} // namespace quillmark::fuzz
