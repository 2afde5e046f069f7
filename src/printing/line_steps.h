// The steps that end and wrap an output line, taken alike by the formatter's
// byte-by-byte path and its plain-line path: where a wrap cuts the line, and
// the opening every new line starts with.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "printing/page_layout.h"
#include "printing/text_bytes.h"

namespace qv {

// Below this effective right margin no break point is looked for.
inline constexpr std::uint32_t kSmallestWrapMargin = 20;

// Where a wrap cuts the line that a character did not fit on, in bytes from
// the line's start: the line keeps its first keep bytes and those from
// carryFrom on move to the next line. A space at the margin is dropped.
struct WrapCut {
    bool dropsChar;
    std::size_t keep;
    std::size_t carryFrom;
};

// line: the length bytes of the line as written (before translation). The
// look back for the last blank or break character goes over at most the
// width between the margins; without one the line is cut at its end.
inline WrapCut wrapCut(std::uint8_t c, const std::uint8_t* line, std::size_t length,
                       std::uint32_t left, std::uint32_t right) {
    if (right < kSmallestWrapMargin)
        return {false, length, length};
    if (c == text::kSpace)
        return {true, length, length};
    const std::size_t window = right > left + 1 ? right - left - 1 : 0;
    const std::size_t limit = std::min(window, length);
    for (std::size_t back = 0; back < limit; ++back) {
        const std::size_t pos = length - 1 - back;
        if (text::kCutsLine[line[pos]])
            return {false, text::isBlank(line[pos]) ? pos : pos + 1, pos + 1};
    }
    return {false, length, length};
}

// CR LF, the left margin and the line number: how every line after a line
// end opens. Never translated.
class LineOpening {
public:
    void start(std::uint32_t left, bool numbered) {
        left_ = left;
        numbered_ = numbered;
        bytes_.assign(2 + left + kLineNumberFieldBytes, text::kSpace);
        bytes_[0] = text::kReturn;
        bytes_[1] = text::kLineFeed;
    }
    // The next line's opening into bytes() (its number taken): its length.
    std::size_t take(PageLayout& layout) {
        if (!numbered_)
            return 2 + left_;
        std::memcpy(bytes_.data() + 2 + left_, layout.takeLineNumber(), kLineNumberFieldBytes);
        return 2 + left_ + kLineNumberWidth;
    }
    const std::uint8_t* bytes() const { return bytes_.data(); }

private:
    std::uint32_t left_ = 0;
    bool numbered_ = false;
    // The line number field is taken whole, one word.
    std::vector<std::uint8_t> bytes_;
};

}  // namespace qv
