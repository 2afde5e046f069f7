// What the viewer's search looks for: code-page-437 text compared without
// letter case, A to Z and the letters of code page 437 that come in pairs
// (Ç ç, Ü ü, É é, Ä ä, Å å, Æ æ, Ö ö, Ñ ñ, Σ σ, Φ φ).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// The small letter of a pair; any other byte as it is.
std::uint8_t foldCase(std::uint8_t ch);

class FoldedPattern {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    // text: at least one character.
    explicit FoldedPattern(std::string_view text);
    std::size_t size() const { return folded_.size(); }

    // Where the first match starting at or after `from` starts in text.
    std::size_t find(std::string_view text, std::size_t from = 0) const;
    // Where the last match starting before `before` starts in text.
    std::size_t findLast(std::string_view text, std::size_t before) const;

private:
    bool matchesAt(const std::uint8_t* at) const;
    // Bit i of the answer set when a match may start at block[i]: its first
    // and last characters fit (16 starts at once).
    std::uint32_t candidates(const std::uint8_t* block) const;

    std::string folded_;
    std::uint8_t first_[2], last_[2];  // both cases of the first and the last character
};

}  // namespace qv
