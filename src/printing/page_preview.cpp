/*
 * Shows how many pages one file takes in each print mode, in a window with a row per mode.
 * runPreview saves pmode, the window box, the colour and the cursor, draws the window, then sets
 * each mode in turn and has previewPass work on that mode's row. A pass that returns false ends
 * the loop and skips the closing wait, but both ways go through the same restoring steps.
 */
#include "printing/page_preview.h"

#include <string>

#include "printing/print_run.h"
#include "screen/input.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr int kModes = 4;
constexpr int kFirstModeRow = 18;
constexpr int kCountCol = 45;  // five positions, the last at column 49
constexpr std::uint8_t kVertical = 186, kHorizontal = 205;

// The row is drawn from column 1 and has 23 + 1 + 5 + 1 + 14 = 44 characters before the count
// field, so that field starts at column 45, as kCountCol needs, and the 1 stands at column 49.
// Change these widths and kCountCol together.
std::string modeRow(int mode) {
    std::string row(23, ' ');
    row += static_cast<char>('0' + mode);
    row += std::string(5, ' ');
    row += static_cast<char>(kVertical);
    row += std::string(14, ' ');
    row += "    1 page(s). ";
    return row;
}

}  // namespace

void PagePreview::drawWindow(const std::string& name) {
    const std::uint8_t attr = settings_.today();
    screen_.openFramedWindow(15, 0, 22, 79, attr, attr);
    screen_.putStringAt(16, 1, name);
    // Starting at column 13 puts the vertical bar at column 30, in line with the bars of modeRow.
    // It is written after the name and covers what a name longer than 12 characters would show
    // there.
    screen_.putStringAt(16, 13,
                        std::string(" In print mode   ") + static_cast<char>(kVertical) +
                            std::string(17, ' ') + "will print     ");
    screen_.putStringAt(17, 1, std::string(78, static_cast<char>(kHorizontal)));
    for (int mode = 0; mode < kModes; ++mode) {
        screen_.putStringAt(kFirstModeRow + mode, 1, modeRow(mode));
    }
}

void PagePreview::waitToLeave() {
    for (;;) {
        if (input_.waitKeyOrClick()) {
            return;
        }
        // Read before the wait for release. A left click is waited out and the loop goes on; a key
        // or a right click leaves.
        const bool right = mouse_.right != 0;
        mouse_.waitButtonsUp();
        if (right) {
            return;
        }
    }
}

Refresh PagePreview::runPreview(TaggedSlots& source) {
    const std::uint8_t pmode = settings_.pmode();
    const WindowBox box = screen_.windowBox;
    const std::uint8_t attr = screen_.currentAttr;
    const int row = screen_.cursorRow;
    const int col = screen_.cursorCol;

    drawWindow(source.nameUnderCursor());
    bool stopped = false;
    for (int mode = 0; mode < kModes && !stopped; ++mode) {
        // The mode goes into the live settings, so every way out of the loop must reach the
        // setPmode below that puts the user's mode back.
        settings_.setPmode(static_cast<std::uint8_t>(mode));
        stopped = !run_.previewPass(source, kFirstModeRow + mode, kCountCol);
    }
    if (!stopped) {
        waitToLeave();
    }
    screen_.closeWindow();

    settings_.setPmode(pmode);
    // Restored after closeWindow, so that the values from entry stand whatever the window and the
    // passes changed.
    screen_.windowBox = box;
    screen_.currentAttr = attr;
    screen_.moveTo(row, col);
    return Refresh::none;
}

}  // namespace qv
