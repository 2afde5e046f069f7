// The formatter's plain-line path: whole runs of text, returns, tabs, line
// feeds and wraps at full speed, with the job's state held here and the
// output staged. It takes the byte-by-byte path's steps (the wrap's cut, the
// line opening, the page count, the blank-line rule); what it cannot do in
// the staged bytes it hands to that path.
//
// Every step is inlined into take(): the object then lives in registers,
// where one whose address reached a call would be read back from memory
// after every byte written. The rare turns are marked unlikely, so that the
// loop over text and line ends stays in one piece.
#include <algorithm>

#include "platform/platform.h"
#include "printing/line_formatter.h"
#include "printing/line_steps.h"
#include "printing/staged_output.h"

namespace qv {

using text::isText;
using text::kLineFeed;
using text::kReturn;
using text::kSpace;
using text::kTab;

class LineFormatter::PlainLines {
public:
    explicit PlainLines(LineFormatter& formatter)
        : f_(formatter),
          out_(*formatter.staged_),
          column_(formatter.job_.column),
          untilKey_(formatter.untilKeyCheck_),
          lastChar_(formatter.job_.lastChar),
          blankRun_(formatter.job_.blankRun),
          joinedLineFeed_(formatter.job_.joinedLineFeed),
          lineStart_(formatter.job_.lineStart) {}

    // From the byte just read on; leaves next_ on the first byte it does not
    // take. True on a stop.
    [[gnu::always_inline]] bool take() {
        const std::uint8_t* at = job().block.data() + f_.next_ - 1;
        const std::uint8_t* const end = job().block.data() + f_.count_;
        for (;;) {
            switch (takeAt(at, end)) {
                case Next::more:
                    if (at < end)
                        continue;
                    break;
                case Next::leave:
                    break;
                case Next::stop:
                    return true;
                case Next::handedOn:
                    return false;
            }
            keep();
            f_.next_ = static_cast<std::size_t>(at - job().block.data());
            return false;
        }
    }

private:
    // The formatter's own fields are read where they are: copies here would
    // take registers that the loop needs.
    PrintJob& job() { return f_.job_; }

    // After a byte: on to the next, leave the plain lines, stopped, or the
    // rest handed to the byte-by-byte path (which did not stop).
    enum class Next { more, leave, stop, handedOn };

    [[gnu::always_inline]] Next takeAt(const std::uint8_t*& at, const std::uint8_t* end) {
        const std::uint8_t c = *at;
        if (c >= kSpace && f_.right_ != 0 && column_ > f_.right_) {
            ++at;
            return takePastMargin(c);
        }
        if (c >= kSpace)
            return takeText(at, end);
        if (c == kReturn) {
            ++at;
            return Next::more;
        }
        if (c == kTab) {
            ++at;
            return takeTab();
        }
        const bool joins = f_.smartMode_ && job().wrappedLine;
        if (c != kLineFeed || (job().beforeRange && !joins))
            return Next::leave;
        ++at;
        return joins ? joinLines() : takeLineFeed();
    }

    // A run of text that fits on the line, up to the next control byte.
    [[gnu::always_inline]] Next takeText(const std::uint8_t*& at, const std::uint8_t* blockEnd) {
        std::size_t limit = static_cast<std::size_t>(blockEnd - at);
        if (f_.right_ != 0)
            limit = std::min<std::size_t>(limit, (f_.right_ - column_) + 1);
        const std::size_t length = text::controlByteFrom(at, 1, limit);
        if (length >= untilKey_) [[unlikely]] {
            // A stop-key question falls inside the run.
            keep();
            f_.next_ = static_cast<std::size_t>(at - job().block.data()) + 1;
            return f_.takeOneRun() ? Next::stop : Next::handedOn;
        }
        const std::uint8_t* const end = at + length;
        untilKey_ -= static_cast<std::uint32_t>(length);
        out_.append(at, length);
        column_ += static_cast<std::uint32_t>(length);
        lastChar_ = end[-1];
        if (job().pageBlank && std::any_of(at, end, isText)) [[unlikely]]
            job().pageBlank = false;
        blankRun_ = 0;
        joinedLineFeed_ = false;
        at = end;
        return Next::more;
    }

    [[gnu::always_inline]] Next takePastMargin(std::uint8_t c) {
        lastChar_ = c;
        if (c > kSpace)
            job().pageBlank = false;
        blankRun_ = 0;
        joinedLineFeed_ = false;
        wrap(c);
        return afterColumn();
    }

    [[gnu::always_inline]] Next takeTab() {
        // The spaces to the next tab stop, and the one the tab itself becomes.
        const std::uint32_t n = 8 - ((column_ - f_.left_) % 8);
        out_.appendBlanks(n);
        column_ += n;
        lastChar_ = kSpace;
        blankRun_ = 0;
        joinedLineFeed_ = false;
        output(kSpace);
        return afterColumn();
    }

    // The line feed after a wrapped line joins the next line to it.
    [[gnu::always_inline]] Next joinLines() {
        trimTrailingBlanks();
        joinedLineFeed_ = true;
        job().wrappedLine = false;
        output(kSpace);
        return afterColumn();
    }

    [[gnu::always_inline]] Next takeLineFeed() {
        trimTrailingBlanks();
        joinedLineFeed_ = true;
        if (f_.dropsBlankLine(blankRun_))
            return Next::more;
        endLine();
        ++blankRun_;
        return afterColumn();
    }

    // What the byte-by-byte path does after a byte that takes a column.
    [[gnu::always_inline]] Next afterColumn() {
        ++column_;
        if (--untilKey_ == 0) [[unlikely]] {
            untilKey_ = f_.keyInterval_;
            if (f_.keyboard_.keyWaiting()) {
                keep();
                f_.events_.checkStopKey();
                if (job().stopRequest != StopRequest::none)
                    return Next::stop;
            }
        }
        return job().pastRange ? Next::leave : Next::more;
    }

    [[gnu::always_inline]] void output(std::uint8_t c) {
        if (f_.right_ == 0 || column_ <= f_.right_)
            out_.append(&c, 1);
        else
            wrap(c);
    }

    [[gnu::always_inline]] void trimTrailingBlanks() {
        if (f_.left_ == 0 && out_.endsInBlank(lineStart_)) {
            keep();
            f_.trimTrailingBlanks();
        }
    }

    // No line is thrown away, no blank skipped.
    [[gnu::always_inline]] void endLine() {
        column_ = f_.left_;
        if (f_.layout_.countsToPageEnd()) [[unlikely]]
            fillPage();
        out_.append(f_.opening_.bytes(), f_.opening_.take(f_.layout_));
        lineStart_ = out_.size();
    }

    // The page break goes out between a line and the next one's opening.
    [[gnu::always_inline]] void fillPage() {
        keep();
        f_.layout_.pageFilled();
        lastChar_ = job().lastChar;
    }

    // Done in the staged bytes. The wrap of a line to be thrown away, or of
    // one begun before the staged bytes, is the byte-by-byte path's.
    [[gnu::always_inline]] void wrap(std::uint8_t c) {
        if (job().beforeRange || !out_.holdsLineFrom(lineStart_)) [[unlikely]] {
            keep();
            f_.wrapLine(c);
            column_ = job().column;
            lastChar_ = job().lastChar;
            lineStart_ = job().lineStart;
            return;
        }
        const std::size_t length = out_.size() - lineStart_;
        const WrapCut cut = wrapCut(c, out_.from(lineStart_), length, f_.left_, f_.right_);
        const std::size_t carried = length - cut.carryFrom;
        column_ = f_.left_;
        const bool pageFull = f_.layout_.countsToPageEnd();
        const std::size_t opening = f_.opening_.take(f_.layout_);
        const std::size_t keepEnd = lineStart_ + cut.keep;
        const std::size_t carryFrom = lineStart_ + cut.carryFrom;
        if (std::uint8_t* gap = pageFull ? nullptr : out_.gapAt(keepEnd, carryFrom, opening)) {
            copySmall(gap, f_.opening_.bytes(), opening);
        } else {
            out_.cutAt(keepEnd, carryFrom, f_.carry_);
            if (pageFull)
                fillPage();
            out_.append(f_.opening_.bytes(), opening);
            out_.append(f_.carry_.data(), f_.carry_.size());
        }
        lineStart_ = out_.size() - carried;
        job().wrappedLine = true;
        if (cut.dropsChar)
            return;
        column_ = f_.left_ + 1 + static_cast<std::uint32_t>(carried);
        out_.append(&c, 1);
    }

    // The state into the job, for the byte-by-byte path and the run's calls.
    [[gnu::always_inline]] void keep() {
        out_.flush();
        job().column = column_;
        f_.untilKeyCheck_ = untilKey_;
        job().lastChar = lastChar_;
        job().blankRun = blankRun_;
        job().joinedLineFeed = joinedLineFeed_;
        job().lineStart = lineStart_;
    }

    LineFormatter& f_;
    StagedOutput& out_;
    std::uint32_t column_;
    std::uint32_t untilKey_;
    std::uint8_t lastChar_;
    std::uint8_t blankRun_;
    bool joinedLineFeed_;
    std::size_t lineStart_;
};

bool LineFormatter::takePlainLines() {
    return PlainLines(*this).take();
}

}  // namespace qv
