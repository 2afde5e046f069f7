#include "printing/line_formatter.h"

#include <algorithm>
#include <limits>

#include "platform/platform.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr std::uint8_t kTab = 9, kLineFeed = 10, kFormFeed = 12, kReturn = 13, kSpace = 32;
constexpr std::uint32_t kNoLimit = std::numeric_limits<std::uint32_t>::max();
// Below this effective right margin no break point is looked for.
constexpr std::uint32_t kSmallestWrapMargin = 20;

bool isBlank(std::uint8_t c) {
    return c == kSpace || c == kTab;
}

bool breaksAfter(std::uint8_t c) {
    return c == ',' || c == '.' || c == '-' || c == '_' || c >= 123;
}

}  // namespace

std::uint32_t LineFormatter::effectiveLeft(const SettingsRecord& s) {
    return s.compressOn() ? s.compressLeftMargin() : s.leftMargin();
}

std::uint32_t LineFormatter::effectiveRight(const SettingsRecord& s) {
    std::uint32_t right = s.compressOn() ? s.compressRightMargin() : s.rightMargin();
    // Numbered lines keep their width; a margin that leaves no room for the
    // number still keeps one column, never "no margin".
    if (s.lineNumbers() && right != 0)
        right = right > 6 ? right - 6 : 1;
    return right;
}

void LineFormatter::startBlock() {
    left_ = effectiveLeft(settings_);
    right_ = effectiveRight(settings_);
    job_.effectiveLeft = left_;
    job_.effectiveRight = right_;
    // Modes above 3 act as mode 3, the last of the four.
    pmode_ = std::min<int>(settings_.pmode(), 3);
    translate_ = settings_.boxTranslation() != 0;
    filter_ = settings_.filterControlChars() != 0;
    lineNumbers_ = settings_.lineNumbers() != 0;
    smartMode_ = settings_.smartMode() != 0;
    linefeedStrip_ = settings_.linefeedStrip() != 0;
    keyInterval_ = std::max(1u, keyboard_.keyCheckInterval());
    if (untilKeyCheck_ == 0 || untilKeyCheck_ > keyInterval_)
        untilKeyCheck_ = keyInterval_;
    if (translate_)
        table_ = boxTranslationTable(settings_);
    job_.lineStart = std::min(job_.lineStart, job_.out.size());
    job_.lineSource.clear();
    if (translate_) {
        job_.lineSource.assign(job_.out.begin() + static_cast<std::ptrdiff_t>(job_.lineStart),
                               job_.out.end());
    }
}

void LineFormatter::formatBlock(std::size_t count) {
    count_ = std::min(count, kBlockSize);
    next_ = 0;
    startBlock();
    if (job_.skipLeft != 0)
        skipBlanksAtInput();

    const std::uint8_t* in = job_.block.data();
    while (next_ < count_) {
        if (job_.pastRange)
            break;
        const std::size_t at = next_++;
        std::uint8_t c = in[at];
        if (job_.firstBlock) {
            job_.firstBlock = false;
            if (!job_.beforeRange && (lineNumbers_ || left_ != 0))
                endLine(true);
        }
        // A run starts at c only while the input goes on right after it: the
        // first line end of a file may have skipped the blanks that follow c.
        if (c >= kSpace && !translate_ && next_ == at + 1 &&
            (right_ == 0 || job_.column <= right_)) {
            // A run of text that fits on the line goes out in one piece; the
            // stop key is still asked after every character.
            if (takeTextRun())
                break;
            continue;
        }
        if (c > kSpace) {
            job_.lastChar = c;
            job_.pageBlank = false;
            job_.blankRun = 0;
            job_.joinedLineFeed = false;
            outputChar(c);
        } else if (c == kLineFeed) {
            if (!takeLineFeed())
                continue;
        } else if (c == kReturn) {
            continue;
        } else {
            if (c == kTab) {
                expandTab();
                c = kSpace;
            }
            job_.lastChar = c;
            if (c == kFormFeed) {
                if (pmode_ != 0)
                    continue;
                job_.lineOnPage = settings_.pageLength();
                endLine(true);
                job_.lastChar = kFormFeed;
            } else {
                if (filter_ && c < kSpace)
                    continue;
                job_.blankRun = 0;
                job_.joinedLineFeed = false;
                outputChar(c);
            }
        }
        ++job_.column;
        if (keyCheckDue() && keyboard_.keyWaiting()) {
            events_.checkStopKey();
            if (job_.stopRequest != StopRequest::none)
                break;
        }
    }

    events_.blockFormatted(count_);
    job_.out.clear();
    job_.lineStart = 0;
    job_.lineSource.clear();
}

bool LineFormatter::takeTextRun() {
    const std::uint8_t* in = job_.block.data();
    const std::size_t from = next_ - 1;
    std::size_t limit = count_;
    if (right_ != 0)
        limit = std::min<std::size_t>(limit, from + (right_ - job_.column) + 1);
    std::size_t end = from + 1;
    bool text = in[from] > kSpace;
    while (end < limit && in[end] >= kSpace)
        text |= in[end++] > kSpace;
    // The run is taken up to the first character after which the stop key is
    // asked and found waiting; the characters between two questions go at once.
    const std::size_t length = end - from;
    std::size_t taken = length;
    bool keyHit = false;
    std::size_t at = untilKeyCheck_;
    for (; at <= length; at += keyInterval_) {
        if (keyboard_.keyWaiting()) {
            taken = at;
            keyHit = true;
            break;
        }
    }
    untilKeyCheck_ = keyHit ? keyInterval_ : static_cast<std::uint32_t>(at - length);
    end = from + taken;
    if (keyHit) {
        text = false;
        for (std::size_t i = from; i < end && !text; ++i)
            text = in[i] > kSpace;
    }
    job_.out.insert(job_.out.end(), in + from, in + end);
    job_.column += static_cast<std::uint32_t>(taken);
    job_.lastChar = in[end - 1];
    if (text)
        job_.pageBlank = false;
    job_.blankRun = 0;
    job_.joinedLineFeed = false;
    next_ = end;
    if (!keyHit)
        return false;
    events_.checkStopKey();
    return job_.stopRequest != StopRequest::none;
}

bool LineFormatter::takeLineFeed() {
    if (left_ == 0)
        trimTrailingBlanks();
    if (linefeedStrip_) {
        // A single line feed joins the lines; the next one in a row ends the line.
        if (!job_.joinedLineFeed) {
            lineFeedToSpace();
            return true;
        }
        endLine(true);
        ++job_.blankRun;
        applyBlankLineRule();
        return true;
    }
    job_.joinedLineFeed = true;
    if (smartMode_ && job_.wrappedLine) {
        job_.wrappedLine = false;
        lineFeedToSpace();
        return true;
    }
    return applyBlankLineRule();
}

bool LineFormatter::applyBlankLineRule() {
    const unsigned limit = pmode_ == 2 ? 1u : 0u;
    if (pmode_ >= 2 && job_.blankRun > limit)
        return false;  // the line feed is dropped
    endLine(true);
    ++job_.blankRun;
    return true;
}

void LineFormatter::lineFeedToSpace() {
    job_.joinedLineFeed = true;
    skipLeadingBlanks();
    outputChar(kSpace);
}

void LineFormatter::outputChar(std::uint8_t c) {
    if (right_ != 0 && job_.column > right_) {
        wrapLine(c);
        return;
    }
    appendChar(c);
}

void LineFormatter::appendChar(std::uint8_t c) {
    if (translate_) {
        job_.out.push_back(table_[c]);
        job_.lineSource.push_back(c);
    } else {
        job_.out.push_back(c);
    }
}

std::uint8_t LineFormatter::sourceAt(std::size_t pos) const {
    return translate_ ? job_.lineSource[pos - job_.lineStart] : job_.out[pos];
}

void LineFormatter::endLine(bool skipBlanks) {
    auto& out = job_.out;
    // A line of a page before the range is thrown away once it is complete, so
    // that such pages are laid out exactly as printed ones.
    if (job_.beforeRange)
        out.clear();
    job_.column = left_;
    layout_.countLine();
    if (skipBlanks)
        skipLeadingBlanks();
    out.push_back(kReturn);
    out.push_back(kLineFeed);
    out.insert(out.end(), left_, kSpace);
    if (lineNumbers_)
        layout_.emitLineNumber();
    job_.lineStart = out.size();
    job_.lineSource.clear();
}

void LineFormatter::expandTab() {
    const std::uint32_t n = 8 - ((job_.column - left_) % 8);
    for (std::uint32_t i = 0; i < n; ++i)
        appendChar(kSpace);
    job_.column += n;
}

void LineFormatter::trimTrailingBlanks() {
    auto& out = job_.out;
    std::uint32_t allowed = right_ == 0 ? kNoLimit : right_;
    while (allowed != 0 && out.size() > job_.lineStart && isBlank(out.back())) {
        out.pop_back();
        if (translate_)
            job_.lineSource.pop_back();
        --allowed;
    }
}

void LineFormatter::wrapLine(std::uint8_t c) {
    auto& out = job_.out;
    const bool lookBack = right_ >= kSmallestWrapMargin;
    if (lookBack && c == kSpace) {
        endLine(true);  // the space is dropped
        job_.wrappedLine = true;
        job_.column = left_;
        return;
    }

    carry_.clear();
    carrySource_.clear();
    if (lookBack) {
        const std::size_t lineLength = out.size() - job_.lineStart;
        const std::uint32_t window = right_ > left_ + 1 ? right_ - left_ - 1 : 0;
        const std::size_t limit = std::min<std::size_t>(window, lineLength);
        for (std::size_t back = 0; back < limit; ++back) {
            const std::size_t pos = out.size() - 1 - back;
            const std::uint8_t source = sourceAt(pos);
            if (isBlank(source) || breaksAfter(source)) {
                const std::size_t keep = isBlank(source) ? pos : pos + 1;
                const std::size_t from = pos + 1;
                carry_.assign(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
                if (translate_) {
                    carrySource_.assign(job_.lineSource.begin() +
                                            static_cast<std::ptrdiff_t>(from - job_.lineStart),
                                        job_.lineSource.end());
                    job_.lineSource.resize(keep - job_.lineStart);
                }
                out.resize(keep);
                break;
            }
        }
    }

    // The moved characters and c are taken again on the new line; c goes there
    // even when the margins leave no room, so every line holds a character.
    endLine(false);
    job_.wrappedLine = true;
    out.insert(out.end(), carry_.begin(), carry_.end());
    if (translate_) {
        job_.lineSource.insert(job_.lineSource.end(), carrySource_.begin(), carrySource_.end());
    }
    job_.column = left_ + 1 + static_cast<std::uint32_t>(carry_.size());
    appendChar(c);
}

void LineFormatter::skipLeadingBlanks() {
    std::uint32_t limit = 0;
    if (settings_.deleteLeftMargin()) {
        const InspectionResults& found = job_.inspection;
        if (found.marginFound && (found.foundMargin < right_ || right_ == 0)) {
            limit = found.foundMargin;
        }
    } else if (settings_.trimLeadingSpaces()) {
        limit = right_ == 0 ? kNoLimit : right_ - 1;
    }
    job_.skipLeft = limit;
    if (limit != 0)
        skipBlanksAtInput();
}

void LineFormatter::skipBlanksAtInput() {
    const std::uint8_t* in = job_.block.data();
    while (job_.skipLeft != 0 && next_ < count_ && isBlank(in[next_])) {
        ++next_;
        --job_.skipLeft;
    }
    // Blanks may go on in the next block; anything else ends the skip.
    if (next_ < count_)
        job_.skipLeft = 0;
}

}  // namespace qv
