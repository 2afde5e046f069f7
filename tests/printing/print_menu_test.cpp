/*
 * Drives the Print menu with scripted keys and mouse clicks, then checks screen cells, settings
 * and the number of open windows. Input is queued first and the main loop runs afterwards, so the
 * checks see the screen as it stood when the script was used up. Where a test loops over cases,
 * each pass builds its own SimApp, so no setting or window carries over from the pass before.
 */
#include "printing/print_menu.h"

#include <gtest/gtest.h>

#include "filelist/list_fixture.h"

namespace qv::test {
namespace {

class PrintMenuTest : public ListTest {
protected:
    // Fills only the fixture's own t; a test that builds another SimApp has to write its own file
    // there.
    void SetUp() override { t.writeFile("A.TXT", "a\n"); }
    bool menuOpen() { return t.row(6).substr(25, 20) == "  [R]edirect to file"; }
    bool highlighted(int row) { return t.cell(row, 30).attr == app().settings.highlite(); }
};

// Enter on the preview item and Alt-P run the preview; afterwards the menu is
// as it was, highlight and Pmode included.
TEST_F(PrintMenuTest, PreviewKeepsTheMenusState) {
    app().settings.setPmode(2);
    press("p");
    // Items sit two rows apart and the highlight starts on row 8, so three Downs reach row 14, the
    // preview item.
    press({key::Down, key::Down, key::Down, key::Enter});
    EXPECT_TRUE(runLoop());
    EXPECT_EQ(t.row(18).substr(1, 24), std::string(23, ' ') + "0");  // the preview waits

    for (const bool byEnter : {true, false}) {
        SimApp m;
        m.writeFile("A.TXT", "a\n");
        m.app().settings.setPmode(2);
        press(m, "p");
        if (byEnter) {
            press(m, {key::Down, key::Down, key::Down, key::Enter});
        } else {
            press(m, {key::alt('p')});
        }
        // Ends the waiting preview, so the script runs out in the menu and the checks below read
        // the menu's screen.
        press(m, {key::Space});
        m.run([&] { m.app().mainLoop.run(); });
        EXPECT_EQ(m.app().settings.pmode(), 2) << byEnter;
        EXPECT_EQ(m.row(6).substr(25, 20), "  [R]edirect to file") << byEnter;
        // Enter had to move the highlight to row 14 first, while Alt-P runs the preview with the
        // highlight still on row 8.
        const int selectedRow = byEnter ? 14 : 8;
        EXPECT_EQ(m.cell(selectedRow, 30).attr, m.app().settings.highlite()) << byEnter;
        EXPECT_EQ(m.cell(12, 38).attr, m.app().settings.normal()) << byEnter;  // Pmode 2's cell
        EXPECT_EQ(m.app().screen.windowStack().depth(), 1u) << byEnter;
    }
}

// The menu's box covers the cursor's slot: the preview still names its file.
TEST_F(PrintMenuTest, PreviewFromTheMenuNamesTheFileUnderItsBox) {
    makeFiles(60);
    for (int i = 0; i < 40; ++i) {
        press({key::Down});
    }
    press("p");
    press({key::alt('p')});
    EXPECT_TRUE(runLoop());
    EXPECT_EQ(cursor(), (SlotPos{7, 27}));
    EXPECT_EQ(t.row(16).substr(1, 12), "F0039.TXT   ");
}

TEST_F(PrintMenuTest, MarginsByMAndF2ThenTheMenuAgain) {
    for (const KeyCode k : {key::ofChar('m'), key::F(2)}) {
        SimApp m;
        press(m, "p");
        press(m, {k});
        m.run([&] { m.app().mainLoop.run(); });
        EXPECT_EQ(m.row(12).substr(17, 9), "[M]argins");
        SimApp back;
        press(back, "p");
        // Same keys plus Esc: the first run stops inside the margins box, this one back in the
        // menu.
        press(back, {k, key::Esc});
        back.run([&] { back.app().mainLoop.run(); });
        EXPECT_EQ(back.row(20).substr(25, 11), "  [M]argins");
        EXPECT_EQ(back.app().screen.windowStack().depth(), 1u);
    }
}

TEST_F(PrintMenuTest, ClickOnEveryItemRow) {
    struct Case {
        int row;
        // Empty means none of the five watched commands was seen, not that the click did nothing:
        // rows 10, 12 and 16 are checked by their effects below.
        std::vector<Command> commands;
        bool stays;  // the menu is still open afterwards
    };
    const Case cases[] = {
        {6, {Command::redirect}, false},
        {8, {Command::printTagged}, false},
        {10, {}, true},
        {12, {}, true},
        {14, {Command::preview}, true},
        {16, {}, true},
        {18, {Command::toggleBoxGraphics}, true},
        {20, {Command::formatOptions}, true},
        {22, {}, false},
    };
    for (const Case& c : cases) {
        SimApp m;
        m.writeFile("A.TXT", "a\n");
        CommandRecorder seen(m.app(), {Command::redirect, Command::printTagged, Command::preview,
                                       Command::toggleBoxGraphics, Command::formatOptions});
        m.app().mouse.resetMouse();
        // The first click opens the menu, as no key is pressed here; the second picks the item.
        m.click(3, 26);
        m.click(c.row, 30);
        m.run([&] { m.app().mainLoop.run(); });
        EXPECT_EQ(seen.seen, c.commands) << c.row;
        EXPECT_EQ(m.app().screen.windowStack().depth(), c.stays ? 1u : 0u) << c.row;
        if (c.row == 10) {
            EXPECT_EQ(m.app().settings.headerOff(), 0);
        }
        if (c.row == 12) {
            EXPECT_EQ(m.app().settings.pmode(), 1);
        }
        if (c.row == 16) {
            EXPECT_EQ(m.portOutput("lpt1"), "\f");
        }
    }
}

TEST_F(PrintMenuTest, BoxRowAndFilterOnTheFrame) {
    app().settings.setFilterControlChars(1);
    press("pb");
    EXPECT_TRUE(runLoop());
    EXPECT_EQ(t.row(18).substr(34, 25), "User Defined Box Graphics");
    // The trailing blank counts: "ON " is as wide as "OFF", so both states fill the same ten
    // columns.
    EXPECT_EQ(t.row(23).substr(53, 10), "Filter ON ");
    SimApp off;
    press(off, "p");
    // Five Downs from row 8 give 8 + 5 * 2 = 18, the row that the B key reaches directly above.
    press(off, {key::Down, key::Down, key::Down, key::Down, key::Down, key::Enter});
    off.run([&] { off.app().mainLoop.run(); });
    EXPECT_EQ(off.row(18).substr(34, 25), "User Defined Box Graphics");
    EXPECT_EQ(off.cell(18, 34).attr, off.app().settings.highlite());  // item 6 is highlighted
    EXPECT_EQ(off.row(23).substr(53, 10), "Filter OFF");
}

}  // namespace
}  // namespace qv::test
