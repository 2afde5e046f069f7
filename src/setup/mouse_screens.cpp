/*
 * Runs two dialogs that change mouse settings directly in settings_. The speed prompt reads one
 * line, and stores a number only if the line was neither cancelled nor empty. The pointer screen
 * draws a chart of all 256 characters beside a grid of attributes, then loops: it shows the
 * current pointer, waits for input and lets pickAt store what was clicked. There is no undo, as
 * each pick is kept even when the screen is left with Esc.
 */
#include "setup/mouse_screens.h"

#include <algorithm>

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"
#include "setup/color_screen.h"
#include "setup/setup_screen.h"

namespace qv {

namespace {

constexpr std::uint8_t kMaxScrollSpeed = 100;
constexpr PlacedText kSpeedTexts[] = {
    {11, 25, "Enter mouse scroll speed (0-100)"},
    {14, 25, "Set at:"},
};
constexpr int kSpeedInputRow = 12, kSpeedValueRow = 14, kSpeedCol = 33;

// The pointer screen.
constexpr int kChartTop = 8, kChartLastRow = 23, kChartLastCol = 30;
constexpr int kSampleRow = 6, kSampleCol = 20;
// The inside of the second frame in kPointerFrames, row 2 and columns 50 to 53, which is where the
// title text puts the word EXIT.
constexpr int kExitRow = 2, kExitFirstCol = 50, kExitLastCol = 53;
constexpr PlacedText kPointerTexts[] = {
    {2, 2, "Set mouse pointer.  Right button exits.        \272EXIT"},
    {3, 2, "Click on Attribute at right >>>"},
    {4, 2, "or on character desired below \x19"},
    {6, 2, "MOUSE POINTER >"},
};
struct FrameBox {
    int top, left, bottom, right;
};
constexpr FrameBox kPointerFrames[] = {{5, 19, 7, 21}, {1, 49, 3, 54}};

bool inGrid(int row, int col) {
    return row >= kGridTop && row < kGridTop + kGridSize && col >= kGridLeft &&
           col < kGridLeft + kGridSize;
}

}  // namespace

Refresh MouseScreens::askMouseScrollSpeed() {
    const SavedCursor cursor = SavedCursor::of(screen_);
    const std::uint8_t n = settings_.normal();
    screen_.openFramedWindow(10, 20, 15, 60, n, n);
    screen_.moveTo(kSpeedValueRow, kSpeedCol);
    input_.putNumber3(settings_.mouseScrollSpeed());
    putTexts(screen_, kSpeedTexts, n);
    screen_.moveTo(kSpeedInputRow, kSpeedCol);
    screen_.showCursor();
    input_.readLine(input_.numberBuffer);
    screen_.hideCursor();
    const LineBuffer& line = input_.numberBuffer;
    if (!line.cancelled() && line.length > 0) {
        // Tests whether there is a number, not whether it is nonzero, so 0 is stored as a speed.
        if (const auto value = input_.parseNumber()) {
            // The limit is applied before the narrowing: 300 becomes 100, where a bare cast to
            // eight bits would give 44.
            settings_.setMouseScrollSpeed(
                static_cast<std::uint8_t>(std::min<unsigned>(*value, kMaxScrollSpeed)));
        }
    }
    screen_.closeWindow();
    cursor.restore(screen_);
    return Refresh::none;
}

void MouseScreens::drawPointerScreen() {
    const std::uint8_t n = settings_.normal();
    drawAttributeGrid(screen_);
    for (int c = 0; c < 256; ++c) {
        // Sixteen characters to a row, with a blank column after each: 65 goes to row 12, column
        // 2, and 255 to row 23, column 30, the chart's last cell.
        screen_.moveTo(kChartTop + c / 16, 2 * (c % 16));
        screen_.writeCell(static_cast<std::uint8_t>(c), n);
    }
    screen_.currentAttr = n;
    for (const FrameBox& f : kPointerFrames) {
        // WindowBox takes left, top, right, bottom, while FrameBox holds top first, so the fields
        // are swapped here.
        screen_.windowBox =
            WindowBox{static_cast<std::uint8_t>(f.left), static_cast<std::uint8_t>(f.top),
                      static_cast<std::uint8_t>(f.right), static_cast<std::uint8_t>(f.bottom)};
        screen_.drawFrame();
    }
    screen_.windowBox = WindowBox{};
    putTexts(screen_, kPointerTexts, n);
}

void MouseScreens::showPointer() {
    mouse_.setPointerCell();
    screen_.moveTo(kSampleRow, kSampleCol);
    screen_.writeCell(settings_.mousePointerChar(), settings_.mousePointerAttr());
}

bool MouseScreens::pickAt(int row, int col) {
    if (row == kExitRow && col >= kExitFirstCol && col <= kExitLastCol) {
        return false;
    }
    // The chart and the grid serve as their own lookup tables: the choice is read back from the
    // clicked cell. A click outside both changes nothing and keeps the screen open.
    const Cell cell = screen_.cellAt(row, col);
    if (row >= kChartTop && row <= kChartLastRow && col <= kChartLastCol) {
        settings_.setMousePointerChar(cell.ch);  // between two characters: the blank there
    } else if (inGrid(row, col)) {
        settings_.setMousePointerAttr(cell.attr);
    }
    return true;
}

void MouseScreens::runMousePointerScreen() {
    const SavedCursor cursor = SavedCursor::of(screen_);
    const SavedPointer pointer = SavedPointer::of(mouse_);
    openWholeScreen(screen_, settings_.normal());
    drawPointerScreen();
    mouse_.confineToCells(0, 0, kScreenCols - 1, kScreenRows - 1);
    mouse_.mouseMoveTo(Mouse::cellToPixel(40), Mouse::cellToPixel(12));
    bool open = true;
    while (open) {
        showPointer();
        // Makes a held button count as one pick and not one per pass.
        mouse_.waitButtonsUp();
        const auto k = input_.waitKeyOrClick();
        if (k) {
            open = key::charOf(*k) != key::kEsc;
        } else if (mouse_.right == 1) {
            open = false;
        } else if (mouse_.left == 1) {
            open = pickAt(mouse_.row(), mouse_.col());
        }
    }
    screen_.closeWindow();
    pointer.restore(mouse_);
    cursor.restore(screen_);
    mouse_.waitButtonsUp();
}

}  // namespace qv
