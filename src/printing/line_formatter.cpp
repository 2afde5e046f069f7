#include "printing/line_formatter.h"

#include <algorithm>
#include <limits>

#include "platform/keyboard.h"
#include "printing/line_steps.h"
#include "printing/staged_output.h"
#include "settings/settings_record.h"

namespace qv {

using text::isBlank;
using text::isText;
using text::kFormFeed;
using text::kLineFeed;
using text::kReturn;
using text::kSpace;
using text::kTab;

namespace {

constexpr std::uint32_t kNoLimit = std::numeric_limits<std::uint32_t>::max();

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
    // Leading blanks to skip would make a line's start depend on its text.
    plainLines_ = fastPaths_ && !translate_ && !linefeedStrip_ && !settings_.deleteLeftMargin() &&
                  !settings_.trimLeadingSpaces();
    opening_.start(left_, lineNumbers_);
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
        if (c >= kSpace && fastPaths_ && !translate_ && !job_.pastRange && next_ == at + 1 &&
            (right_ == 0 || job_.column <= right_)) {
            // A run of text that fits on the line goes out in one piece; the
            // stop key is still asked after every character.
            if (takeTextRun())
                break;
            continue;
        }
        if (takeByteAndAsk(c))
            break;
    }

    events_.blockFormatted(count_);
    job_.out.clear();
    job_.lineStart = 0;
    job_.lineSource.clear();
}

// One byte the byte-by-byte way; false when it takes no column (a return,
// or a byte that is dropped).
bool LineFormatter::takeByte(std::uint8_t c) {
    if (c > kSpace) {
        job_.lastChar = c;
        job_.pageBlank = false;
        job_.blankRun = 0;
        job_.joinedLineFeed = false;
        outputChar(c);
    } else if (c == kLineFeed) {
        if (!takeLineFeed())
            return false;
    } else if (c == kReturn) {
        return false;
    } else {
        if (c == kTab) {
            expandTab();
            c = kSpace;
        }
        job_.lastChar = c;
        if (c == kFormFeed) {
            if (pmode_ != 0)
                return false;
            job_.lineOnPage = settings_.pageLength();
            endLine(true);
            job_.lastChar = kFormFeed;
        } else {
            if (filter_ && c < kSpace)
                return false;
            job_.blankRun = 0;
            job_.joinedLineFeed = false;
            outputChar(c);
        }
    }
    return true;
}

bool LineFormatter::takeByteAndAsk(std::uint8_t c) {
    if (!takeByte(c))
        return false;
    ++job_.column;
    if (keyCheckDue() && keyboard_.keyWaiting()) {
        events_.checkStopKey();
        return job_.stopRequest != StopRequest::none;
    }
    return false;
}

bool LineFormatter::takeTextRun() {
    // The bytes between two runs are taken here as formatBlock takes them,
    // so the next run goes out in one piece again.
    const std::uint8_t* in = job_.block.data();
    for (;;) {
        if (plainLines_ ? takePlainLines() : takeOneRun())
            return true;
        for (;;) {
            if (next_ >= count_ || job_.pastRange)
                return false;
            const std::uint8_t c = in[next_++];
            if (c >= kSpace && (right_ == 0 || job_.column <= right_))
                break;
            if (takeByteAndAsk(c))
                return true;
        }
    }
}

LineFormatter::LineFormatter(const SettingsRecord& settings, PrintJob& job, PageLayout& layout,
                             Keyboard& keyboard, FormatEvents& events)
    : settings_(settings),
      job_(job),
      layout_(layout),
      keyboard_(keyboard),
      events_(events),
      staged_(std::make_unique<StagedOutput>(job.out)) {}

LineFormatter::~LineFormatter() = default;

bool LineFormatter::takeOneRun() {
    const std::uint8_t* in = job_.block.data();
    const std::size_t from = next_ - 1;
    std::size_t limit = count_;
    if (right_ != 0)
        limit = std::min<std::size_t>(limit, from + (right_ - job_.column) + 1);
    std::size_t end = text::controlByteFrom(in, from + 1, limit);
    // The run is taken up to the first character after which the stop key is
    // asked and found waiting; the characters between two questions go at once.
    const std::size_t length = end - from;
    std::size_t taken = length;
    bool keyHit = false;
    if (untilKeyCheck_ > length) {
        untilKeyCheck_ -= static_cast<std::uint32_t>(length);
    } else {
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
    }
    job_.out.insert(job_.out.end(), in + from, in + end);
    job_.column += static_cast<std::uint32_t>(taken);
    job_.lastChar = in[end - 1];
    if (job_.pageBlank && std::any_of(in + from, in + end, isText))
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
    if (dropsBlankLine(job_.blankRun))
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
    const std::size_t opening = opening_.take(layout_);
    out.insert(out.end(), opening_.bytes(), opening_.bytes() + opening);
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
    auto& source = job_.lineSource;
    const std::size_t length = out.size() - job_.lineStart;
    const WrapCut cut =
        wrapCut(c, translate_ ? source.data() : out.data() + job_.lineStart, length, left_, right_);
    if (cut.dropsChar) {
        endLine(true);
        job_.wrappedLine = true;
        job_.column = left_;
        return;
    }

    carry_.assign(out.begin() + static_cast<std::ptrdiff_t>(job_.lineStart + cut.carryFrom),
                  out.end());
    out.resize(job_.lineStart + cut.keep);
    if (translate_) {
        carrySource_.assign(source.begin() + static_cast<std::ptrdiff_t>(cut.carryFrom),
                            source.end());
        source.resize(cut.keep);
    }
    // The moved characters and c are taken again on the new line; c goes there
    // even when the margins leave no room, so every line holds a character.
    endLine(false);
    job_.wrappedLine = true;
    out.insert(out.end(), carry_.begin(), carry_.end());
    if (translate_)
        source.insert(source.end(), carrySource_.begin(), carrySource_.end());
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
