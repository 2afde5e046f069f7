#include "platform/host/terminal/frame_renderer.h"

#include <curses.h>

#include <cstdio>
#include <string>

#include "platform/host/terminal/cp437_glyphs.h"

namespace qv::term {

void FrameRenderer::drawCell(int row, int col, Cell cell) {
    const CellStyle style = styleFor(cell.attr, kind_, pairBase_);
    attr_t attrs = A_NORMAL;
    if (style.bold) {
        attrs |= A_BOLD;
    }
    if (style.blink) {
        attrs |= A_BLINK;
    }
    if (style.reverse) {
        attrs |= A_REVERSE;
    }
    if (style.underline) {
        attrs |= A_UNDERLINE;
    }
    const std::uint8_t ch = style.invisible ? std::uint8_t{' '} : cell.ch;
    wchar_t text[2] = {0, 0};
    text[0] = utf8_ ? static_cast<wchar_t>(cp437ToUnicode(ch))
                    : static_cast<wchar_t>(static_cast<unsigned char>(cp437ToAscii(ch)));
    // A blank in a colour pair is written, never erased: what an erase leaves
    // differs between terminals (tmux ignores one past the end of a line's text,
    // so a shadow's row kept its old colour). ncurses erases no protected cell,
    // and no terminal shows the protection.
    if (text[0] == L' ' && style.pair != 0) {
        attrs |= A_PROTECT;
    }
    cchar_t glyph;
    setcchar(&glyph, text, attrs, static_cast<short>(style.pair), nullptr);
    // The bottom-right cell answers ERR (the cursor cannot advance) but is drawn.
    mvwadd_wch(stdscr, row, col, &glyph);
}

bool FrameRenderer::show(const CellBuffer& cells, int cursorRow, int cursorCol,
                         bool cursorVisible) {
    bool changed = !valid_;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenCols; ++col) {
            const auto index = static_cast<std::size_t>(row * kScreenCols + col);
            if (valid_ && shown_[index] == cells[index]) {
                continue;
            }
            drawCell(row, col, cells[index]);
            shown_[index] = cells[index];
            changed = true;
        }
    }
    valid_ = true;
    // A hidden cursor is recorded as -1, -1, so moving it while hidden does not cause a refresh.
    const int wantRow = cursorVisible ? cursorRow : -1;
    const int wantCol = cursorVisible ? cursorCol : -1;
    if (wantRow != shownCursorRow_ || wantCol != shownCursorCol_) {
        changed = true;
    }
    if (!changed) {
        return false;
    }
    // This has to follow the cell loop, because each mvwadd_wch moves the window's cursor as well.
    if (cursorVisible) {
        wmove(stdscr, cursorRow, cursorCol);
    }
    shownCursorRow_ = wantRow;
    shownCursorCol_ = wantCol;
    wnoutrefresh(stdscr);
    doupdate();
    return true;
}

void FrameRenderer::showTooSmall(int rows, int cols) {
    werase(stdscr);
    char line1[64];
    char line2[64];
    std::snprintf(line1, sizeof line1, "Terminal is %d x %d.", cols, rows);
    std::snprintf(line2, sizeof line2, "Quenvaril needs %d x %d.", kScreenCols, kScreenRows);
    const char* lines[] = {line1, line2};
    // The row limit and the cols argument cut the notice to fit even a one-line or very narrow
    // terminal.
    for (int i = 0; i < 2 && i < rows; ++i) {
        mvwaddnstr(stdscr, i, 0, lines[i], cols);
    }
    wnoutrefresh(stdscr);
    doupdate();
    valid_ = false;
}

void FrameRenderer::invalidate() {
    werase(stdscr);  // a larger terminal shows blank beyond the 80 x 25 cells
    // Makes the next doupdate clear and repaint the whole terminal, whatever ncurses believes is
    // on it.
    clearok(curscr, TRUE);
    valid_ = false;
    // -2 matches neither a hidden cursor (-1) nor a real position, so the next show counts the
    // cursor as changed.
    shownCursorRow_ = shownCursorCol_ = -2;
}

}  // namespace qv::term
