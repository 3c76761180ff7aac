#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace quillmark::fuzz {

// Stops the run with a message; libFuzzer keeps the input that got here.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::fflush(stderr);
    __builtin_trap();
}

inline void check(bool ok, const char* what) {
    if (!ok) {
        fail(what);
    }
}

// Whether two texts are equal, compared as bytes: the library's comparison
// of 16-bit texts goes character by character through the fuzzer's
// comparison hooks, which made it the largest cost of a run.
inline bool same(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// A hash of an input's bytes (FNV-1a), to pick a share of the inputs for a
// costly check in a way that the same input always meets again.
inline std::uint32_t hashOf(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    return hash;
}

// Whether the costly checks run on every input and not on a share:
// QUILLMARK_FUZZ_EVERY_CHECK=1, as the replay of the corpora sets it.
inline bool everyCheck() {
    static const bool every = [] {
        const char* value = std::getenv("QUILLMARK_FUZZ_EVERY_CHECK");
        return value != nullptr && value[0] == '1';
    }();
    return every;
}

// Reads the fuzzer's bytes front to back; past the end it gives zeros.
class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool done() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t unit() {
        const unsigned low = byte();
        const unsigned high = byte();
        return static_cast<std::uint16_t>(low | (high << 8));
    }
    // One 16-bit code unit of text: a byte below 0x80 stands for itself, so
    // that hex digits, blanks, CR and LF are cheap to reach; a byte from 0x80
    // on is followed by any unit in two bytes, little-endian (lone surrogates,
    // U+0000, U+FFFF...). At the very end a high byte stands for itself.
    char16_t textUnit() {
        const std::uint8_t first = byte();
        if (first < 0x80 || size_ - pos_ < 2) {
            return first;
        }
        return unit();
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The fuzzer's bytes as text, unit by unit as ByteReader::textUnit reads
// them, written into `buffer`: the buffer keeps its storage from one input to
// the next, so that no input allocates for its own text. The view is valid
// until the buffer is next used.
inline std::u16string_view textFromBytes(const std::uint8_t* data, std::size_t size,
                                         std::u16string& buffer) {
    // No byte stands for more than one unit.
    if (buffer.size() < size) {
        buffer.resize(size);
    }
    ByteReader reader(data, size);
    char16_t* const text = buffer.data();
    std::size_t length = 0;
    while (!reader.done()) {
        text[length++] = reader.textUnit();
    }
    return {text, length};
}

} // namespace quillmark::fuzz
