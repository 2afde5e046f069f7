/*
 * Keeps the saved rectangles as a chain in one byte area, where each header's next field holds the
 * offset of the entry after it. A next of 0 marks the free entry at the end, so an area of zeros
 * is an empty stack. push fills the free entry and links it to the place behind its cells; pop
 * copies the last one back and zeroes it. No count or top is stored: each call walks the chain
 * from offset 0.
 */
#include <algorithm>

#include "screen/text_screen.h"

namespace qv {

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kNextField = 4;

// Cells outside the screen are saved as blanks and never written back, so a
// box hanging over an edge cannot reach outside the video buffer.
bool onScreen(int row, int col) {
    return row >= 0 && row < kScreenRows && col >= 0 && col < kScreenCols;
}

}  // namespace

// Two bytes a cell, character and attribute, with both borders counted: 10 columns by 3 rows take
// 60. Needs a box that is not reversed, which fits checks first.
std::size_t WindowStack::boxBytes(const WindowBox& box) {
    const std::size_t cols = static_cast<std::size_t>(box.right - box.left + 1);
    const std::size_t rows = static_cast<std::size_t>(box.bottom - box.top + 1);
    return 2 * cols * rows;
}

std::uint16_t WindowStack::wordAt(std::size_t at) const {
    return static_cast<std::uint16_t>(area_[at] | (area_[at + 1] << 8));
}

void WindowStack::setWordAt(std::size_t at, std::uint16_t v) {
    area_[at] = static_cast<std::uint8_t>(v & 0xFF);
    area_[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

std::size_t WindowStack::freeEntry() const {
    std::size_t at = 0;
    while (wordAt(at + kNextField) != 0) {
        at = wordAt(at + kNextField);
    }
    return at;
}

bool WindowStack::fits(const WindowBox& box) const {
    // A reversed box has no size; refusing it keeps the byte count sane.
    if (box.right < box.left || box.bottom < box.top) {
        return false;
    }
    // The second header is for the free entry that must follow. A full screen takes 4000 bytes of
    // cells, so two fit (4006 + 6 + 4000 + 6 = 8018), but a third does not.
    return freeEntry() + kHeaderSize + boxBytes(box) + kHeaderSize < kAreaSize;
}

bool WindowStack::push(const WindowBox& box, const VideoBuffer& video) {
    if (!fits(box)) {
        return false;
    }
    const std::size_t start = freeEntry();
    std::size_t at = start + kHeaderSize;
    for (int row = box.top; row <= box.bottom; ++row) {
        for (int col = box.left; col <= box.right; ++col) {
            const Cell cell = onScreen(row, col) ? video.at(row, col) : Cell{};
            area_[at++] = cell.ch;
            area_[at++] = cell.attr;
        }
    }
    area_[start] = box.left;
    area_[start + 1] = box.top;
    area_[start + 2] = box.right;
    area_[start + 3] = box.bottom;
    // This link turns the free entry into a used one; the header at the new offset must already
    // read 0 to end the chain.
    setWordAt(start + kNextField, static_cast<std::uint16_t>(at));
    return true;
}

bool WindowStack::pop(WindowBox& box, VideoBuffer& video) {
    const std::size_t free = freeEntry();
    if (free == 0) {
        return false;
    }
    std::size_t newest = 0;
    // Entries link only forwards, so the newest is found as the one whose next is the free entry.
    while (wordAt(newest + kNextField) != free) {
        newest = wordAt(newest + kNextField);
    }
    box = WindowBox{area_[newest], area_[newest + 1], area_[newest + 2], area_[newest + 3]};
    std::size_t at = newest + kHeaderSize;
    for (int row = box.top; row <= box.bottom; ++row) {
        for (int col = box.left; col <= box.right; ++col) {
            if (onScreen(row, col)) {
                video.at(row, col) = Cell{area_[at], area_[at + 1]};
            }
            // Skipped cells take up their two bytes as well, or the rest of the box would be read
            // out of step.
            at += 2;
        }
    }
    // Zeroing the link makes this the free entry again. The cell bytes must go too, since a later
    // box of another size can put its free header among them.
    std::fill(area_.begin() + static_cast<std::ptrdiff_t>(newest),
              area_.begin() + static_cast<std::ptrdiff_t>(free + kHeaderSize), std::uint8_t{0});
    return true;
}

bool WindowStack::empty() const {
    return freeEntry() == 0;
}

std::size_t WindowStack::bytesUsed() const {
    return freeEntry() + kHeaderSize;
}

std::size_t WindowStack::depth() const {
    std::size_t count = 0;
    for (std::size_t at = 0; wordAt(at + kNextField) != 0; at = wordAt(at + kNextField)) {
        ++count;
    }
    return count;
}

}  // namespace qv
