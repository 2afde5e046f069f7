/*
 * Checks the mouse screens and two toggles that flash a message. The scroll speed prompt is tested
 * by what it stores, the toggles by what is on screen while they sleep, and the pointer screen by
 * clicks on its character chart and attribute grid. Most runs also compare the cells before and
 * after, since each screen must put back what it covered. Pointer tests need the mouse reset
 * first, which their fixture does.
 */
#include "setup/mouse_screens.h"

#include <gtest/gtest.h>

#include "setup_fixture.h"

namespace qv::test {
namespace {

class MouseScreensTest : public SetupTest {};

TEST_F(MouseScreensTest, ScrollSpeedPrompt) {
    settings().setMouseScrollSpeed(7);
    EXPECT_TRUE(runCommand(Command::mouseScrollSpeed));
    EXPECT_EQ(at(11, 25, 32), "Enter mouse scroll speed (0-100)");
    // The number is right-aligned in three columns, enough for the largest speed of 100.
    EXPECT_EQ(at(14, 25, 11), "Set at:   7");
    EXPECT_EQ(t.cell(10, 20).ch, 0xC9);
    EXPECT_EQ(t.sim().video.buffer().cursorRow, 12);
    EXPECT_EQ(t.sim().video.buffer().cursorCol, 33);
    EXPECT_FALSE(t.sim().video.buffer().cursorHidden());
}

TEST_F(MouseScreensTest, ScrollSpeedEntries) {
    const struct {
        const char* typed;
        std::uint8_t stored;
        // 80 is the default, so it marks an entry that changed nothing: an empty line, Esc, or a
        // wrong character, which also beeps and voids the digit before it. 250 is lowered to 100
        // without a beep.
        std::size_t errorBeeps;
    } cases[] = {{"250", 100, 0}, {"100", 100, 0}, {"35", 35, 0},
                 {"", 80, 0},     {"4x", 80, 1},   {"\x1b", 80, 0}};
    for (const auto& c : cases) {
        SimApp s;
        s.run([&] { s.app().mainLoop.rebuild(); });
        const CellBuffer before = s.sim().video.buffer().cells;
        // Esc closes the prompt by itself, so it is sent as a key and no Enter follows.
        if (std::string_view(c.typed) == "\x1b") {
            s.key(key::Esc);
        } else {
            s.type(c.typed);
            s.key(key::Enter);
        }
        EXPECT_FALSE(s.run([&] { s.app().commands.run(Command::mouseScrollSpeed); })) << c.typed;
        EXPECT_EQ(s.app().settings.mouseScrollSpeed(), c.stored) << c.typed;
        EXPECT_EQ(s.beeps().size(), c.errorBeeps) << c.typed;
        EXPECT_TRUE(s.sim().video.buffer().cells == before) << c.typed;
    }
}

// Each press shows its message for 0.9 seconds; the second one sets the
// buttons back.
TEST_F(MouseScreensTest, CtrlBTwice) {
    const CellBuffer before = cells();
    for (const char* message : {" MOUSE BUTTONS REVERSE", "MOUSE BUTTONS SET NORMAL"}) {
        std::string shown;
        std::uint64_t shownAt = 0;
        // The message is gone when the command returns, so it has to be read from inside the
        // sleep. The empty check keeps the first reading and its time if there are several sleeps.
        t.sim().clock.onSleep = [&] {
            if (shown.empty()) {
                shown = at(12, 27, 24);
                shownAt = t.sim().clock.elapsed();
            }
        };
        EXPECT_FALSE(runCommand(Command::toggleMouseButtons));
        // The hook refers to variables of this round of the loop and must not outlive them.
        t.sim().clock.onSleep = nullptr;
        EXPECT_EQ(shown.substr(0, std::string(message).size()), message);
        // The clock counts hundredths of a second.
        EXPECT_EQ(t.sim().clock.elapsed() - shownAt, 90u);
        EXPECT_TRUE(cells() == before);
    }
    EXPECT_EQ(settings().swapButtons(), 0);
}

TEST_F(MouseScreensTest, CtrlNShowsItsIndicatorAndMessage) {
    std::string shown;
    t.sim().clock.onSleep = [&] {
        if (shown.empty()) {
            shown = at(21, 43, 18);
        }
    };
    EXPECT_FALSE(runCommand(Command::toggleLineNumbers));
    EXPECT_EQ(shown, "Line numbering on:");
    EXPECT_EQ(settings().lineNumbers(), 1);
    EXPECT_EQ(t.cell(24, 76), (Cell{'#', settings().cursor()}));
    ASSERT_FALSE(t.beeps().empty());
    EXPECT_EQ(t.beeps().front().kind, BeepKind::done);
}

class PointerScreenTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        app().mouse.resetMouse();
    }
    bool runPointerScreen() {
        return t.run([&] { app().setup.mouseScreens.runMousePointerScreen(); });
    }
};

TEST_F(PointerScreenTest, ChartGridAndTexts) {
    EXPECT_TRUE(runPointerScreen());
    const std::uint8_t n = settings().normal();
    // The chart has 16 characters a row on every second column from row 8, so a cell holds (row -
    // 8) * 16 + col / 2. Row 8, column 2 gives 1; row 23, column 30 gives 15 * 16 + 15 = 255; row
    // 12, column 0 gives 64.
    EXPECT_EQ(t.cell(8, 2), (Cell{1, n}));
    EXPECT_EQ(t.cell(23, 30), (Cell{255, n}));
    EXPECT_EQ(t.cell(12, 0), (Cell{64, n}));
    EXPECT_EQ(t.cell(12, 1).ch, ' ');
    // Each sample in the grid is drawn in the attribute it stands for, and a click on it picks
    // that value.
    EXPECT_EQ(t.cell(5, 62), (Cell{'*', 66}));
    EXPECT_EQ(at(2, 2, 52),
              "Set mouse pointer.  Right button exits.        \xBA"
              "EXIT");
    EXPECT_EQ(at(3, 2, 31), "Click on Attribute at right >>>");
    EXPECT_EQ(at(4, 2, 31), "or on character desired below \x19");
    EXPECT_EQ(at(6, 2, 15), "MOUSE POINTER >");
    EXPECT_EQ(t.cell(6, 20), (Cell{8, 78}));  // the sample: the defaults
    EXPECT_EQ(t.cell(5, 19).ch, 0xC9);
    EXPECT_EQ(t.cell(7, 21).ch, 0xBC);
    EXPECT_EQ(t.cell(1, 49).ch, 0xC9);
    EXPECT_EQ(t.cell(3, 54).ch, 0xBC);
    EXPECT_EQ(t.sim().mouse.x, 40 * 8);
    EXPECT_EQ(t.sim().mouse.y, 12 * 8);
    EXPECT_EQ(app().mouse.area.x2, 79 * 8);
    EXPECT_EQ(app().mouse.area.y2, 24 * 8);
}

TEST_F(PointerScreenTest, ClicksPickAttributeAndCharacter) {
    t.click(5, 62);
    t.click(8, 2);
    EXPECT_TRUE(runPointerScreen());
    EXPECT_EQ(settings().mousePointerAttr(), 66);
    EXPECT_EQ(settings().mousePointerChar(), 1);
    EXPECT_EQ(t.cell(6, 20), (Cell{1, 66}));
    // The mask holds the attribute in the high byte and the character in the low one: 66 * 256 + 1
    // = 16897. It has to follow the choice while the screen is still open.
    EXPECT_EQ(t.sim().mouse.cursorMask, 66 * 256 + 1);
    SimApp between;
    between.app().mouse.resetMouse();
    between.click(9, 3);    // between two characters: the blank
    between.click(20, 45);  // neither chart nor grid
    EXPECT_TRUE(between.run([&] { between.app().setup.mouseScreens.runMousePointerScreen(); }));
    // A click on the gap between columns 2 and 4 takes the blank shown there. The second click
    // changes nothing, so the attribute is still the default.
    EXPECT_EQ(between.app().settings.mousePointerChar(), ' ');
    EXPECT_EQ(between.app().settings.mousePointerAttr(), 78);
}

TEST_F(PointerScreenTest, ExitRightButtonAndEscLeaveAsItWas) {
    const CellBuffer before = cells();
    const MouseArea area = app().mouse.area;
    // Column 51 is the X of EXIT, which fills columns 50 to 53 inside its small frame.
    t.click(2, 51);
    EXPECT_FALSE(runPointerScreen());
    EXPECT_TRUE(cells() == before);
    EXPECT_EQ(app().mouse.area.x1, area.x1);
    EXPECT_EQ(app().mouse.area.y2, area.y2);
    t.click(12, 40, SimButton::right);
    EXPECT_FALSE(runPointerScreen());
    // Queued ahead of Esc to show that an ordinary key neither closes the screen nor blocks the
    // next one.
    t.key(key::ofChar('x'));  // ignored
    t.key(key::Esc);
    EXPECT_FALSE(runPointerScreen());
    EXPECT_TRUE(cells() == before);
}

}  // namespace
}  // namespace qv::test
