/*
 * Keeps the last known pointer position and button state, and passes pointer and limit changes on
 * to the device. resetMouse must come first, since present starts false and the other public
 * operations do nothing until a reset finds a mouse. pollMouse and readMousePresses both write
 * left, right and any, so each replaces the other's result.
 */
#include "screen/mouse.h"

#include <utility>

#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr std::uint16_t kLeftBit = 0x01;
constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;

}  // namespace

Mouse::Mouse(MouseDevice& device, SettingsRecord& settings, InputWait& wait)
    : device_(device), settings_(settings), wait_(wait) {}

void Mouse::resetMouse() {
    present = device_.reset();
    left = right = any = 0;
}

void Mouse::pollMouse() {
    if (!present) {
        return;
    }
    const MouseReport report = device_.position();
    x = report.x;
    y = report.y;
    left = report.buttons & kLeftBit;
    right = report.buttons >> 1;
    if (settings_.swapButtons() != 0) {
        std::swap(left, right);
    }
    // With both buttons held (buttons 3) this is 2, so it must be tested for non-zero, not for 1.
    any = left + right;
}

// Takes the buttons from the press counts instead of the held state, each cut down to 0 or 1. x
// and y keep the values of the last poll.
void Mouse::readMousePresses() {
    if (!present) {
        return;
    }
    left = device_.pressCount(kLeftButton) != 0 ? 1 : 0;
    right = device_.pressCount(kRightButton) != 0 ? 1 : 0;
    if (settings_.swapButtons() != 0) {
        std::swap(left, right);
    }
    any = left + right;
}

int Mouse::wheelNotches() {
    return present ? device_.wheelNotches() : 0;
}

void Mouse::waitButtonsUp() {
    if (!present) {
        return;
    }
    for (pollMouse(); any != 0; pollMouse()) {
        wait_.waitForInput();
    }
    any = 0;
}

void Mouse::mouseShow() {
    if (present) {
        device_.show();
    }
}

void Mouse::mouseHide() {
    if (present) {
        device_.hide();
    }
}

void Mouse::mouseMoveTo(int px, int py) {
    if (present) {
        device_.moveTo(px, py);
    }
}

// Does not check present itself; the callers do so first and set area before the call.
void Mouse::applyLimits() {
    device_.setHorizontalLimits(area.x1, area.x2);
    device_.setVerticalLimits(area.y1, area.y2);
}

void Mouse::setMouseArea(const MouseArea& a) {
    if (!present) {
        return;
    }
    area = a;
    applyLimits();
    // Starts the pointer one cell in from the left edge: an area with x1 = 8 puts it at x = 16,
    // column 2.
    device_.moveTo(a.x1 + 8, a.y1);
    device_.show();
}

void Mouse::confineToCells(int leftCol, int topRow, int rightCol, int bottomRow) {
    confineTo(MouseArea{cellToPixel(leftCol), cellToPixel(rightCol), cellToPixel(topRow),
                        cellToPixel(bottomRow)});
}

void Mouse::confineTo(const MouseArea& a) {
    if (!present) {
        return;
    }
    area = a;
    applyLimits();
}

void Mouse::setPointerCell() {
    if (!present) {
        return;
    }
    // The attribute goes in the high byte and the character in the low one: 70h and 04h give
    // 7004h.
    const auto mask = static_cast<std::uint16_t>(settings_.mousePointerAttr() * 256 +
                                                 settings_.mousePointerChar());
    device_.setTextPointer(0, mask);
}

}  // namespace qv
