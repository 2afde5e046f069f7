// The video service: the cells of the 80 x 25 text screen, the hardware cursor
// and what kind of display shows them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qv {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
using CellBuffer = std::array<Cell, kScreenRows * kScreenCols>;

// What the video hardware held: the cells, the hardware cursor and its shape.
// The program writes here; the backend shows a frame when the program asks for
// input, waits or sleeps, and during long work when it presents (InputWait).
struct VideoBuffer {
    CellBuffer cells{};
    int cursorRow = 0;
    int cursorCol = 0;
    std::uint8_t cursorStart = 6;  // scan lines; start 20h hides the cursor
    std::uint8_t cursorEnd = 7;

    Cell& at(int row, int col) { return cells[static_cast<std::size_t>(row * kScreenCols + col)]; }
    const Cell& at(int row, int col) const {
        return cells[static_cast<std::size_t>(row * kScreenCols + col)];
    }
    bool cursorHidden() const { return (cursorStart & 0x20) != 0; }
};

class Video {
public:
    virtual ~Video() = default;
    virtual VideoBuffer& buffer() = 0;
    // True for a colour display (video segment B800h), false for monochrome (B000h).
    virtual bool colorDisplay() const = 0;
    // The colours the display device offers (0 for none), whatever the program
    // shows of them: what the information screen names as the video card.
    virtual int colorCount() const = 0;
};

}  // namespace qv
