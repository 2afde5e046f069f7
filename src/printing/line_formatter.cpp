#include "printing/line_formatter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/keyboard.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr std::uint8_t kTab = 9, kLineFeed = 10, kFormFeed = 12, kReturn = 13, kSpace = 32;
constexpr std::uint32_t kNoLimit = std::numeric_limits<std::uint32_t>::max();
// Below this effective right margin no break point is looked for.
constexpr std::uint32_t kSmallestWrapMargin = 20;

constexpr bool isBlank(std::uint8_t c) {
    return c == kSpace || c == kTab;
}

// Only a margin that is there costs a call.
void appendBlanks(std::vector<std::uint8_t>& out, std::size_t count) {
    if (count != 0)
        out.insert(out.end(), count, kSpace);
}

bool isText(std::uint8_t c) {
    return c > kSpace;
}

constexpr bool breaksAfter(std::uint8_t c) {
    return c == ',' || c == '.' || c == '-' || c == '_' || c >= 123;
}

// Where a wrap may cut a line: at a blank or after a break character.
constexpr auto kCutsLine = [] {
    std::array<bool, 256> cuts{};
    for (int c = 0; c < 256; ++c)
        cuts[c] =
            isBlank(static_cast<std::uint8_t>(c)) || breaksAfter(static_cast<std::uint8_t>(c));
    return cuts;
}();

// The first position from at on (below limit) holding a control byte, or
// limit; many bytes at a time, as almost every byte of a text is none.
std::size_t controlByteFrom(const std::uint8_t* in, std::size_t at, std::size_t limit) {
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
                  !settings_.trimLeadingSpaces() && left_ <= kMaxPlainLeft;
    if (plainLines_) {
        opening_[0] = kReturn;
        opening_[1] = kLineFeed;
        std::fill_n(opening_.begin() + 2, left_, kSpace);
    }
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

namespace {

// Copies a few bytes without a call: most runs are shorter than a line.
[[gnu::always_inline]] inline void copySmall(std::uint8_t* to, const std::uint8_t* from,
                                             std::size_t count) {
    if (count >= 16) {
        for (std::size_t i = 0; i + 16 < count; i += 16)
            std::memcpy(to + i, from + i, 16);
        std::memcpy(to + count - 16, from + count - 16, 16);
    } else if (count >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + count - 4, from + count - 4, 4);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            to[i] = from[i];
    }
}

}  // namespace

// Output on its way into job.out, which takes it in large pieces: appending
// to the vector piece by piece costs more than the bytes themselves.
class LineFormatter::StagedOutput {
public:
    explicit StagedOutput(std::vector<std::uint8_t>& out) : out_(out) {}

    void flush() {
        if (used_ != 0)
            out_.insert(out_.end(), bytes_.data(), bytes_.data() + used_);
        used_ = 0;
    }
    // Where the next byte lands in out.
    std::size_t size() const { return out_.size() + used_; }
    // Whether the line from lineStart on ends in a blank.
    bool endsInBlank(std::size_t lineStart) const {
        return size() > lineStart && isBlank(used_ != 0 ? bytes_[used_ - 1] : out_.back());
    }
    // Inlined wherever it is used: a call would cost more than most appends.
    [[gnu::always_inline]] void append(const std::uint8_t* from, std::size_t count) {
        if (makeRoom(count)) {
            copySmall(bytes_.data() + used_, from, count);
            used_ += count;
        } else {
            out_.insert(out_.end(), from, from + count);
        }
    }
    // Whether the line from lineStart on is all here, so that a wrap may
    // look back over it.
    bool holdsLineFrom(std::size_t lineStart) const { return out_.size() <= lineStart; }
    std::size_t staged() const { return used_; }
    // A wrap's look back over the last window bytes of the line for its last
    // blank or break character: answers where the line is cut (before a blank,
    // which is dropped, after a break character) and sets from to where the
    // bytes carried to the next line begin; no break leaves both at the end.
    std::size_t findBreak(std::size_t lineStart, std::size_t window, std::size_t& from) const {
        const std::size_t limit = std::min(window, size() - lineStart);
        for (std::size_t back = 0; back < limit; ++back) {
            const std::size_t pos = used_ - 1 - back;
            if (kCutsLine[bytes_[pos]]) {
                from = pos + 1;
                return isBlank(bytes_[pos]) ? pos : pos + 1;
            }
        }
        from = used_;
        return used_;
    }
    // Makes room for length bytes of the next line's opening where the line
    // is cut, before the bytes carried; answers where they go, or nullptr
    // when the stage has no room.
    std::uint8_t* gapAt(std::size_t cut, std::size_t from, std::size_t length) {
        const std::size_t carried = used_ - from;
        if (cut + length + carried > kCapacity)
            return nullptr;
        if (carried <= kSmallCarry) {
            std::uint8_t moved[kSmallCarry];
            copySmall(moved, bytes_.data() + from, carried);
            copySmall(bytes_.data() + cut + length, moved, carried);
        } else {
            std::memmove(bytes_.data() + cut + length, bytes_.data() + from, carried);
        }
        used_ = cut + length + carried;
        return bytes_.data() + cut;
    }
    // The bytes carried move out to carry; the line ends at the cut.
    void cutAt(std::size_t cut, std::size_t from, std::vector<std::uint8_t>& carry) {
        carry.assign(bytes_.data() + from, bytes_.data() + used_);
        used_ = cut;
    }
    void appendBlanks(std::size_t count) {
        constexpr std::uint64_t kEightBlanks = 0x2020202020202020u;
        if (count <= sizeof kEightBlanks && kCapacity - used_ >= sizeof kEightBlanks) {
            // A tab's blanks, stored as one word.
            std::memcpy(bytes_.data() + used_, &kEightBlanks, sizeof kEightBlanks);
            used_ += count;
        } else if (makeRoom(count)) {
            std::memset(bytes_.data() + used_, kSpace, count);
            used_ += count;
        } else {
            out_.insert(out_.end(), count, kSpace);
        }
    }

private:
    static constexpr std::size_t kCapacity = 8192;
    static constexpr std::size_t kSmallCarry = 64;
    // False when count is more than the stage holds: it goes straight to out.
    bool makeRoom(std::size_t count) {
        if (count > kCapacity - used_)
            flush();
        return count <= kCapacity;
    }

    std::vector<std::uint8_t>& out_;
    std::size_t used_ = 0;
    std::array<std::uint8_t, kCapacity> bytes_;
};

LineFormatter::LineFormatter(const SettingsRecord& settings, PrintJob& job, PageLayout& layout,
                             Keyboard& keyboard, FormatEvents& events)
    : settings_(settings),
      job_(job),
      layout_(layout),
      keyboard_(keyboard),
      events_(events),
      staged_(std::make_unique<StagedOutput>(job.out)) {}

LineFormatter::~LineFormatter() = default;

std::size_t LineFormatter::takeOpening() {
    if (!lineNumbers_)
        return 2 + left_;
    std::memcpy(opening_.data() + 2 + left_, layout_.takeLineNumber(), kLineNumberFieldBytes);
    return 2 + left_ + kLineNumberWidth;
}

bool LineFormatter::takePlainLines() {
    const std::uint8_t* in = job_.block.data();
    StagedOutput& out = *staged_;
    std::size_t at = next_ - 1;
    std::uint32_t column = job_.column;
    std::uint32_t untilKey = untilKeyCheck_;
    std::uint8_t lastChar = job_.lastChar;
    std::uint8_t blankRun = job_.blankRun;
    bool joinedLineFeed = job_.joinedLineFeed;
    std::size_t lineStart = job_.lineStart;
    const auto keep = [&] {
        out.flush();
        job_.column = column;
        untilKeyCheck_ = untilKey;
        job_.lastChar = lastChar;
        job_.blankRun = blankRun;
        job_.joinedLineFeed = joinedLineFeed;
        job_.lineStart = lineStart;
    };
    // endLine for plain lines: no line is thrown away, no blank skipped.
    const auto endPlainLine = [&] {
        column = left_;
        if (layout_.countsToPageEnd()) {
            keep();
            layout_.pageFilled();
            lastChar = job_.lastChar;
        }
        out.append(opening_.data(), takeOpening());
        lineStart = out.size();
    };
    // wrapLine for plain lines, done in the staged bytes. The wrap of a line
    // to be thrown away, or of one begun before the staged bytes, is wrapLine's.
    const auto wrapPlain = [&](std::uint8_t c) {
        if (job_.beforeRange || !out.holdsLineFrom(lineStart)) {
            keep();
            wrapLine(c);
            column = job_.column;
            lastChar = job_.lastChar;
            lineStart = job_.lineStart;
            return;
        }
        const bool lookBack = right_ >= kSmallestWrapMargin;
        const bool dropped = lookBack && c == kSpace;  // a space at the margin
        std::size_t from = out.staged();
        const std::size_t cut =
            lookBack && !dropped
                ? out.findBreak(lineStart, right_ > left_ + 1 ? right_ - left_ - 1 : 0, from)
                : from;
        const std::size_t carried = out.staged() - from;
        column = left_;
        const bool pageFull = layout_.countsToPageEnd();
        const std::size_t length = takeOpening();
        if (std::uint8_t* gap = pageFull ? nullptr : out.gapAt(cut, from, length)) {
            copySmall(gap, opening_.data(), length);
        } else {
            // The page break goes between the line and the next one's opening.
            out.cutAt(cut, from, carry_);
            if (pageFull) {
                keep();
                layout_.pageFilled();
                lastChar = job_.lastChar;
            }
            out.append(opening_.data(), length);
            out.append(carry_.data(), carry_.size());
        }
        lineStart = out.size() - carried;
        job_.wrappedLine = true;
        if (dropped)
            return;
        column = left_ + 1 + static_cast<std::uint32_t>(carried);
        out.append(&c, 1);
    };
    const auto outputPlain = [&](std::uint8_t c) {
        if (right_ == 0 || column <= right_)
            out.append(&c, 1);
        else
            wrapPlain(c);
    };
    // What formatBlock does after a byte that takes a column; true on a stop.
    const auto askKeyWhenDue = [&] {
        ++column;
        if (--untilKey != 0)
            return false;
        untilKey = keyInterval_;
        if (!keyboard_.keyWaiting())
            return false;
        keep();
        events_.checkStopKey();
        return job_.stopRequest != StopRequest::none;
    };
    for (;;) {
        const std::uint8_t c = in[at];
        if (c >= kSpace && right_ != 0 && column > right_) {
            lastChar = c;
            if (c > kSpace)
                job_.pageBlank = false;
            blankRun = 0;
            joinedLineFeed = false;
            wrapPlain(c);
            ++at;
            if (askKeyWhenDue())
                return true;
            if (job_.pastRange)
                break;
        } else if (c >= kSpace) {
            std::size_t limit = count_;
            if (right_ != 0)
                limit = std::min<std::size_t>(limit, at + (right_ - column) + 1);
            const std::size_t end = controlByteFrom(in, at + 1, limit);
            const std::size_t length = end - at;
            if (length >= untilKey) {
                // A stop-key question falls inside the run.
                keep();
                next_ = at + 1;
                return takeOneRun();
            }
            untilKey -= static_cast<std::uint32_t>(length);
            out.append(in + at, length);
            column += static_cast<std::uint32_t>(length);
            lastChar = in[end - 1];
            if (job_.pageBlank && std::any_of(in + at, in + end, isText))
                job_.pageBlank = false;
            blankRun = 0;
            joinedLineFeed = false;
            at = end;
        } else if (c == kReturn) {
            ++at;
        } else if (c == kTab) {
            // The spaces to the next tab stop, and the one the tab itself becomes.
            const std::uint32_t n = 8 - ((column - left_) % 8);
            out.appendBlanks(n);
            column += n;
            lastChar = kSpace;
            blankRun = 0;
            joinedLineFeed = false;
            outputPlain(kSpace);
            ++at;
            if (askKeyWhenDue())
                return true;
            if (job_.pastRange)
                break;
        } else if (c == kLineFeed && smartMode_ && job_.wrappedLine) {
            // The line feed after a wrapped line joins the next line to it.
            if (left_ == 0 && out.endsInBlank(lineStart)) {
                keep();
                trimTrailingBlanks();
            }
            joinedLineFeed = true;
            job_.wrappedLine = false;
            outputPlain(kSpace);
            ++at;
            if (askKeyWhenDue())
                return true;
            if (job_.pastRange)
                break;
        } else if (c == kLineFeed && !job_.beforeRange) {
            if (left_ == 0 && out.endsInBlank(lineStart)) {
                keep();
                trimTrailingBlanks();
            }
            joinedLineFeed = true;
            ++at;
            if (pmode_ >= 2 && blankRun > (pmode_ == 2 ? 1u : 0u)) {
                if (at >= count_)
                    break;
                continue;  // a blank line too many: dropped
            }
            endPlainLine();
            ++blankRun;
            if (askKeyWhenDue())
                return true;
            if (job_.pastRange)
                break;
        } else {
            break;
        }
        if (at >= count_)
            break;
    }
    keep();
    next_ = at;
    return false;
}

bool LineFormatter::takeOneRun() {
    const std::uint8_t* in = job_.block.data();
    const std::size_t from = next_ - 1;
    std::size_t limit = count_;
    if (right_ != 0)
        limit = std::min<std::size_t>(limit, from + (right_ - job_.column) + 1);
    std::size_t end = controlByteFrom(in, from + 1, limit);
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
    appendBlanks(out, left_);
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
