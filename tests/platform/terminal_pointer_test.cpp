#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/host/terminal/pointer_state.h"

namespace qv::term {
namespace {

using K = MouseEvent::Kind;

TEST(TerminalPointer, ResetCentresHidesAndClears) {
    PointerState p;
    p.apply({K::press, 0, 3, 3});
    p.show();
    p.reset();
    const MouseReport r = p.position();
    EXPECT_EQ(r.x, 320);
    EXPECT_EQ(r.y, 100);
    EXPECT_EQ(r.buttons, 0);
    EXPECT_FALSE(p.visible());
    EXPECT_EQ(p.pressCount(0), 0);
}

TEST(TerminalPointer, CellsBecomePixelsClampedToScreenAndLimits) {
    PointerState p;
    p.apply({K::motion, -1, 10, 5});
    EXPECT_EQ(p.position().x, 72);
    EXPECT_EQ(p.position().y, 32);
    p.apply({K::motion, -1, 200, 90});  // a terminal larger than 80 x 25
    EXPECT_EQ(p.position().x, 632);
    EXPECT_EQ(p.position().y, 192);
    EXPECT_EQ(p.col(), 79);
    EXPECT_EQ(p.row(), 24);

    p.setHorizontalLimits(624, 8);  // reversed limits are taken in order
    p.setVerticalLimits(24, 192);
    EXPECT_EQ(p.position().x, 624);  // moved into the area at once
    p.apply({K::motion, -1, 1, 1});
    EXPECT_EQ(p.position().x, 8);
    EXPECT_EQ(p.position().y, 24);

    // moveTo is a logical pointer: it holds until the next motion report.
    p.moveTo(104, 40);
    EXPECT_EQ(p.position().x, 104);
    EXPECT_EQ(p.position().y, 40);
    p.moveTo(0, 1000);
    EXPECT_EQ(p.position().x, 8);
    EXPECT_EQ(p.position().y, 192);
    p.apply({K::motion, -1, 30, 10});
    EXPECT_EQ(p.position().x, 232);
}

TEST(TerminalPointer, ButtonsHeldAndPressCounters) {
    PointerState p;
    p.apply({K::press, 0, 1, 1});
    p.apply({K::press, 1, 1, 1});
    EXPECT_EQ(p.position().buttons, 3);
    p.apply({K::release, 0, 1, 1});
    EXPECT_EQ(p.position().buttons, 2);
    p.apply({K::release, -1, 1, 1});  // X10: a release without a button releases all
    EXPECT_EQ(p.position().buttons, 0);
    p.apply({K::press, 2, 1, 1});
    EXPECT_EQ(p.position().buttons, 4);
    p.apply({K::release, 2, 1, 1});
    p.pressCount(0);
    p.pressCount(1);

    p.apply({K::press, 0, 1, 1});
    p.apply({K::release, 0, 1, 1});
    p.apply({K::press, 0, 1, 1});
    p.apply({K::release, 0, 1, 1});
    EXPECT_EQ(p.pressCount(0), 2);
    EXPECT_EQ(p.pressCount(0), 0);  // read and cleared
    EXPECT_EQ(p.pressCount(1), 0);
    EXPECT_EQ(p.pressCount(2), 1);
    EXPECT_EQ(p.pressCount(7), 0);
}

// A press the terminal reports outside the area the pointer is confined to is
// ignored, where clamping it to the edge would act on what lies there.
TEST(TerminalPointer, PressesOutsideTheConfinedAreaAreIgnored) {
    struct Case {
        const char* area;
        int left, top, right, bottom;  // cells
        int row, col;                  // the cell pressed
        bool taken;
    };
    const Case cases[] = {
        {"File menu", 30, 7, 60, 13, 3, 42, false}, {"File menu", 30, 7, 60, 13, 9, 40, true},
        {"Quit menu", 56, 7, 79, 9, 3, 20, false},  {"Quit menu", 56, 7, 79, 9, 8, 79, true},
        {"list", 1, 3, 78, 24, 3, 79, false},       {"list", 1, 3, 78, 24, 24, 79, false},
        {"list", 1, 3, 78, 24, 24, 78, true},       {"list", 1, 3, 78, 24, 2, 10, false},
    };
    for (const Case& c : cases) {
        PointerState p;
        p.setHorizontalLimits(c.left * 8, c.right * 8);
        p.setVerticalLimits(c.top * 8, c.bottom * 8);
        p.apply({K::press, 0, c.col + 1, c.row + 1});
        const std::string what =
            std::string(c.area) + " " + std::to_string(c.row) + "," + std::to_string(c.col);
        EXPECT_EQ(p.position().buttons, c.taken ? 1 : 0) << what;
        EXPECT_EQ(p.pressCount(0), c.taken ? 1 : 0) << what;
        p.apply({K::release, 0, c.col + 1, c.row + 1});
        EXPECT_EQ(p.position().buttons, 0) << what;
        // The pointer itself stops at the edge, as a confined one would.
        EXPECT_EQ(p.row(), std::clamp(c.row, c.top, c.bottom)) << what;
        EXPECT_EQ(p.col(), std::clamp(c.col, c.left, c.right)) << what;
    }

    // A press inside that is released outside is released all the same.
    PointerState p;
    p.setHorizontalLimits(8, 624);
    p.apply({K::press, 0, 10, 10});
    p.apply({K::release, 0, 80, 10});
    p.position();
    EXPECT_EQ(p.position().buttons, 0);
}

TEST(TerminalPointer, WheelNotchesAddUpUntilTaken) {
    PointerState p;
    p.apply({K::wheelDown, -1, 4, 4});
    p.apply({K::wheelDown, -1, 4, 4});
    p.apply({K::wheelUp, -1, 6, 9});
    EXPECT_EQ(p.takeWheel(), 1);
    EXPECT_EQ(p.takeWheel(), 0);
    EXPECT_EQ(p.position().buttons, 0);  // a wheel holds no button
    EXPECT_EQ(p.col(), 5);
    for (int i = 0; i < 5000; ++i) {
        p.apply({K::wheelUp, -1, 1, 1});
    }
    EXPECT_EQ(p.takeWheel(), -PointerState::kMaxWheel);
    p.apply({K::wheelUp, -1, 1, 1});
    p.reset();
    EXPECT_EQ(p.takeWheel(), 0);
}

TEST(TerminalPointer, QuickClickIsSeenHeldOnce) {
    PointerState p;
    p.apply({K::press, 0, 4, 4});
    p.apply({K::release, 0, 4, 4});  // both before anyone polled
    EXPECT_EQ(p.position().buttons, 1);
    EXPECT_EQ(p.position().buttons, 0);
}

TEST(TerminalPointer, ShowHideCounterAndTextPointer) {
    PointerState p;
    EXPECT_FALSE(p.visible());
    p.show();
    EXPECT_TRUE(p.visible());
    p.show();  // a show while visible has no effect
    p.hide();
    EXPECT_FALSE(p.visible());
    p.hide();
    p.show();
    EXPECT_FALSE(p.visible());
    p.show();
    EXPECT_TRUE(p.visible());

    // Default pointer inverts the attribute and keeps the character.
    EXPECT_EQ(p.pointerCell({'A', 0x17}), (Cell{'A', 0x60}));
    p.setTextPointer(0x0000, 0x4F18);
    EXPECT_EQ(p.pointerCell({'A', 0x17}), (Cell{0x18, 0x4F}));
}

}  // namespace
}  // namespace qv::term
