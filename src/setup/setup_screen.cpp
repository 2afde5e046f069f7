/*
 * Draws texts at given cells, clears the screen, and captures the cursor and pointer as plain
 * values. A saved value has no tie to the screen or mouse it came from, so it must be taken before
 * the first draw or move and restored by an explicit call.
 */
#include "setup/setup_screen.h"

#include "screen/text_screen.h"

namespace qv {

namespace {

constexpr int kPointerCol = 55;

}  // namespace

void putTexts(TextScreen& screen, std::span<const PlacedText> texts, std::uint8_t attribute) {
    for (const PlacedText& t : texts) {
        screen.putStringAt(t.row, t.col, t.text, attribute);
    }
}

// Text past lastCol is cut, not wrapped: from column 75 with lastCol 79 at most five bytes appear.
void putPlainText(TextScreen& screen, int row, int col, std::string_view text,
                  std::uint8_t attribute, int lastCol) {
    for (std::size_t i = 0; i < text.size() && col + static_cast<int>(i) <= lastCol; ++i) {
        screen.moveTo(row, col + static_cast<int>(i));
        screen.writeCell(static_cast<std::uint8_t>(text[i]), attribute);
    }
}

void openWholeScreen(TextScreen& screen, std::uint8_t attribute) {
    screen.windowBox = WindowBox{};
    screen.currentAttr = attribute;
    screen.openWindow();
}

SavedCursor SavedCursor::of(const TextScreen& screen) {
    return SavedCursor{screen.cursorRow, screen.cursorCol, screen.currentAttr};
}

void SavedCursor::restore(TextScreen& screen) const {
    screen.moveTo(row, col);
    screen.currentAttr = attr;
}

SavedPointer SavedPointer::of(Mouse& mouse) {
    // Polled first, so that the position saved is the current one.
    mouse.pollMouse();
    return SavedPointer{mouse.area, mouse.x, mouse.y};
}

void SavedPointer::restore(Mouse& mouse) const {
    // The area goes back first, so the position is set within the limits it was taken in.
    mouse.confineTo(area);
    mouse.mouseMoveTo(x, y);
}

void pointerToCursorRow(Mouse& mouse, const TextScreen& screen) {
    mouse.mouseMoveTo(Mouse::cellToPixel(kPointerCol), Mouse::cellToPixel(screen.cursorRow));
}

}  // namespace qv
