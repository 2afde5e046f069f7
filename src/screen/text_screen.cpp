/*
 * Draws into the video buffer from two positions: the cursor, which the cell calls use, and a
 * linear output position, which putChar advances on its own. moveTo sets both, and marked-up text
 * starts at the cursor and takes it along. Windows save the cells under windowBox on a stack
 * before clearing them and put them back in reverse order. Window, frame and bar painting hide the
 * mouse pointer while they work on the cells.
 */
#include "screen/text_screen.h"

#include <algorithm>

#include "screen/mouse.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kFullBlock = 219;
constexpr std::uint8_t kClearAttr = 0x07;

}  // namespace

TextScreen::TextScreen(Video& video, SettingsRecord& settings, Mouse& mouse)
    : video_(video), settings_(settings), mouse_(mouse) {}

bool TextScreen::colorDisplay() const {
    return video_.colorDisplay();
}

void TextScreen::writeAt(int position, std::uint8_t ch, std::uint8_t attribute) {
    // Output past the last cell is dropped: callers keep their text on screen.
    if (position >= 0 && position < kScreenRows * kScreenCols) {
        video_.buffer().cells[static_cast<std::size_t>(position)] = Cell{ch, attribute};
    }
}

// Only the copy for the hardware is limited to the screen; cursorRow and cursorCol keep whatever
// the caller set.
void TextScreen::syncHardwareCursor() {
    VideoBuffer& vb = video_.buffer();
    vb.cursorRow = std::clamp(cursorRow, 0, kScreenRows - 1);
    vb.cursorCol = std::clamp(cursorCol, 0, kScreenCols - 1);
}

// Splits the linear position: 160 gives row 2, column 0, so output past column 79 goes on in the
// next row.
void TextScreen::followOutput() {
    cursorRow = outputPosition_ / kScreenCols;
    cursorCol = outputPosition_ % kScreenCols;
    syncHardwareCursor();
}

void TextScreen::moveTo(int row, int col) {
    cursorRow = row;
    cursorCol = col;
    // The column is not checked, so column 80 of row 4 becomes 400, which putChar writes at row 5,
    // column 0. writeCell goes by the cursor and drops the same place.
    outputPosition_ = row * kScreenCols + col;
    syncHardwareCursor();
}

// The retrace wait (retraceWait) is kept in the settings but has nothing to
// wait for on this host: cells go to the buffer and out with the next frame.
void TextScreen::putChar(std::uint8_t ch) {
    // The position moves on even when the cell is dropped, so a run that starts left of the
    // screen's first cell still comes in at the right place.
    writeAt(outputPosition_++, ch, currentAttr);
}

void TextScreen::putCharAdvance(std::uint8_t ch) {
    putChar(ch);
    followOutput();
}

void TextScreen::putConsoleChar(std::uint8_t ch) {
    if (outputPosition_ >= 0 && outputPosition_ < kScreenRows * kScreenCols) {
        video_.buffer().cells[static_cast<std::size_t>(outputPosition_)].ch = ch;
    }
    ++outputPosition_;
    followOutput();
}

void TextScreen::putMarkedUp(std::string_view text, bool banner) {
    // Starts from the cursor, not from where putChar stopped, because putChar leaves the cursor
    // behind. Callers that set cursorRow and cursorCol directly are also followed here.
    outputPosition_ = cursorRow * kScreenCols + cursorCol;
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        auto ch = static_cast<std::uint8_t>(text[i]);
        if (banner && ch == kFullBlock) {
            ch = bannerFill;
        }
        if (ch == static_cast<std::uint8_t>(kMarkNewline)) {
            // moveTo sets the output position as well, so the next character is written at the
            // start of the new row.
            moveTo(cursorRow + 1, windowBox.left);
            continue;
        }
        if (ch == static_cast<std::uint8_t>(kMarkHot)) {
            // The marker takes no cell of its own, and as the last byte of the text it writes
            // nothing. The byte after it is written as a character, so a 13 there does not start a
            // new row.
            if (++i >= text.size()) {
                break;
            }
            auto hot = static_cast<std::uint8_t>(text[i]);
            if (banner && hot == kFullBlock) {
                hot = bannerFill;
            }
            writeAt(outputPosition_, hot, settings_.highlite());
        } else if (!(ch == kBlank && transparentSpaces)) {
            // A transparent space leaves the cell as it is, but the position still moves on below,
            // which keeps the rest of the line in its columns. A hot space is written regardless.
            writeAt(outputPosition_, ch, currentAttr);
        }
        ++outputPosition_;
        followOutput();
    }
}

void TextScreen::putString(std::string_view text) {
    putMarkedUp(text, false);
}

void TextScreen::putBanner(std::string_view text) {
    putMarkedUp(text, true);
}

// Both ends are included and cut to the screen; a reversed rectangle paints nothing.
void TextScreen::fill(int top, int left, int bottom, int right, std::uint8_t attribute) {
    VideoBuffer& vb = video_.buffer();
    for (int row = std::max(top, 0); row <= std::min(bottom, kScreenRows - 1); ++row) {
        for (int col = std::max(left, 0); col <= std::min(right, kScreenCols - 1); ++col) {
            vb.at(row, col) = Cell{kBlank, attribute};
        }
    }
}

void TextScreen::clearWindow() {
    mouse_.mouseHide();
    fill(windowBox.top, windowBox.left, windowBox.bottom, windowBox.right, currentAttr);
    mouse_.mouseShow();
}

void TextScreen::clearScreen() {
    // Uses the fixed attribute, not currentAttr, and leaves the cursor and windowBox alone.
    fill(0, 0, kScreenRows - 1, kScreenCols - 1, kClearAttr);
}

bool TextScreen::openWindow() {
    mouse_.mouseHide();
    // The cells must be saved before fill blanks them. When the stack has no room, the screen
    // stays untouched.
    if (!stack_.push(windowBox, video_.buffer())) {
        mouse_.mouseShow();
        return false;
    }
    fill(windowBox.top, windowBox.left, windowBox.bottom, windowBox.right, currentAttr);
    mouse_.mouseShow();
    return true;
}

bool TextScreen::closeWindow() {
    mouse_.mouseHide();
    // Popped into a local, and windowBox is set only on success, so an empty stack leaves it
    // unchanged.
    WindowBox box;
    if (!stack_.pop(box, video_.buffer())) {
        mouse_.mouseShow();
        return false;
    }
    windowBox = box;
    mouse_.mouseShow();
    return true;
}

// Sides and edges leave out the corners, which are set last. Everything is in currentAttr, and the
// cursor ends on the bottom left corner.
void TextScreen::drawFrame() {
    mouse_.mouseHide();
    const WindowBox b = windowBox;
    for (int row = b.top + 1; row <= b.bottom - 1; ++row) {
        moveTo(row, b.left);
        putChar(kFrameVertical);
        moveTo(row, b.right);
        putChar(kFrameVertical);
    }
    for (int row : {static_cast<int>(b.top), static_cast<int>(b.bottom)}) {
        moveTo(row, b.left + 1);
        for (int col = b.left + 1; col <= b.right - 1; ++col) {
            putChar(kFrameHorizontal);
        }
    }
    moveTo(b.top, b.left);
    putChar(kFrameTopLeft);
    moveTo(b.bottom, b.right);
    putChar(kFrameBottomRight);
    moveTo(b.top, b.right);
    putChar(kFrameTopRight);
    moveTo(b.bottom, b.left);
    putChar(kFrameBottomLeft);
    mouse_.mouseShow();
}

void TextScreen::paintBar(std::uint8_t attribute) {
    mouse_.mouseHide();
    // Rows 0 to 3 hold the title and the menu bar, which are never recoloured.
    if (cursorRow >= 4) {
        moveTo(cursorRow, windowBox.left);
        // The right column is left out: a box from 10 to 20 is painted from 10 to 19, which spares
        // a frame standing in the last column. Characters are read back and kept, and the cursor
        // ends at windowBox.right.
        for (int i = 0; i < windowBox.right - windowBox.left; ++i) {
            writeCell(readCell().ch, attribute);
            moveTo(cursorRow, cursorCol + 1);
        }
    }
    mouse_.mouseShow();
}

Cell TextScreen::cellAt(int row, int col) const {
    if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) {
        return Cell{};
    }
    return video_.buffer().at(row, col);
}

Cell TextScreen::readCell() const {
    return cellAt(cursorRow, cursorCol);
}

// Moves neither the cursor nor the output position, so a loop has to call moveTo for each cell.
void TextScreen::writeCell(std::uint8_t ch, std::uint8_t attribute) {
    if (cursorRow >= 0 && cursorRow < kScreenRows && cursorCol >= 0 && cursorCol < kScreenCols) {
        video_.buffer().at(cursorRow, cursorCol) = Cell{ch, attribute};
    }
}

void TextScreen::scrollRows(ScrollDirection direction, int lastRow) {
    const int last = std::clamp(lastRow, 0, kScreenRows - 1);
    VideoBuffer& vb = video_.buffer();
    if (direction == ScrollDirection::up) {
        // Runs from the top so that each row is copied before it is overwritten; scrolling down
        // runs from the bottom for the same reason. With lastRow 0 nothing is copied and row 0 is
        // just blanked.
        for (int row = 0; row < last; ++row) {
            for (int col = 0; col < kScreenCols; ++col) {
                vb.at(row, col) = vb.at(row + 1, col);
            }
        }
        fill(last, 0, last, kScreenCols - 1, currentAttr);
    } else {
        for (int row = last; row > 0; --row) {
            for (int col = 0; col < kScreenCols; ++col) {
                vb.at(row, col) = vb.at(row - 1, col);
            }
        }
        fill(0, 0, 0, kScreenCols - 1, currentAttr);
    }
}

void TextScreen::hideCursor() {
    video_.buffer().cursorStart = 0x20;
    video_.buffer().cursorEnd = 0;
}

void TextScreen::showCursor() {
    video_.buffer().cursorStart = 6;
    video_.buffer().cursorEnd = 7;
}

void TextScreen::putStringAt(int row, int col, std::string_view text) {
    moveTo(row, col);
    putString(text);
}

void TextScreen::putStringAt(int row, int col, std::string_view text, std::uint8_t attribute) {
    const std::uint8_t saved = currentAttr;
    currentAttr = attribute;
    putStringAt(row, col, text);
    currentAttr = saved;
}

void TextScreen::fillRect(int top, int left, int bottom, int right, std::uint8_t attribute) {
    fill(top, left, bottom, right, attribute);
}

bool TextScreen::openFramedWindow(int top, int left, int bottom, int right, std::uint8_t fillAttr,
                                  std::uint8_t frameAttr) {
    // windowBox has to be set before openWindow, which saves and clears that rectangle. The clear
    // uses fillAttr and the frame frameAttr, hence the changes of currentAttr between the calls.
    windowBox = WindowBox{static_cast<std::uint8_t>(left), static_cast<std::uint8_t>(top),
                          static_cast<std::uint8_t>(right), static_cast<std::uint8_t>(bottom)};
    currentAttr = fillAttr;
    const bool opened = openWindow();
    currentAttr = frameAttr;
    drawFrame();
    currentAttr = fillAttr;
    return opened;
}

// The shadow is pushed first, so the cells saved for the window include the shadow drawn there.
// The first closeWindow then uncovers the shadow and the second what lay below it.
void TextScreen::openShadowedWindow(const WindowBox& shadow, std::uint8_t shadowAttr,
                                    const WindowBox& window, std::uint8_t attr) {
    windowBox = shadow;
    currentAttr = shadowAttr;
    openWindow();
    openFramedWindow(window.top, window.left, window.bottom, window.right, attr, attr);
}

}  // namespace qv
