#include "ui/textbox/line_starts.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmark::textbox {

namespace {

// A block is 16 bytes: 16 narrow units or 8 wide ones.
template <typename Unit> constexpr qsizetype kBlock = 16 / sizeof(Unit);
// Starts stored past the last one, whether they are line starts or not.
constexpr std::size_t kSpareStores = 4;

#if defined(__SSE2__)
// The line ends of the block at `units`, read with the unit behind it: a
// byte a unit, all ones for an end (for wide units, the second half zero).
template <typename Unit> __m128i lineEndBytes(const Unit* units) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 1));
    if constexpr (sizeof(Unit) == 2) {
        const __m128i lf = _mm_cmpeq_epi16(block, _mm_set1_epi16('\n'));
        const __m128i cr = _mm_cmpeq_epi16(block, _mm_set1_epi16('\r'));
        const __m128i lfNext = _mm_cmpeq_epi16(next, _mm_set1_epi16('\n'));
        return _mm_packs_epi16(_mm_or_si128(lf, _mm_andnot_si128(lfNext, cr)), _mm_setzero_si128());
    } else {
        const __m128i lf = _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'));
        const __m128i cr = _mm_cmpeq_epi8(block, _mm_set1_epi8('\r'));
        const __m128i lfNext = _mm_cmpeq_epi8(next, _mm_set1_epi8('\n'));
        return _mm_or_si128(lf, _mm_andnot_si128(lfNext, cr));
    }
}
#endif

// The same as bits, the lowest for the block's first unit.
template <typename Unit> unsigned lineEndsIn(const Unit* units) {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_epi8(lineEndBytes(units)));
#else
    unsigned mask = 0;
    for (qsizetype i = 0; i < kBlock<Unit>; ++i) {
        if (units[i] == u'\n' || (units[i] == u'\r' && units[i + 1] != u'\n')) {
            mask |= 1u << i;
        }
    }
    return mask;
#endif
}

// The bits set among the low 16 of `mask`. The baseline x86-64 has no
// popcount instruction: std::popcount is a library call there.
unsigned bitsIn16(unsigned mask) {
    mask = mask - ((mask >> 1) & 0x5555u);
    mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
    mask = (mask + (mask >> 4)) & 0x0F0Fu;
    return (mask + (mask >> 8)) & 0x1Fu;
}

// The line ends in blocks [from, to).
template <typename Unit> std::size_t countEnds(const Unit* units, qsizetype from, qsizetype to) {
    std::size_t found = 0;
#if defined(__SSE2__)
    // Each byte counts its unit's ends, over at most 255 blocks at a time.
    while (from < to) {
        const qsizetype run = std::min<qsizetype>(to - from, 255);
        __m128i counts = _mm_setzero_si128();
        for (qsizetype i = 0; i < run; ++i) {
            counts = _mm_sub_epi8(counts, lineEndBytes(units + (from + i) * kBlock<Unit>));
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        found += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
        from += run;
    }
#else
    for (; from < to; ++from) {
        found += bitsIn16(lineEndsIn(units + from * kBlock<Unit>));
    }
#endif
    return found;
}

// Stores the starts of blocks [from, to) at `next`; returns where the next
// start goes. Each block stores two starts whether it has them or not and
// moves on by the number it has, so that the branch on that number is taken
// only for a block of more than two line ends.
template <typename Unit>
qsizetype* storeStarts(const Unit* units, qsizetype from, qsizetype to, qsizetype offset,
                       qsizetype* next) {
    constexpr unsigned kNone = 1u << 16; // a start past the block, for a store not counted
    for (qsizetype block = from; block < to; ++block) {
        const qsizetype at = block * kBlock<Unit>;
        unsigned mask = lineEndsIn(units + at);
        const unsigned count = bitsIn16(mask);
        const qsizetype base = offset + at + 1; // a line starts behind its end
        next[0] = base + std::countr_zero(mask | kNone);
        mask &= mask - 1;
        next[1] = base + std::countr_zero(mask | kNone);
        if (count > 2) {
            qsizetype stored = 2;
            for (mask &= mask - 1; mask != 0; mask &= mask - 1) {
                next[stored++] = base + std::countr_zero(mask);
            }
        }
        next += count;
    }
    return next;
}

// Blocks counted together: a text with no line end in a part of it (a long
// line) is read once there, by the count alone.
constexpr qsizetype kPartBlocks = 256;

template <typename Unit>
void appendStarts(const Unit* units, qsizetype length, bool hasNext, qsizetype offset,
                  std::vector<qsizetype>& out) {
    // Whole blocks while the unit behind the block can be read.
    const qsizetype readable = hasNext ? length + 1 : length;
    const qsizetype blocks = readable > 0 ? (readable - 1) / kBlock<Unit> : 0;
    // The ends of each part (at most 4,096), then the starts of the parts
    // that have any.
    std::vector<std::uint16_t> partEnds(
        static_cast<std::size_t>((blocks + kPartBlocks - 1) / kPartBlocks));
    std::size_t found = 0;
    for (std::size_t part = 0; part < partEnds.size(); ++part) {
        const auto from = static_cast<qsizetype>(part) * kPartBlocks;
        const auto count = countEnds(units, from, std::min(from + kPartBlocks, blocks));
        partEnds[part] = static_cast<std::uint16_t>(count);
        found += count;
    }
    const std::size_t kept = out.size();
    out.resize(kept + found + kSpareStores);
    qsizetype* next = out.data() + kept;
    for (std::size_t part = 0; part < partEnds.size(); ++part) {
        if (partEnds[part] != 0) {
            const auto from = static_cast<qsizetype>(part) * kPartBlocks;
            next = storeStarts(units, from, std::min(from + kPartBlocks, blocks), offset, next);
        }
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
    for (qsizetype at = blocks * kBlock<Unit>; at < length; ++at) {
        const bool crLf = at + 1 < readable && units[at + 1] == u'\n';
        if (units[at] == u'\n' || (units[at] == u'\r' && !crLf)) {
            out.push_back(offset + at + 1);
        }
    }
}

} // namespace

void appendLineStarts(const uchar* units, qsizetype length, bool hasNext, qsizetype offset,
                      std::vector<qsizetype>& out) {
    appendStarts(units, length, hasNext, offset, out);
}

void appendLineStarts(const char16_t* units, qsizetype length, bool hasNext, qsizetype offset,
                      std::vector<qsizetype>& out) {
    appendStarts(units, length, hasNext, offset, out);
}

} // namespace quillmark::textbox
