// Shows the 80 x 25 cells at the terminal's top-left: CP437 glyphs, colours,
// the software mouse pointer and the hardware cursor. Only cells that changed
// since the last frame are handed to ncurses, whose optimiser sends the rest.
#pragma once

#include "platform/host/terminal/cell_style.h"
#include "platform/video.h"

namespace qv::term {

class FrameRenderer {
public:
    FrameRenderer(DisplayKind kind, int pairBase, bool utf8)
        : kind_(kind), pairBase_(pairBase), utf8_(utf8) {}

    // Draws a composed frame; answers whether anything reached the terminal.
    bool show(const CellBuffer& cells, int cursorRow, int cursorCol, bool cursorVisible);
    // The notice shown while the terminal is smaller than 80 x 25.
    void showTooSmall(int rows, int cols);
    // Everything is drawn afresh with the next frame (resize, SIGCONT, the notice).
    void invalidate();

private:
    void drawCell(int row, int col, Cell cell);

    DisplayKind kind_;
    int pairBase_;
    bool utf8_;
    CellBuffer shown_{};
    bool valid_ = false;
    int shownCursorRow_ = -1, shownCursorCol_ = -1;
};

}  // namespace qv::term
