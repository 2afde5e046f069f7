/*
 * Turns the bytes at the window's reading position into the cells of one screen row. LineText
 * hands out characters one at a time, straight from the window or through the decoder, and LinePen
 * gives each its column and writes it when that column is in view. Call startLine first, then next
 * and place in turn until place returns true. When pastEdge ends the row earlier, skipRest brings
 * the window to the next line.
 */
#include "viewer/line_layout.h"

namespace qv {

namespace {

constexpr std::uint8_t kLineFeed = 10, kReturn = 13, kCtrlZ = 26, kTab = 9, kBackspace = 8;
constexpr std::uint8_t kLineEndMark = 17;
constexpr int kTabStop = 8;

}  // namespace

// ---------------------------------------------------------------- LineText

void LineText::startLine(TextEncoding encoding) {
    converted_ = encoding == TextEncoding::utf8;
    finished_ = false;
    pending_.clear();
    taken_ = 0;
    decoder_.reset();  // every line starts after a line feed: nothing is cut there
}

bool LineText::next(std::uint8_t& ch) {
    if (!converted_) {
        return window_.nextByte(ch);
    }
    // A byte inside a longer character may add nothing to pending_, so this repeats until a
    // character is there; finish runs once per line at most.
    while (taken_ == pending_.size()) {
        pending_.clear();
        taken_ = 0;
        std::uint8_t byte = 0;
        if (window_.nextByte(byte)) {
            decoder_.decode(&byte, 1, pending_);
        } else if (!finished_) {
            finished_ = true;
            decoder_.finish(pending_);
        } else {
            return false;
        }
    }
    ch = static_cast<std::uint8_t>(pending_[taken_++]);
    return true;
}

bool LineText::skipRest() {
    // A byte that broke a character gives "?" and itself: the line feed may
    // be among the characters not yet taken.
    for (; taken_ < pending_.size(); ++taken_) {
        if (static_cast<std::uint8_t>(pending_[taken_]) == kLineFeed) {
            ++taken_;
            return true;
        }
    }
    return window_.skipPastLineFeed();
}

// ---------------------------------------------------------------- LinePen

void LinePen::put(std::uint8_t ch, bool marked, RowCells& row) const {
    if (col_ >= first_ && col_ < first_ + kScreenCols) {
        const auto cell = static_cast<std::size_t>(col_ - first_);
        row.chars[cell] = ch;
        row.marked[cell] = marked;
    }
}

bool LinePen::place(std::uint8_t ch, RowCells& row) {
    const bool marked = index_ >= markFrom_ && index_ < markTo_;
    ++index_;
    switch (ch) {
        case kReturn:
        case kCtrlZ:
            return false;
        case kLineFeed:
            if (marks_) {
                put(kLineEndMark, false, row);
            }
            return true;
        case kTab:
            // The column is tested after it advances: a tab at column 8 blanks 8 to 15 and stops
            // at 16.
            do {
                put(' ', marked, row);
            } while (++col_ % kTabStop != 0);
            return false;
        case kBackspace:
            col_ = col_ > 0 ? col_ - 1 : 0;
            return false;
        default:
            if (ch >= ' ' || !filter_) {
                put(ch, marked, row);
                ++col_;
            }
            return false;
    }
}

}  // namespace qv
