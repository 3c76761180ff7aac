#pragma once

#include <QtGlobal>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmark::textbox::blocks {

// Units looked at 16 bytes at a time (8 wide units or 16 narrow ones): a bit
// for each byte of a unit that is asked for, as SSE2 compares them all at
// once (the portable loop does one unit at a time), for the look at text
// that comes in (entered_text.cpp): its breaks, its bytes above ASCII, its
// units above U+00FF. (Where lines start is found by line_starts.cpp, which
// reads each block beside the unit behind it.)
template <typename Unit> constexpr qsizetype kUnits = 16 / sizeof(Unit);
template <typename Unit> constexpr unsigned kUnitBits = (1u << sizeof(Unit)) - 1;

// The CR and LF units among the block at `units`.
template <typename Unit> unsigned breaksIn(const Unit* units) {
#if defined(__SSE2__)
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    __m128i breaks;
    if constexpr (sizeof(Unit) == 2) {
        breaks = _mm_or_si128(_mm_cmpeq_epi16(block, _mm_set1_epi16('\r')),
                              _mm_cmpeq_epi16(block, _mm_set1_epi16('\n')));
    } else {
        breaks = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')),
                              _mm_cmpeq_epi8(block, _mm_set1_epi8('\n')));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(breaks));
#else
    unsigned mask = 0;
    for (qsizetype i = 0; i < kUnits<Unit>; ++i) {
        if (units[i] == u'\r' || units[i] == u'\n') {
            mask |= kUnitBits<Unit> << (sizeof(Unit) * i);
        }
    }
    return mask;
#endif
}

// UTF-16 units or-ed together a block at a time, beside the look for breaks:
// whether every unit is below U+0100 comes with the same pass.
class UnitsOr {
  public:
    void add(const char16_t* units) {
#if defined(__SSE2__)
        all_ = _mm_or_si128(all_, _mm_loadu_si128(reinterpret_cast<const __m128i*>(units)));
#else
        for (qsizetype i = 0; i < kUnits<char16_t>; ++i) {
            all_ |= units[i];
        }
#endif
    }
    void add(char16_t unit) {
        tail_ |= unit;
    }
    bool belowU0100() const {
#if defined(__SSE2__)
        // The high byte of every unit is zero.
        const __m128i high = _mm_srli_epi16(all_, 8);
        return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF &&
               tail_ < 0x100;
#else
        return (all_ | tail_) < 0x100;
#endif
    }

  private:
#if defined(__SSE2__)
    __m128i all_ = _mm_setzero_si128();
#else
    char16_t all_ = 0;
#endif
    char16_t tail_ = 0;
};

// Bytes that are CR, LF or 0x80 and above, among the 16 at `bytes`.
inline unsigned breaksOrHighIn(const uchar* bytes) {
#if defined(__SSE2__)
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')),
                                        _mm_cmpeq_epi8(block, _mm_set1_epi8('\n')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(breaks, block)));
#else
    unsigned mask = 0;
    for (int i = 0; i < 16; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] >= 0x80) {
            mask |= 1u << i;
        }
    }
    return mask;
#endif
}

// The lowest unit a mask of breaksIn() names, and the mask without it.
template <typename Unit> int firstUnit(unsigned mask) {
    return std::countr_zero(mask) / static_cast<int>(sizeof(Unit));
}
template <typename Unit> unsigned withoutFirst(unsigned mask) {
    return mask & ~(kUnitBits<Unit> * (mask & (0u - mask)));
}

} // namespace quillmark::textbox::blocks
