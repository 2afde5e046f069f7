#include "platform/host/terminal/pointer_state.h"

#include <algorithm>
#include <utility>

namespace qv::term {

void PointerState::reset() {
    x_ = (kMaxX + 1) / 2;
    y_ = (kMaxY + 1) / 2;
    minX_ = 0;
    maxX_ = kMaxX;
    minY_ = 0;
    maxY_ = kMaxY;
    held_ = unseenPress_ = pendingRelease_ = 0;
    presses_ = {};
    wheel_ = 0;
    showCounter_ = -1;
    screenMask_ = 0x77FF;
    cursorMask_ = 0x7700;
}

void PointerState::clampToLimits() {
    x_ = std::clamp(x_, minX_, maxX_);
    y_ = std::clamp(y_, minY_, maxY_);
}

bool PointerState::withinLimits() const {
    return x_ >= minX_ && x_ <= maxX_ && y_ >= minY_ && y_ <= maxY_;
}

void PointerState::apply(const MouseEvent& event) {
    // A terminal larger than the screen reports cells beyond it: the last cell.
    x_ = (std::clamp(event.col, 1, kScreenCols) - 1) * 8;
    y_ = (std::clamp(event.row, 1, kScreenRows) - 1) * 8;
    // A confined pointer could never press outside its area; the terminal's
    // can, and such a press would act at the edge it was clamped to.
    const bool outside = !withinLimits();
    clampToLimits();
    const auto bit = static_cast<std::uint16_t>(event.button >= 0 ? 1u << event.button : 0u);
    switch (event.kind) {
        case MouseEvent::Kind::press:
            if (outside) {
                break;
            }
            held_ |= bit;
            unseenPress_ |= bit;
            pendingRelease_ &= static_cast<std::uint16_t>(~bit);
            if (presses_[static_cast<std::size_t>(event.button)] < 0xFFFF) {
                ++presses_[static_cast<std::size_t>(event.button)];
            }
            break;
        case MouseEvent::Kind::release: {
            const std::uint16_t released = event.button >= 0 ? bit : held_;
            pendingRelease_ |= released & unseenPress_;
            held_ &= static_cast<std::uint16_t>(~(released & ~unseenPress_));
            break;
        }
        case MouseEvent::Kind::motion:
            break;
        case MouseEvent::Kind::wheelUp:
        case MouseEvent::Kind::wheelDown:
            // Bounded: a flood of reports nobody asks for cannot overflow.
            wheel_ = std::clamp(wheel_ + (event.kind == MouseEvent::Kind::wheelUp ? -1 : 1),
                                -kMaxWheel, kMaxWheel);
            break;
    }
}

MouseReport PointerState::position() {
    // Copied before the pending releases take effect, so a quick click reads as down now and up on
    // the next call.
    MouseReport report{x_, y_, held_};
    held_ &= static_cast<std::uint16_t>(~pendingRelease_);
    pendingRelease_ = 0;
    unseenPress_ = 0;
    return report;
}

void PointerState::moveTo(int x, int y) {
    x_ = x;
    y_ = y;
    clampToLimits();
}

void PointerState::setHorizontalLimits(int x1, int x2) {
    // std::clamp needs its lower bound not above its upper one, so the ends are put in order
    // first.
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    minX_ = std::clamp(x1, 0, kMaxX);
    maxX_ = std::clamp(x2, 0, kMaxX);
    clampToLimits();
}

void PointerState::setVerticalLimits(int y1, int y2) {
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    minY_ = std::clamp(y1, 0, kMaxY);
    maxY_ = std::clamp(y2, 0, kMaxY);
    clampToLimits();
}

std::uint16_t PointerState::pressCount(int button) {
    if (button < 0 || button >= static_cast<int>(presses_.size())) {
        return 0;
    }
    return std::exchange(presses_[static_cast<std::size_t>(button)], std::uint16_t{0});
}

int PointerState::takeWheel() {
    return std::exchange(wheel_, 0);
}

void PointerState::show() {
    // The counter stops at 0, so extra show() calls are not saved up, while two hide() calls from
    // 0 need two show() calls.
    if (showCounter_ < 0) {
        ++showCounter_;
    }
}

void PointerState::hide() {
    if (showCounter_ > -32768) {
        --showCounter_;
    }
}

void PointerState::setTextPointer(std::uint16_t screenMask, std::uint16_t cursorMask) {
    screenMask_ = screenMask;
    cursorMask_ = cursorMask;
}

Cell PointerState::pointerCell(Cell under) const {
    const auto word = static_cast<std::uint16_t>(under.attr << 8 | under.ch);
    // With the default masks attribute 0x07 becomes 0x70 and the character is kept.
    const auto shown = static_cast<std::uint16_t>((word & screenMask_) ^ cursorMask_);
    return Cell{static_cast<std::uint8_t>(shown & 0xFF), static_cast<std::uint8_t>(shown >> 8)};
}

}  // namespace qv::term
