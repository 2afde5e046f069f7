/*
 * Finds a pattern in text without regard to case by folding both sides through one 256-byte table.
 * The constructor folds the pattern once and keeps both cases of its end characters. find and
 * findLast pass sixteen starting places at a time to candidates, which compares just those end
 * characters, and matchesAt then checks each survivor in full. Places too few for a block are
 * checked one by one.
 */
#include "viewer/folded_pattern.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace qv {

namespace {

// Small and capital letters of code page 437 beyond ASCII.
constexpr std::uint8_t kLetterPairs[][2] = {
    {0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
    {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}, {0xE5, 0xE4}, {0xED, 0xE8},
};

constexpr std::array<std::uint8_t, 256> makeFoldTable() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned ch = 0; ch < 256; ++ch) {
        table[ch] = static_cast<std::uint8_t>(ch >= 'A' && ch <= 'Z' ? ch + 0x20 : ch);
    }
    for (const auto& pair : kLetterPairs) {
        table[pair[1]] = pair[0];
    }
    return table;
}
constexpr std::array<std::uint8_t, 256> kFold = makeFoldTable();

// The other case of a letter; any other byte as it is.
std::uint8_t otherCase(std::uint8_t ch) {
    if (kFold[ch] != ch) {
        return kFold[ch];
    }
    // A folded letter lands here, as the table maps it to itself: for 'a' (0x61) the scan stops at
    // 0x41. No small letter has two capitals, so the first hit is the sole one.
    for (unsigned other = 0; other < 256; ++other) {
        if (other != ch && kFold[other] == ch) {
            return static_cast<std::uint8_t>(other);
        }
    }
    return ch;
}

// Sixteen bytes compared at once: the compiler's vector types, no system header.
constexpr std::size_t kLanes = 16;
using Lanes = std::uint8_t __attribute__((vector_size(kLanes)));
static_assert(std::endian::native == std::endian::little, "lane 0 is the lowest byte");

Lanes load(const std::uint8_t* at) {
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

Lanes splat(std::uint8_t ch) {
    Lanes v;
    std::memset(&v, ch, sizeof v);
    return v;
}

// The top bit of each of eight bytes, gathered into one byte.
std::uint32_t topBits(std::uint64_t bytes) {
    // The top bit of byte i sits at 8i+7, and the factor's bit 49-7i moves it to 56+i. Byte 2: bit
    // 23 times 2^35 gives bit 58, which the shift brings down to bit 2. No two partial products
    // meet, so no carry disturbs the result.
    constexpr std::uint64_t kTops = 0x8080808080808080ull, kGather = 0x0002040810204081ull;
    return static_cast<std::uint32_t>(((bytes & kTops) * kGather) >> 56);
}

}  // namespace

std::uint8_t foldCase(std::uint8_t ch) {
    return kFold[ch];
}

FoldedPattern::FoldedPattern(std::string_view text) {
    for (const char c : text) {
        folded_ += static_cast<char>(foldCase(static_cast<std::uint8_t>(c)));
    }
    // front and back need a character, hence the rule that the text is not empty.
    const auto first = static_cast<std::uint8_t>(folded_.front());
    const auto last = static_cast<std::uint8_t>(folded_.back());
    first_[0] = first;
    first_[1] = otherCase(first);
    last_[0] = last;
    last_[1] = otherCase(last);
}

bool FoldedPattern::matchesAt(const std::uint8_t* at) const {
    for (std::size_t i = 0; i < folded_.size(); ++i) {
        if (kFold[at[i]] != static_cast<std::uint8_t>(folded_[i])) {
            return false;
        }
    }
    return true;
}

// Reads up to block + size() + 14, so all sixteen starts must have room for the whole pattern.
std::uint32_t FoldedPattern::candidates(const std::uint8_t* block) const {
    const Lanes heads = load(block), tails = load(block + folded_.size() - 1);
    // A lane that fits is all ones, otherwise zero, so its top bit alone tells the answer.
    const auto fits = ((heads == splat(first_[0])) | (heads == splat(first_[1]))) &
                      ((tails == splat(last_[0])) | (tails == splat(last_[1])));
    std::uint64_t words[2];
    std::memcpy(words, &fits, sizeof words);
    return topBits(words[0]) | topBits(words[1]) << 8;
}

std::size_t FoldedPattern::find(std::string_view text, std::size_t from) const {
    const std::size_t m = folded_.size();
    if (text.size() < m) {
        return npos;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // The size check above keeps this from wrapping. With 20 bytes and a pattern of 3 there are 18
    // starts: one block takes 0 to 15, the loop below 16 and 17.
    const std::size_t starts = text.size() - m + 1;  // the places a match may start
    std::size_t at = from;
    for (; at + kLanes <= starts; at += kLanes) {
        // Lowest bit first, so the earliest match wins; bits & (bits - 1) drops the one just
        // tried.
        for (std::uint32_t bits = candidates(bytes + at); bits != 0; bits &= bits - 1) {
            const std::size_t start = at + static_cast<std::size_t>(std::countr_zero(bits));
            if (matchesAt(bytes + start)) {
                return start;
            }
        }
    }
    for (; at < starts; ++at) {
        if (matchesAt(bytes + at)) {
            return at;
        }
    }
    return npos;
}

std::size_t FoldedPattern::findLast(std::string_view text, std::size_t before) const {
    const std::size_t m = folded_.size();
    if (text.size() < m) {
        return npos;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // A `before` past the last possible start is cut back to it; 0 leaves nothing to try.
    std::size_t end = std::min(before, text.size() - m + 1);  // starts below end are taken
    for (; end >= kLanes; end -= kLanes) {
        const std::size_t at = end - kLanes;
        for (std::uint32_t bits = candidates(bytes + at); bits != 0;) {
            // The highest set bit is the latest start in the block, so the first match met going
            // down is the last in the text.
            const int lane = 31 - std::countl_zero(bits);
            if (matchesAt(bytes + at + static_cast<std::size_t>(lane))) {
                return at + static_cast<std::size_t>(lane);
            }
            bits &= ~(1u << lane);
        }
    }
    while (end > 0) {
        if (matchesAt(bytes + --end)) {
            return end;
        }
    }
    return npos;
}

}  // namespace qv
