// One file line as a screen row shows it: its characters as the viewer reads
// them from its window, and the columns they take, counted from the line's
// start whatever columns the row shows (tabs, backspaces and the line-end
// mark keep their places when the view is moved sideways).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/video.h"
#include "screen/text_decoder.h"
#include "viewer/view_window.h"

namespace qv {

// The row's cells: characters, and which of them show a search's match.
struct RowCells {
    std::array<std::uint8_t, kScreenCols> chars;
    std::array<bool, kScreenCols> marked;
    void clear() {
        chars.fill(' ');
        marked.fill(false);
    }
};

// The characters of the line at the window's reading position, in code page
// 437: the file's bytes, or for a file read as UTF-8 its converted characters.
class LineText {
public:
    LineText(ViewWindow& window, TextDecoder& decoder) : window_(window), decoder_(decoder) {}

    void startLine(TextEncoding encoding);
    // false at the end of the data.
    bool next(std::uint8_t& ch);
    // On past the line's line feed; false when the data ends first.
    bool skipRest();

private:
    ViewWindow& window_;
    TextDecoder& decoder_;
    bool converted_ = false;
    bool finished_ = false;
    std::string pending_;  // characters of the last byte decoded, not yet taken
    std::size_t taken_ = 0;
};

// Places a line's characters in a row that shows the columns from firstCol on.
class LinePen {
public:
    LinePen(std::int64_t firstCol, bool filterControls, bool lineEndMarks)
        : first_(firstCol), filter_(filterControls), marks_(lineEndMarks) {}

    // The characters from..to of the line are shown marked.
    void mark(std::size_t from, std::size_t to) {
        markFrom_ = from;
        markTo_ = to;
    }
    // Places the line's next character; true when it ends the line.
    bool place(std::uint8_t ch, RowCells& row);
    // The row is full: nothing further of the line shows.
    bool pastEdge() const { return col_ >= first_ + kScreenCols; }
    std::int64_t column() const { return col_; }
    std::size_t index() const { return index_; }

private:
    void put(std::uint8_t ch, bool marked, RowCells& row) const;

    std::int64_t first_;
    bool filter_, marks_;
    std::size_t markFrom_ = 0, markTo_ = 0;
    std::int64_t col_ = 0;   // a line may be longer than an int counts
    std::size_t index_ = 0;  // characters placed so far
};

}  // namespace qv
