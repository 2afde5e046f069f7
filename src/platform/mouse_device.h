// The mouse driver's service: the pointer in pixels, its buttons, limits and
// the software text pointer.
#pragma once

#include <cstdint>

namespace qv {

struct MouseReport {
    int x = 0;  // pixels, 8 per cell
    int y = 0;
    std::uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

class MouseDevice {
public:
    virtual ~MouseDevice() = default;
    // Resets the driver; answers whether a mouse is present.
    virtual bool reset() = 0;
    virtual void show() = 0;  // the driver's counter: each show undoes one hide
    virtual void hide() = 0;
    virtual MouseReport position() = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void setHorizontalLimits(int x1, int x2) = 0;
    virtual void setVerticalLimits(int y1, int y2) = 0;
    // Presses of the button (0 left, 1 right) since the last question.
    virtual std::uint16_t pressCount(int button) = 0;
    // Software text pointer: the pointer cell shows (cursorMask & 0xFF) in
    // attribute (cursorMask >> 8) when screenMask is 0.
    virtual void setTextPointer(std::uint16_t screenMask, std::uint16_t cursorMask) = 0;
    // Wheel notches turned since the last question: negative away from the
    // user (up), positive towards the user (down). Without a wheel: 0.
    virtual int wheelNotches() { return 0; }
};

}  // namespace qv
