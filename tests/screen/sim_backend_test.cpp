/*
 * Checks the simulated platform itself, since the other tests rely on its timing. Input lies in a
 * script whose steps are released by waitForInput, and keys typed ahead need no wait once they
 * reach the front. A wait with nothing left throws EndOfScript, and a wait that cannot make
 * progress is reported as stalled, so a faulty loop ends instead of hanging the tests. Clock,
 * environment block, files and printer ports are checked in the same way, through the calls a
 * program would use.
 */
#include <gtest/gtest.h>

#include "platform/sim/sim_platform.h"
#include "screen/keys.h"
#include "support/sim_app.h"

namespace qv {
namespace {

using test::SimApp;

// The order of the script is kept: Esc is typed ahead, yet it stays out of sight until the move
// and Enter before it have gone. A key made ready by a wait must be taken before later steps can
// follow.
TEST(SimBackend, KeysArriveAtAWaitAndMouseStepsOnePerWait) {
    SimApp t;
    SimPlatform& sim = t.sim();
    Keyboard& keyboard = sim.platform().keyboard;
    EXPECT_FALSE(keyboard.keyWaiting());  // an empty script never throws here
    sim.mouseMove(3, 4);
    sim.key(key::Enter);
    sim.typeAhead(key::Esc);
    EXPECT_FALSE(keyboard.keyWaiting());
    sim.wait.waitForInput();
    // mouseMove takes row and column, the device holds pixels: column 4 gives x = 32 and row 3
    // gives y = 24.
    EXPECT_EQ(sim.mouse.x, 32);
    EXPECT_EQ(sim.mouse.y, 24);
    EXPECT_FALSE(keyboard.keyWaiting());  // typed while the program waits
    sim.wait.waitForInput();
    ASSERT_TRUE(keyboard.keyWaiting());
    const auto before = sim.clock.elapsed();
    sim.wait.waitForInput();  // a key waits untaken: only the clock moves
    EXPECT_EQ(sim.clock.elapsed(), before + 1);
    EXPECT_EQ(keyboard.takeKey(), key::Enter);
    ASSERT_TRUE(keyboard.keyWaiting());  // typed ahead: there at once
    EXPECT_EQ(keyboard.takeKey(), key::Esc);
    EXPECT_TRUE(sim.scriptEmpty());
    EXPECT_THROW(sim.wait.waitForInput(), EndOfScript);
}

// Move, press and release are separate steps, so there is a moment between two waits when a poll
// finds the button down. In the button mask the right button is 2, but its press counter has index
// 1, and reading that counter clears it.
TEST(SimBackend, ClickIsThreeStepsSoThePressIsSeen) {
    SimApp t;
    t.click(5, 6, SimButton::right);
    EXPECT_EQ(t.sim().script.steps.size(), 3u);
    t.sim().wait.waitForInput();
    t.sim().wait.waitForInput();
    EXPECT_EQ(t.sim().mouse.position().buttons, 2);
    t.sim().wait.waitForInput();
    EXPECT_EQ(t.sim().mouse.position().buttons, 0);
    EXPECT_EQ(t.sim().mouse.pressCount(1), 1);
    EXPECT_EQ(t.sim().mouse.pressCount(1), 0);
}

TEST(SimBackend, TypedTextBecomesUsKeys) {
    SimApp t;
    t.type("aZ1 \r");
    std::vector<KeyCode> got;
    for (const ScriptStep& step : t.sim().script.steps) {
        got.push_back(step.key);
    }
    // A key code has the scan code in the high byte and the character in the low one, so a is
    // 0x1E61. Ctrl changes the character byte, to 0x01 for a, and Alt leaves it 0.
    EXPECT_EQ(got, (std::vector<KeyCode>{0x1E61, 0x2C5A, 0x0231, 0x3920, key::Enter}));
    EXPECT_EQ(key::alt('v'), key::make(key::scanAltV, 0));
    EXPECT_EQ(key::ctrl('a'), 0x1E01);
}

// waitButtonsUp looks at the buttons and takes no keys, so the Esc stays at the front of the
// script and a release could not arrive either. The run has to give up and set stalled.
TEST(SimBackend, AWaitThatNeverTakesTheKeyEndsTheRun) {
    SimApp t;
    t.app().mouse.resetMouse();
    t.sim().mousePress(SimButton::left);
    t.sim().key(key::Esc);
    t.sim().wait.waitForInput();  // held, and never released
    EXPECT_TRUE(t.run([&] { t.app().mouse.waitButtonsUp(); }));
    EXPECT_TRUE(t.sim().wait.stalled);
}

// Adding hundredths must carry through every field up to the year, weekday included. February 28
// leads to the 29th in 2024 but to March 1 in 2023, and 23:59:59.50 plus 60 ends at 00:00:00.10.
TEST(SimBackend, ClockCarriesIntoTheDate) {
    struct Case {
        SystemDateTime start;
        unsigned hundredths;
        SystemDateTime end;
    };
    const Case cases[] = {
        {{2024, 2, 28, 3, 23, 59, 59, 99}, 1, {2024, 2, 29, 4, 0, 0, 0, 0}},
        {{2023, 2, 28, 2, 23, 59, 59, 99}, 1, {2023, 3, 1, 3, 0, 0, 0, 0}},
        {{1999, 12, 31, 5, 23, 59, 59, 50}, 60, {2000, 1, 1, 6, 0, 0, 0, 10}},
        {{2024, 3, 15, 5, 10, 59, 59, 95}, 10, {2024, 3, 15, 5, 11, 0, 0, 5}},
    };
    for (const Case& c : cases) {
        SimClock clock;
        clock.set(c.start);
        clock.sleepHundredths(c.hundredths);
        const SystemDateTime n = clock.now();
        EXPECT_EQ((std::array<int, 8>{n.year, n.month, n.day, n.weekday, n.hour, n.minute, n.second,
                                      n.hundredths}),
                  (std::array<int, 8>{c.end.year, c.end.month, c.end.day, c.end.weekday, c.end.hour,
                                      c.end.minute, c.end.second, c.end.hundredths}));
    }
}

TEST(SimBackend, EnvironmentBlockAndVersion) {
    SimApp t;
    t.sim().system.setVariable("MIRVDATA", "C:\\DATA");
    t.sim().system.setVariable("PATH", "C:\\");
    // Setting a name again replaces its value and keeps its place, so it still comes before PATH.
    t.sim().system.setVariable("MIRVDATA", "D:\\");
    // Every entry ends in NUL and one more NUL closes the block: 13 + 9 + 1 = 23 bytes. The length
    // is passed explicitly, because the string would otherwise stop at the first NUL.
    EXPECT_EQ(t.sim().platform().system.environmentBlock(),
              std::string("MIRVDATA=D:\\\0PATH=C:\\\0\0", 23));
    t.sim().system.major = 3;
    t.sim().system.minor = 30;
    EXPECT_EQ(t.sim().platform().system.dosMinor(), 30);
}

TEST(SimBackend, FixtureFilesAndPorts) {
    test::SimAppOptions options;
    options.extraDrives = {'D'};
    SimApp t(options);
    t.writeFile("SUB/A.TXT", "abc");
    EXPECT_EQ(t.readFile("SUB/A.TXT"), "abc");
    EXPECT_TRUE(std::filesystem::is_directory(t.drivePath('D')));
    FileHandle h = kNoHandle;
    // The fixture wrote this file with a forward slash; the program's file calls reach it with a
    // backslash.
    ASSERT_TRUE(t.files().open("SUB\\A.TXT", OpenMode::read, h));
    EXPECT_TRUE(t.files().close(h));
    // LPT1 opens like a file, but what is written there is collected as port output, found here
    // under the lower-case name.
    ASSERT_TRUE(t.files().open("LPT1", OpenMode::write, h));
    std::size_t written = 0;
    ASSERT_TRUE(t.files().write(h, "hi", 2, written));
    EXPECT_TRUE(t.files().close(h));
    EXPECT_EQ(t.portOutput("lpt1"), "hi");
    const auto root = t.root();
    {
        // Both applications are alive at the same time, so their directories have to differ, or
        // one test could disturb the files of another.
        SimApp other;
        EXPECT_NE(other.root(), root);
    }
}

}  // namespace
}  // namespace qv
