// The mouse driver's state for a terminal mouse: pointer position in pixels
// (8 per cell), held buttons, press counters, the show/hide counter, the
// confinement limits and the software text pointer. Pure, fed with decoded reports.
//
// The physical pointer cannot be moved or confined on a terminal, so moveTo sets a
// logical position that holds until the next motion report, and the limits clamp
// every reported position, as a confined pointer stops at the area's edge. A
// press outside the limits is ignored: it never happened to a confined pointer.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host/terminal/input_decoder.h"
#include "platform/mouse_device.h"
#include "platform/video.h"

namespace qv::term {

class PointerState {
public:
    static constexpr int kMaxX = kScreenCols * 8 - 1;  // 639
    static constexpr int kMaxY = kScreenRows * 8 - 1;  // 199
    static constexpr int kMaxWheel = 1000;

    PointerState() { reset(); }

    // The driver's reset: pointer centred and hidden, limits the whole screen,
    // counters cleared, the default pointer (attribute inverted).
    void reset();
    void apply(const MouseEvent& event);

    // Position and held buttons. A button pressed and released before anyone
    // asked is reported held once, so a quick click is never lost to a poll loop.
    MouseReport position();
    void moveTo(int x, int y);
    void setHorizontalLimits(int x1, int x2);
    void setVerticalLimits(int y1, int y2);
    std::uint16_t pressCount(int button);
    // Notches since the last question, negative upwards.
    int takeWheel();
    void show();
    void hide();
    void setTextPointer(std::uint16_t screenMask, std::uint16_t cursorMask);

    bool visible() const { return showCounter_ >= 0; }
    int row() const { return y_ / 8; }
    int col() const { return x_ / 8; }
    // The cell the pointer shows over `under`: (cell AND screenMask) XOR cursorMask.
    Cell pointerCell(Cell under) const;

private:
    void clampToLimits();
    bool withinLimits() const;

    int x_ = 0, y_ = 0;
    int minX_ = 0, maxX_ = kMaxX, minY_ = 0, maxY_ = kMaxY;
    std::uint16_t held_ = 0;
    std::uint16_t unseenPress_ = 0;  // pressed since the last position()
    std::uint16_t pendingRelease_ = 0;
    std::array<std::uint16_t, 3> presses_{};
    int wheel_ = 0;
    int showCounter_ = -1;
    std::uint16_t screenMask_ = 0x77FF;
    std::uint16_t cursorMask_ = 0x7700;
};

}  // namespace qv::term
