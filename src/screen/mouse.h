// The mouse state with the optional button exchange, the pointer cell and the
// pointer's confinement area. Every operation does nothing without a mouse.
#pragma once

#include <cstdint>

#include "platform/input_wait.h"
#include "platform/mouse_device.h"

namespace qv {

class SettingsRecord;

struct MouseArea {
    int x1 = 0, x2 = 639, y1 = 0, y2 = 199;
};

// The main screen's list area: columns 1 to 78, rows 3 to 24.
inline constexpr MouseArea kListMouseArea{8, 624, 24, 192};

class Mouse {
public:
    Mouse(MouseDevice& device, SettingsRecord& settings, InputWait& wait);

    bool present = false;
    int x = 0, y = 0;
    int left = 0, right = 0, any = 0;
    MouseArea area{};

    void resetMouse();
    void pollMouse();
    void readMousePresses();
    // Wheel notches since the last question (negative up); 0 without a mouse.
    int wheelNotches();
    void waitButtonsUp();
    void mouseShow();
    void mouseHide();
    void mouseMoveTo(int px, int py);
    void setMouseArea(const MouseArea& a);
    // Confines to a cell rectangle (columns and rows inclusive) without moving.
    void confineToCells(int leftCol, int topRow, int rightCol, int bottomRow);
    // Confines to an area taken earlier, without moving.
    void confineTo(const MouseArea& a);
    void setPointerCell();
    int row() const { return y / 8; }
    int col() const { return x / 8; }
    static int cellToPixel(int cell) { return cell * 8; }

private:
    void applyLimits();
    MouseDevice& device_;
    SettingsRecord& settings_;
    InputWait& wait_;
};

}  // namespace qv
