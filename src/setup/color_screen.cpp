/*
 * Lets the user pick one of five text colours and give it an attribute from a 16 by 16 grid. run
 * loops over cursorDraw, which marks the chosen cell and its pointers, and takeKey, which moves
 * the grid cursor, switches the role or stores a colour. Stored colours go straight into the
 * settings record, and fullDraw then repaints the screen from it. role_ is an index into kRoles,
 * while gridRow_ and gridCol_ hold screen coordinates, not grid indexes.
 */
#include "setup/color_screen.h"

#include <array>

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"
#include "setup/setup_screen.h"

namespace qv {

namespace {

struct ColorRole {
    std::uint8_t key;
    const char* name;    // 8 characters
    std::size_t offset;  // in the settings record: CURSOR comes before TODAY there
};
// In screen order. The record offset must be taken from the entry and not from its index, since
// index 3 is byte 4 and index 4 is byte 3.
constexpr std::array<ColorRole, 5> kRoles = {{
    {'N', "NORMAL  ", 0},
    {'H', "HIGHLITE", 1},
    {'M', "MARK    ", 2},
    {'T', "TODAY   ", 4},
    {'C', "CURSOR  ", 3},
}};

constexpr PlacedText kTextBlock[] = {
    {1, 1, "Pick one of these to change colors"},
    {4, 1, "[\001N]ormal text  [\001H]ilight  [\001M]ark  [\001T]oday  [\001C]ursor"},
    {6, 1, "Here is what your text will look like."},
    {7, 1, "in          text."},
    {9, 1, "Cursor to the desired color attribute --->"},
    {10, 1, "then press [Enter].     [Esc] to leave."},
};
// Columns of the hot letters in the row 4 text, counted without the mark bytes, which take no
// cell: N is in column 2 and H in 17.
constexpr int kHotLetterCols[] = {2, 17, 28, 36, 45};
constexpr int kArrowRow = 2, kNameInTextRow = 7, kNameInTextCol = 4;
constexpr int kPreviewRow = 1, kNameRow = 2, kNameCol = 50;
constexpr int kSampleRow = 18, kSampleCol = 60;
constexpr int kColumnPointerRow = 0, kRowPointerCol = 59;
constexpr std::uint8_t kDownArrow = 31, kRightTriangle = 16, kGridCursorChar = 8;

// Takes screen coordinates inside the grid: row 3, column 65 gives 16 * 2 + 5 = 37.
std::uint8_t gridAttr(int row, int col) {
    return static_cast<std::uint8_t>(16 * (row - kGridTop) + (col - kGridLeft));
}

}  // namespace

void drawAttributeGrid(TextScreen& screen) {
    for (int row = kGridTop; row < kGridTop + kGridSize; ++row) {
        for (int col = kGridLeft; col < kGridLeft + kGridSize; ++col) {
            screen.moveTo(row, col);
            screen.writeCell('*', gridAttr(row, col));
        }
    }
}

std::uint8_t ColorScreen::roleAttr(int role) const {
    return settings_.byteAt(kRoles[static_cast<std::size_t>(role)].offset);
}

void ColorScreen::drawSamples() {
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        screen_.putStringAt(kSampleRow + static_cast<int>(i), kSampleCol, kRoles[i].name,
                            roleAttr(static_cast<int>(i)));
    }
}

// Wipes the grid cursor mark and both pointers, so cursorDraw must follow; run calls it at the top
// of every round.
void ColorScreen::fullDraw() {
    screen_.fillRect(0, 0, 24, 79, settings_.normal());
    drawAttributeGrid(screen_);
    const std::uint8_t a = roleAttr(role_);
    putTexts(screen_, kTextBlock, a);
    for (int col : kHotLetterCols) {
        screen_.moveTo(kArrowRow, col);
        screen_.writeCell(kDownArrow, a);
    }
    const char* name = kRoles[static_cast<std::size_t>(role_)].name;
    screen_.putStringAt(kNameInTextRow, kNameInTextCol, name, a);
    screen_.putStringAt(kNameRow, kNameCol, name, a);
    drawSamples();
}

void ColorScreen::markGridCell(bool underCursor) {
    screen_.moveTo(gridRow_, gridCol_);
    screen_.writeCell(underCursor ? kGridCursorChar : '*', gridAttr(gridRow_, gridCol_));
}

void ColorScreen::cursorDraw() {
    markGridCell(true);
    screen_.putStringAt(kPreviewRow, kNameCol, " Color: ", screen_.cellAt(gridRow_, gridCol_).attr);
    drawSamples();
    const std::uint8_t n = settings_.normal();
    // Erases a pointer only on the axis that moved: a step right blanks the old column arrow and
    // leaves the row pointer alone.
    if (pointerCol_ != gridCol_) {
        screen_.moveTo(kColumnPointerRow, pointerCol_);
        screen_.writeCell(' ', n);
    }
    if (pointerRow_ != gridRow_) {
        screen_.moveTo(pointerRow_, kRowPointerCol);
        screen_.writeCell(' ', n);
    }
    screen_.moveTo(kColumnPointerRow, gridCol_);
    screen_.writeCell(kDownArrow, n);
    screen_.moveTo(gridRow_, kRowPointerCol);
    screen_.writeCell(kRightTriangle, n);
    pointerRow_ = gridRow_;
    pointerCol_ = gridCol_;
}

void ColorScreen::moveGridCursor(std::uint8_t scan) {
    int row = gridRow_, col = gridCol_;
    switch (scan) {
        case key::scanUp:
            --row;
            break;
        case key::scanDown:
            ++row;
            break;
        case key::scanLeft:
            --col;
            break;
        case key::scanRight:
            ++col;
            break;
        default:
            return;
    }
    // At the grid's edge the key does nothing.
    if (row < kGridTop || row >= kGridTop + kGridSize || col < kGridLeft ||
        col >= kGridLeft + kGridSize) {
        return;
    }
    // The old cell must get its '*' back before gridRow_ and gridCol_ change, because markGridCell
    // draws at their position.
    markGridCell(false);
    gridRow_ = row;
    gridCol_ = col;
}

bool ColorScreen::takeKey(KeyCode k) {
    const std::uint8_t ch = Input::toUpper(key::charOf(k));
    if (ch == key::kEsc) {
        return false;
    }
    if (ch == key::kEnter) {
        // With NORMAL chosen this also changes the background colour, so the whole screen is drawn
        // again.
        settings_.setByteAt(kRoles[static_cast<std::size_t>(role_)].offset,
                            gridAttr(gridRow_, gridCol_));
        fullDraw();
        return true;
    }
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        if (ch == kRoles[i].key) {
            role_ = static_cast<int>(i);
            fullDraw();
            return true;
        }
    }
    // A character of 0 means the key is told by its scan code, as the arrows are. Other keys are
    // ignored and the screen stays open.
    if (ch == 0) {
        moveGridCursor(key::scanOf(k));
    }
    return true;
}

Refresh ColorScreen::run() {
    mouse_.waitButtonsUp();
    const SavedCursor cursor = SavedCursor::of(screen_);
    openWholeScreen(screen_, settings_.normal());
    // The pointers start equal to the grid cursor, so the first cursorDraw erases nothing; role_
    // is left as it was.
    gridRow_ = pointerRow_ = kGridTop;
    gridCol_ = pointerCol_ = kGridLeft;
    fullDraw();
    while (true) {
        cursorDraw();
        if (const auto k = input_.waitKeyOrClick()) {
            if (!takeKey(*k)) {
                break;
            }
        } else if (mouse_.right == 1) {
            break;
        } else {
            mouse_.waitButtonsUp();  // any other button changes nothing
        }
    }
    screen_.closeWindow();
    cursor.restore(screen_);
    screen_.hideCursor();
    mouse_.waitButtonsUp();
    return Refresh::reread;
}

}  // namespace qv
