/*
 * Keeps a mouse in memory that both the program's calls and the script's steps act on. Steps
 * change the position, buttons, press counts and wheel, which the program then polls. Moves from
 * either side pass through the same clamp, so the pointer stays within the current limits.
 */
#include <algorithm>
#include <utility>

#include "platform/sim/sim_platform.h"

namespace qv {

namespace {

constexpr int kButtons = 3;

int buttonIndex(SimButton b) {
    return static_cast<int>(b);
}

}  // namespace

bool SimMouse::reset() {
    // Counted even when no mouse is installed; in that case the rest of the state stays untouched.
    ++resets;
    if (!installed) {
        return false;
    }
    pointerCounter = -1;
    xMin = 0, xMax = 639, yMin = 0, yMax = 199;
    x = 320, y = 96;
    std::fill(std::begin(presses_), std::end(presses_), 0);
    wheel = 0;
    screenMask = 0xFFFF;
    cursorMask = 0x7700;
    return true;
}

// A show while visible changes nothing; each hide needs its own show.
void SimMouse::show() {
    if (pointerCounter < 0) {
        ++pointerCounter;
    }
}

void SimMouse::hide() {
    --pointerCounter;
}

MouseReport SimMouse::position() {
    return MouseReport{x, y, buttons};
}

void SimMouse::clampPosition() {
    x = std::clamp(x, xMin, xMax);
    y = std::clamp(y, yMin, yMax);
}

void SimMouse::moveTo(int px, int py) {
    x = px;
    y = py;
    clampPosition();
}

void SimMouse::setHorizontalLimits(int x1, int x2) {
    // The limits may come in either order; std::clamp needs the lower one first.
    xMin = std::min(x1, x2);
    xMax = std::max(x1, x2);
    clampPosition();
}

void SimMouse::setVerticalLimits(int y1, int y2) {
    yMin = std::min(y1, y2);
    yMax = std::max(y1, y2);
    clampPosition();
}

std::uint16_t SimMouse::pressCount(int button) {
    if (button < 0 || button >= kButtons) {
        return 0;
    }
    // Reading clears the count, so a press is reported once.
    return std::exchange(presses_[button], std::uint16_t{0});
}

void SimMouse::setTextPointer(std::uint16_t screen, std::uint16_t cursor) {
    screenMask = screen;
    cursorMask = cursor;
}

void SimMouse::apply(const ScriptStep& step) {
    // Left gives bit 1, right 2, middle 4.
    const int bit = 1 << buttonIndex(step.button);
    switch (step.kind) {
        case ScriptStep::Kind::move:
            // A cell is 8 by 8 units: row 12, column 40 becomes x 320, y 96.
            moveTo(step.col * 8, step.row * 8);
            break;
        case ScriptStep::Kind::press:
            buttons = static_cast<std::uint16_t>(buttons | bit);
            ++presses_[buttonIndex(step.button)];
            break;
        case ScriptStep::Kind::release:
            buttons = static_cast<std::uint16_t>(buttons & ~bit);
            break;
        case ScriptStep::Kind::wheel:
            wheel += step.notches;
            break;
        case ScriptStep::Kind::key:
            break;
    }
}

}  // namespace qv
