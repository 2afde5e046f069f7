// The bytes of a text as the formatter sees them: the control bytes it acts
// on, blanks, the characters a wrap may cut after, and a fast look for the
// next control byte.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qv::text {

inline constexpr std::uint8_t kTab = 9, kLineFeed = 10, kFormFeed = 12, kReturn = 13, kSpace = 32;

constexpr bool isBlank(std::uint8_t c) {
    return c == kSpace || c == kTab;
}

constexpr bool isText(std::uint8_t c) {
    return c > kSpace;
}

constexpr bool breaksAfter(std::uint8_t c) {
    return c == ',' || c == '.' || c == '-' || c == '_' || c >= 123;
}

// Where a wrap may cut a line: at a blank or after a break character.
inline constexpr auto kCutsLine = [] {
    std::array<bool, 256> cuts{};
    for (int c = 0; c < 256; ++c)
        cuts[c] =
            isBlank(static_cast<std::uint8_t>(c)) || breaksAfter(static_cast<std::uint8_t>(c));
    return cuts;
}();

// The first position from at on (below limit) holding a control byte, or
// limit; many bytes at a time, as almost every byte of a text is none.
inline std::size_t controlByteFrom(const std::uint8_t* in, std::size_t at, std::size_t limit) {
#ifdef __SSE2__
    const __m128i highestControl = _mm_set1_epi8(kSpace - 1);
    for (; at + 16 <= limit; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highestControl), bytes);
        if (const int found = _mm_movemask_epi8(control); found != 0)
            return at + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(found)));
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    for (; at + 8 <= limit; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + at, 8);
        // A high bit for each byte below 20h; above the lowest such byte a
        // borrow may set more, so only the lowest counts.
        const std::uint64_t below = (word - kOnes * kSpace) & ~word & kHighBits;
        if (below != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return at + static_cast<std::size_t>(std::countr_zero(below) / 8);
            break;
        }
    }
    while (at < limit && in[at] >= kSpace)
        ++at;
    return at;
}

}  // namespace qv::text
