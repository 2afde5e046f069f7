/*
 * Drives the default settings panel in a simulated program and reads the result from the screen
 * cells and the settings record. Keys and clicks are queued first, then the command runs and uses
 * them up. A run that ends with the panel still waiting gives true, so its screen can be examined;
 * a run that closes the panel gives false, and what lay beneath can be compared. The last tests go
 * through the main loop and the Set menu to check how the panel and its menu close together.
 */
#include "setup/default_settings.h"

#include <gtest/gtest.h>

#include "setup_fixture.h"

namespace qv::test {
namespace {

// Where the output target's value is shown; the text is padded to seven columns so that a shorter
// name overwrites a longer one.
constexpr int kTargetRow = 13, kTargetCol = 64;

// The panel over a built main screen after the keys; true when it is still open.
bool openPanel(SimApp& s, std::string_view keys) {
    // The main screen has to be drawn before the panel opens, since some tests also read the
    // status row on row 24, which lies outside the panel.
    s.run([&] { s.app().mainLoop.rebuild(); });
    s.type(keys);
    return s.run([&] { s.app().commands.run(Command::defaultSettings); });
}

TEST(DefaultSettings, PanelTextAndHotLetters) {
    SimApp s;
    ASSERT_TRUE(openPanel(s, ""));
    const SettingsRecord& st = s.app().settings;
    const std::uint8_t mc = s.app().menuBar.menuColour;
    EXPECT_EQ(s.row(7).substr(3, 36), "DEFAULT SETTINGS  ::: [Esc] to leave");
    EXPECT_EQ(s.cell(7, 1).ch, 0xC9);
    EXPECT_EQ(s.cell(7, 1).attr, st.highlite());
    EXPECT_EQ(s.cell(18, 72).ch, 0xBC);
    // Screen cells of the letters that act as keys. The letter need not start its label: in
    // "single sheet Feed", which begins at column 3, the F is 13 characters in and so at column
    // 16.
    const struct {
        int row, col;
        char letter;
    } hot[] = {{9, 3, 'B'},   {9, 54, 'P'},  {11, 3, 'E'},  {11, 54, 'H'}, {13, 3, 'C'},
               {13, 32, 'U'}, {13, 54, 'T'}, {15, 11, 'S'}, {15, 32, 'O'}, {15, 54, 'N'},
               {17, 16, 'F'}, {17, 30, 'R'}, {17, 54, 'M'}};
    for (const auto& h : hot) {
        EXPECT_EQ(s.cell(h.row, h.col).ch, h.letter) << h.letter;
        EXPECT_EQ(s.cell(h.row, h.col).attr, st.highlite()) << h.letter;
    }
    EXPECT_EQ(s.row(17).substr(3, 17), "single sheet Feed");
    EXPECT_EQ(s.cell(17, 3).attr, mc);
    // The defaults' values.
    EXPECT_EQ(s.row(9).substr(20, 21), "IBM Box Graphics     ");
    EXPECT_EQ(s.row(9).substr(65, 3), "PM0");
    EXPECT_EQ(s.row(11).substr(64, 5), " OFF ");  // headerOff is 1
    EXPECT_EQ(s.row(kTargetRow).substr(kTargetCol, 7), "Lpt1   ");
    EXPECT_EQ(s.row(15).substr(35, 5), " OFF ");
    EXPECT_EQ(s.row(15).substr(67, 5), " OFF ");
    EXPECT_EQ(s.row(17).substr(20, 5), " OFF ");
    EXPECT_EQ(s.row(17).substr(45, 5), " OFF ");
    EXPECT_EQ(s.cell(17, 45).attr, mc);
    // Line-drawing characters of code page 437 that form a grid of two by two boxes, five cells
    // wide and five high.
    const char* box[] = {"\xDA\xC4\xC2\xC4\xBF", "\xB3 \xB3 \xB3", "\xC3\xC4\xC5\xC4\xB4",
                         "\xB3 \xB3 \xB3", "\xC0\xC4\xC1\xC4\xD9"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(s.row(9 + r).substr(44, 5), box[r]) << r;
    }
    // The row under the grid shows a sample only with user defined graphics, so here it stays
    // blank.
    EXPECT_EQ(s.row(15).substr(44, 5), "     ");
}

TEST(DefaultSettings, PmodeCyclesThroughFourValues) {
    for (int presses = 1; presses <= 4; ++presses) {
        // A new program for each count starts again from mode 0, so the fourth press has to wrap:
        // 4 % 4 gives PM0.
        SimApp s;
        ASSERT_TRUE(openPanel(s, std::string(static_cast<std::size_t>(presses), 'p')));
        const char digit = static_cast<char>('0' + presses % 4);
        EXPECT_EQ(s.app().settings.pmode(), presses % 4);
        EXPECT_EQ(s.row(9).substr(65, 3), std::string("PM") + digit);
        EXPECT_EQ(s.cell(24, 12).ch, digit);  // the status row follows
    }
}

TEST(DefaultSettings, TargetCyclesAndLongNamesShowAsSpec) {
    const struct {
        const char* keys;
        const char* shown;
        int target;
    } cases[] = {{"t", "Lpt2   ", 1}, {"tt", "prn    ", 2}, {"ttt", "Lpt1   ", 0}};
    for (const auto& c : cases) {
        SimApp s;
        ASSERT_TRUE(openPanel(s, c.keys));
        EXPECT_EQ(s.app().settings.outputTarget(), c.target) << c.keys;
        EXPECT_EQ(s.row(kTargetRow).substr(kTargetCol, 7), c.shown) << c.keys;
    }
    for (const char* name : {"LPTNAMES", "SEVENCH"}) {
        SimApp s;
        SettingsRecord& st = s.app().settings;
        const std::string n = name;
        std::copy(n.begin(), n.end(), st.deviceName().begin());
        // The length is stored apart from the characters, so both must be set. Starting from
        // target 1, a single T reaches the named device.
        st.setDeviceNameLength(static_cast<std::uint8_t>(n.size()));
        st.setOutputTarget(1);
        ASSERT_TRUE(openPanel(s, "t"));
        // Seven columns are free for the name: SEVENCH just fits and is shown, while LPTNAMES with
        // eight characters is replaced by Spec.
        EXPECT_EQ(s.row(kTargetRow).substr(kTargetCol, 7), n.size() > 7 ? "Spec   " : n);
    }
}

TEST(DefaultSettings, NewCopyDateAsksForConfirmation) {
    SimApp asking;
    ASSERT_TRUE(openPanel(asking, "n"));
    const std::uint8_t cursorAttr = asking.app().settings.cursor();
    EXPECT_EQ(asking.row(21).substr(22, 43), "CAUTION: unconventional setup. Press a key.");
    EXPECT_EQ(asking.cell(21, 22).attr, cursorAttr);
    EXPECT_EQ(asking.cell(20, 20).ch, 0xC9);
    EXPECT_EQ(asking.cell(20, 20).attr, cursorAttr);
    // The new value is already stored and shown while the caution still waits for its key.
    EXPECT_EQ(asking.row(15).substr(67, 5), " ON  ");
    const struct {
        const char* keys;
        const char* shown;
        // The key after the first N answers the caution: N in either case takes the change back,
        // another key such as x keeps it. In "nxn" the last N is a fresh toggle, and switching off
        // raises no caution.
        int value;
    } cases[] = {{"nN", " OFF ", 0}, {"nn", " OFF ", 0}, {"nx", " ON  ", 1}, {"nxn", " OFF ", 0}};
    for (const auto& c : cases) {
        SimApp s;
        ASSERT_TRUE(openPanel(s, c.keys));
        EXPECT_EQ(s.app().settings.newCopyDate(), c.value) << c.keys;
        EXPECT_EQ(s.row(15).substr(67, 5), c.shown) << c.keys;
        EXPECT_NE(s.row(21).substr(22, 8), "CAUTION:") << c.keys;
    }
    SimApp right;
    right.app().mouse.resetMouse();
    right.key(key::ofChar('n'));
    // The right button answers the caution as N does, so the value returns to 0 and the panel
    // stays open.
    right.click(12, 40, SimButton::right);
    ASSERT_TRUE(openPanel(right, ""));
    EXPECT_EQ(right.app().settings.newCopyDate(), 0);
    EXPECT_EQ(right.row(15).substr(67, 5), " OFF ");
}

TEST(DefaultSettings, TogglesFlipTheirFields) {
    SimApp s;
    ASSERT_TRUE(openPanel(s, "rofh"));
    const SettingsRecord& st = s.app().settings;
    // This field and headerOff hold the negative, so they go from 1 to 0 to show ON. The retrace
    // and single sheet fields go from 0 to 1 for the same word.
    EXPECT_EQ(st.redirectCodesOff(), 0);
    EXPECT_EQ(s.row(17).substr(45, 5), " ON  ");
    EXPECT_EQ(st.retraceWait(), 1);
    EXPECT_EQ(s.row(15).substr(35, 5), " ON  ");
    EXPECT_EQ(st.singleSheet(), 1);
    EXPECT_EQ(s.row(17).substr(20, 5), " ON  ");
    EXPECT_EQ(st.headerOff(), 0);
    EXPECT_EQ(s.row(11).substr(64, 5), " ON  ");
    EXPECT_EQ(s.row(24).substr(22, 5), " ON  ");  // the status row's header field
}

TEST(DefaultSettings, BoxGraphicsSampleFollowsTheTranslation) {
    SimApp s;
    // Set before the panel opens, so the first drawing has to pick the user defined sample; the
    // second half then presses B and checks that the sample is redrawn.
    s.app().settings.setBoxTranslation(1);
    ASSERT_TRUE(openPanel(s, ""));
    const char* user[] = {"+-+-+", "| | |", "+-+-+", "| | |", "+-+-+"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(s.row(9 + r).substr(44, 5), user[r]) << r;
    }
    EXPECT_EQ(s.row(15).substr(44, 5), "#####");
    EXPECT_EQ(s.row(9).substr(20, 21), "User Defined Graphics");
    SimApp back;
    back.app().settings.setBoxTranslation(1);
    ASSERT_TRUE(openPanel(back, "b"));
    EXPECT_EQ(back.app().settings.boxTranslation(), 0);
    EXPECT_EQ(back.row(9).substr(44, 5), "\xDA\xC4\xC2\xC4\xBF");
    EXPECT_EQ(back.row(15).substr(44, 5), "     ");
    EXPECT_EQ(back.row(9).substr(20, 21), "IBM Box Graphics     ");
    // The status row pads the same text to 25 columns, the panel to 21.
    EXPECT_EQ(back.row(24).substr(43, 25), "IBM Box Graphics         ");
}

TEST(DefaultSettings, ClicksActOnlyOnHotLettersAndEsc) {
    SimApp s;
    s.app().mouse.resetMouse();
    s.click(9, 4);    // beside B
    s.click(13, 31);  // beside U
    s.click(8, 3);    // above B
    ASSERT_TRUE(openPanel(s, ""));
    EXPECT_EQ(s.app().settings.boxTranslation(), 0);
    // The run stopped with the panel open, so its window stays on the stack and the second panel
    // below opens on top of it.
    EXPECT_EQ(s.app().screen.windowStack().depth(), 1u);
    s.click(9, 3);
    s.click(17, 30);
    // The [Esc] text covers columns 25 to 29 of the title row, so column 27 is in its middle.
    s.click(7, 27);  // [Esc]
    s.sim().mouseMove(12, 40);
    EXPECT_FALSE(s.run([&] { s.app().commands.run(Command::defaultSettings); }));
    EXPECT_EQ(s.app().settings.boxTranslation(), 1);
    EXPECT_EQ(s.app().settings.redirectCodesOff(), 0);
    EXPECT_EQ(s.app().screen.windowStack().depth(), 1u);  // only the first panel
}

TEST(DefaultSettings, PointerComesBackWhereItWasLeft) {
    SimApp first;
    first.app().mouse.resetMouse();
    ASSERT_TRUE(openPanel(first, ""));
    // Mouse positions are in pixels, eight to a cell, so column 40 is x 320 and row 12 is y 96.
    // With no earlier visit the pointer starts there, and its area is the panel's frame.
    EXPECT_EQ(first.sim().mouse.x, 40 * 8);
    EXPECT_EQ(first.sim().mouse.y, 12 * 8);
    const MouseArea& a = first.app().mouse.area;
    EXPECT_EQ(a.x1, 1 * 8);
    EXPECT_EQ(a.y1, 7 * 8);
    EXPECT_EQ(a.x2, 72 * 8);
    EXPECT_EQ(a.y2, 18 * 8);

    // Under the panel: the list's area, or the Set menu's rows 6 to 8, which
    // would move the pointer to row 8 as the area comes back.
    for (const MouseArea& under : {kListMouseArea, MouseArea{50 * 8, 70 * 8, 6 * 8, 8 * 8}}) {
        SimApp s;
        s.app().mouse.resetMouse();
        s.run([&] { s.app().mainLoop.rebuild(); });
        s.app().mouse.confineTo(under);
        // Row 16 is inside the panel but below the menu's area. The position has to be noted
        // before that area returns, or the next visit would find y 64 instead of 128.
        s.sim().mouseMove(16, 60);
        s.key(key::Esc);
        EXPECT_FALSE(s.run([&] { s.app().commands.run(Command::defaultSettings); }));
        EXPECT_EQ(s.app().mouse.area.x1, under.x1);  // the area under it again
        EXPECT_EQ(s.app().mouse.area.y2, under.y2);
        // Moves the pointer away, so that finding it at the old place proves the panel put it
        // back.
        s.app().mouse.mouseMoveTo(under.x1, under.y1);
        EXPECT_TRUE(s.run([&] { s.app().commands.run(Command::defaultSettings); }));
        EXPECT_EQ(s.sim().mouse.x, 60 * 8) << under.y1;
        EXPECT_EQ(s.sim().mouse.y, 16 * 8) << under.y1;
    }
}

// Every screen opened from the panel gives back what was under it, and so does
// the panel itself.
TEST(DefaultSettings, LeavesTheScreenAsItWas) {
    SimApp s;
    s.writeFile("A.TXT", "a");
    s.run([&] { s.app().mainLoop.rebuild(); });
    const CellBuffer before = s.sim().video.buffer().cells;
    // Each key but the last opens a screen that the Esc after it closes; the final Esc leaves the
    // panel.
    s.keys({key::ofChar('s'), key::Esc, key::ofChar('e'), key::Esc, key::ofChar('u'), key::Esc,
            key::alt('s'), key::Esc, key::ofChar('c'), key::Esc, key::Esc});
    EXPECT_FALSE(s.run([&] { s.app().commands.run(Command::defaultSettings); }));
    EXPECT_TRUE(s.sim().video.buffer().cells == before);
    EXPECT_TRUE(s.app().screen.windowStack().empty());
}

TEST(DefaultSettings, MarginsAndDeviceNameOpenTheirScreens) {
    SimApp s;
    CommandRecorder margins(s.app(), {Command::formatOptions});
    ASSERT_TRUE(openPanel(s, "m"));
    EXPECT_EQ(margins.seen, std::vector<Command>{Command::formatOptions});
    SimApp name;
    // Alt-S opens the device name prompt, while plain S belongs to the hot letter on row 15.
    name.key(key::alt('s'));
    ASSERT_TRUE(openPanel(name, ""));
    EXPECT_EQ(name.row(13).substr(21, 29), "Input the output device here.");
}

class SettingsMenuTest : public ListTest {};

TEST_F(SettingsMenuTest, ColorScreenClosesTheMenuAndRebuilds) {
    // The first S opens the Set menu and the second its settings item, so one Esc leaves the menu
    // as the only window.
    press("ss");
    press({key::Esc});
    EXPECT_TRUE(runLoop());
    EXPECT_EQ(t.row(6).substr(55, 11), "[S]ettings ");  // the menu stays after the panel
    EXPECT_EQ(app().screen.windowStack().depth(), 1u);
    SimApp colour;
    // After a visit to the colour screen, the Esc that leaves the panel takes the menu with it, so
    // the stack is empty and the bar is drawn anew.
    press(colour, "ssc");
    press(colour, {key::Esc, key::Esc});
    colour.run([&] { colour.app().mainLoop.run(); });
    EXPECT_TRUE(colour.app().screen.windowStack().empty());
    EXPECT_EQ(colour.row(3).substr(55, 6), " Set  ");
}

TEST_F(SettingsMenuTest, BackFromThePanelWithTheFirstItemSelected) {
    // Down moves the selection off the first item before S picks that item by its letter. On
    // return the highlight must be on the item that ran, not where Down had left it.
    press({key::ofChar('s'), key::Down, key::ofChar('s'), key::Esc});
    EXPECT_TRUE(runLoop());
    EXPECT_EQ(t.cell(6, 51).attr, app().settings.highlite());
    EXPECT_EQ(t.cell(8, 51).attr, app().menuBar.menuColour);
    EXPECT_EQ(app().pullDownMenu.selected, 0);
}

}  // namespace
}  // namespace qv::test
