/*
 * Moves and clicks a simulated mouse and checks what the Mouse object makes of it. Steps wait in a
 * script, and each waitForInput hands one to the device; pollMouse then reads the present state,
 * while readMousePresses reads counters that outlast a release. resetMouse comes before the other
 * Mouse calls, as it finds out whether a mouse is present. Positions are row and column on the
 * program's side and pixels, eight to a cell, on the device's side.
 */
#include "screen/mouse.h"

#include <gtest/gtest.h>

#include "support/sim_app.h"

namespace qv {
namespace {

using test::SimApp;

TEST(MouseTest, SwapButtonsExchangesPollsAndPresses) {
    for (int swap : {0, 1}) {
        SimApp t;
        t.app().settings.setSwapButtons(static_cast<std::uint8_t>(swap));
        Mouse& mouse = t.app().mouse;
        mouse.resetMouse();
        ASSERT_TRUE(mouse.present);
        t.sim().mouseMove(7, 12);
        t.sim().mousePress(SimButton::right);
        t.sim().mouseRelease(SimButton::right);
        // One wait delivers the move and the next the press; the release stays queued, so the poll
        // sees the button held.
        t.sim().wait.waitForInput();
        t.sim().wait.waitForInput();
        mouse.pollMouse();
        EXPECT_EQ(mouse.col(), 12);
        EXPECT_EQ(mouse.row(), 7);
        // Only the right button is pressed, so left equals swap: 0 normally, 1 when the buttons
        // are exchanged.
        EXPECT_EQ(mouse.left, swap);
        EXPECT_EQ(mouse.right, 1 - swap);
        EXPECT_EQ(mouse.any, 1);
        t.sim().wait.waitForInput();  // released
        mouse.pollMouse();
        EXPECT_EQ(mouse.any, 0);
        // The button is up again, yet the press is still reported, because it was counted when it
        // happened. Reading also clears the counts.
        mouse.readMousePresses();
        EXPECT_EQ(mouse.left, swap) << "swap " << swap;
        EXPECT_EQ(mouse.right, 1 - swap);
        EXPECT_EQ(mouse.any, 1);
        mouse.readMousePresses();  // the counters were read
        EXPECT_EQ(mouse.any, 0);
    }
}

// right can be 2 and not just 0 or 1, so code should test it for nonzero and not compare it with
// 1.
TEST(MouseTest, MiddleButtonAddsTwoToRight) {
    SimApp t;
    Mouse& mouse = t.app().mouse;
    mouse.resetMouse();
    t.sim().mousePress(SimButton::middle);
    t.sim().wait.waitForInput();
    mouse.pollMouse();
    EXPECT_EQ(mouse.left, 0);
    EXPECT_EQ(mouse.right, 2);
}

TEST(MouseTest, AreaConfinesMovesAndShowsThePointer) {
    SimApp t;
    Mouse& mouse = t.app().mouse;
    mouse.resetMouse();
    // Eight pixels make a cell: x from 8 to 624 is columns 1 to 78, and y from 24 to 192 is rows 3
    // to 24. The pointer is placed at (16, 24), which is column 2 of row 3.
    mouse.setMouseArea(kListMouseArea);
    SimMouse& device = t.sim().mouse;
    EXPECT_EQ(device.xMin, 8);
    EXPECT_EQ(device.xMax, 624);
    EXPECT_EQ(device.yMin, 24);
    EXPECT_EQ(device.yMax, 192);
    EXPECT_EQ(device.x, 16);
    EXPECT_EQ(device.y, 24);
    EXPECT_TRUE(device.visible());
    t.sim().mouseMove(0, 0);  // clamped into the area
    t.sim().wait.waitForInput();
    mouse.pollMouse();
    EXPECT_EQ(mouse.col(), 1);
    EXPECT_EQ(mouse.row(), 3);

    // Hides add up, so two hides need two shows. Extra shows are not saved up, and therefore a
    // single hide is enough at the end.
    mouse.mouseHide();
    mouse.mouseHide();
    mouse.mouseShow();
    EXPECT_FALSE(device.visible());
    mouse.mouseShow();
    mouse.mouseShow();  // a show while visible changes nothing
    EXPECT_TRUE(device.visible());
    mouse.mouseHide();
    EXPECT_FALSE(device.visible());
}

TEST(MouseTest, PointerCellFromTheSettings) {
    SimApp t;
    t.app().settings.setMousePointerAttr(0x4F);
    t.app().settings.setMousePointerChar(0x1E);
    t.app().mouse.resetMouse();
    t.app().mouse.setPointerCell();
    EXPECT_EQ(t.sim().mouse.screenMask, 0);
    // The attribute is the high byte and the character the low one: 0x4F and 0x1E give 0x4F1E. A
    // screen mask of 0 keeps nothing of the cell beneath.
    EXPECT_EQ(t.sim().mouse.cursorMask, 0x4F1E);
}

TEST(MouseTest, WaitButtonsUpPollsUntilReleased) {
    SimApp t;
    Mouse& mouse = t.app().mouse;
    mouse.resetMouse();
    t.sim().mousePress(SimButton::left);
    t.sim().wait.waitForInput();
    t.sim().mouseRelease(SimButton::left);
    ASSERT_FALSE(t.run([&] { mouse.waitButtonsUp(); }));
    EXPECT_EQ(mouse.any, 0);
    EXPECT_TRUE(t.sim().scriptEmpty());
}

// Each call must leave the device as it was, so its counter, range and mask are checked for
// unchanged values. waitButtonsUp in particular may not wait here.
TEST(MouseTest, WithoutAMouseNothingHappens) {
    SimApp t;
    t.sim().mouse.installed = false;
    Mouse& mouse = t.app().mouse;
    mouse.resetMouse();
    EXPECT_FALSE(mouse.present);
    const int counter = t.sim().mouse.pointerCounter;
    t.sim().mousePress(SimButton::left);
    t.sim().wait.waitForInput();
    mouse.pollMouse();
    mouse.readMousePresses();
    mouse.setMouseArea(kListMouseArea);
    mouse.mouseShow();
    mouse.setPointerCell();
    mouse.waitButtonsUp();  // returns although the button is held
    EXPECT_EQ(mouse.any, 0);
    EXPECT_EQ(t.sim().mouse.pointerCounter, counter);
    EXPECT_EQ(t.sim().mouse.xMax, 639);
    EXPECT_EQ(t.sim().mouse.cursorMask, 0x7700);
}

}  // namespace
}  // namespace qv
