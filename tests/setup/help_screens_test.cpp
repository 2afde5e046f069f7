/*
 * Checks the help screen, the key lists and the Help menu that leads to them. Some tests run a
 * command directly to see its text, colours and the refresh it asks for; others send keys through
 * the main loop to see which windows remain. The two belong together: a screen that asks for
 * closeMenu takes the menu down with it, and one that does not returns to it.
 */
#include "setup/help_screens.h"

#include <gtest/gtest.h>

#include "setup_fixture.h"

namespace qv::test {
namespace {

class HelpScreenTest : public SetupTest {
protected:
    // Each check reads a piece of text found only on its own screen, at fixed cells, to tell which
    // of the two is showing.
    bool helpScreenShown() { return at(1, 2, 20) == "Use the cursor keys "; }
    bool helpMenuShown() { return at(6, 60, 13) == "[H]elp screen"; }
};

TEST_F(HelpScreenTest, LegendColoursAndFunctionKeys) {
    EXPECT_TRUE(runCommand(Command::helpScreen));
    const std::uint8_t n = settings().normal(), hl = settings().highlite();
    EXPECT_EQ(t.cell(0, 0).ch, 0xC9);
    EXPECT_EQ(at(2, 2, 44), "[Home] = top-left       [End] = bottom-right");
    // The double line characters are the shaft and \x10 the head of an arrow in code page 437, so
    // shorter key names get longer shafts.
    EXPECT_EQ(at(5, 2, 20), "[ H]\xCD\xCD\xCD\xCD\xCD\x10 Help menu");
    EXPECT_EQ(at(7, 2, 36), "[Ctrl-A]\xCD\x10 Shows Ctrl-keys functions");
    EXPECT_EQ(at(10, 2, 37), "[Page Dn]\x10 Display more Files if any.");
    EXPECT_EQ(at(11, 2, 41), "[ 0]\xCD\xCD\xCD\xCD\xCD\x10 Put you in Print\xFAMode0  normal");
    EXPECT_EQ(at(23, 2, 16), "[Esc]\xCD\xCD\xCD\xCD\x10 Quit.");
    EXPECT_EQ(attrAt(23, 2), n);
    EXPECT_EQ(at(1, 60, 4), "    ");
    EXPECT_EQ(attrAt(12, 62), hl);
    EXPECT_EQ(at(1, 65, 13), "TODAY FILES  ");
    EXPECT_EQ(attrAt(2, 65), settings().today());
    EXPECT_EQ(attrAt(5, 65), hl);
    EXPECT_EQ(at(7, 65, 13), "Tagged files ");
    EXPECT_EQ(attrAt(8, 70), settings().mark());
    const char* keys[] = {"F1", "F2", "F4", "F5", "F8", "F9", "F10"};
    const char* meanings[] = {"Help",         "Select Margins", "Pick Printer", "Make Directory",
                              "Inspect File", "Info",           "Mouse Help"};
    for (int i = 0; i < 7; ++i) {
        // The keys stand on every second row, from F1 on row 11 to F10 on row 11 + 2 * 6 = 23.
        const int row = 11 + 2 * i;
        EXPECT_EQ(at(row, 61, std::string(keys[i]).size()), keys[i]);
        EXPECT_EQ(attrAt(row, 61), hl);
        EXPECT_EQ(at(row, 65, std::string(meanings[i]).size()), meanings[i]);
        EXPECT_EQ(attrAt(row, 65), n);
    }
}

TEST_F(HelpScreenTest, FunctionKeysRunTheirScreensAndStay) {
    // The recorder stands in for these three screens, so no keys are needed to close them. F4 does
    // open its list, and the Esc at the end closes that list, not the help screen.
    CommandRecorder others(
        app(), {Command::formatOptionsFromHelp, Command::makeDirectory, Command::infoScreen});
    t.keys({key::F(1), key::F(8), key::F(2), key::F(5), key::F(9), key::F(4), key::Esc});
    EXPECT_TRUE(runCommand(Command::helpScreen));
    EXPECT_EQ(others.seen, (std::vector<Command>{Command::formatOptionsFromHelp,
                                                 Command::makeDirectory, Command::infoScreen}));
    EXPECT_TRUE(helpScreenShown());  // the preset list closed with Esc, back here
    EXPECT_EQ(app().screen.windowStack().depth(), 1u);
}

TEST_F(HelpScreenTest, AnyOtherKeyLeavesAndRestores) {
    const CellBuffer before = cells();
    t.key(key::ofChar('x'));
    EXPECT_FALSE(runCommand(Command::helpScreen));
    EXPECT_TRUE(cells() == before);
    // Without closeMenu, a Help menu that opened the screen stays up after it.
    EXPECT_FALSE(has(refresh, Refresh::closeMenu));
}

TEST_F(HelpScreenTest, HelpMenuOpensTheScreensAndStays) {
    // The first F1 opens the Help menu, the second runs its help screen, and Esc drops back to the
    // menu. The second program closes the menu with Q and checks that its text is gone too.
    press({key::F(1), key::F(1), key::Esc});
    EXPECT_TRUE(runLoop());
    EXPECT_TRUE(helpMenuShown());
    SimApp q;
    press(q, {key::ofChar('h'), key::ofChar('q')});
    q.run([&] { q.app().mainLoop.run(); });
    EXPECT_TRUE(q.app().screen.windowStack().empty());
    EXPECT_NE(q.row(6).substr(60, 13), "[H]elp screen");
}

// F10 shows the mouse list and then goes straight back to the list: the Help
// menu closes as well.
TEST_F(HelpScreenTest, F10ShowsTheMouseKeysThenLeavesTheMenu) {
    press({key::ofChar('h'), key::Enter, key::F(10)});
    EXPECT_TRUE(runLoop());
    EXPECT_EQ(at(10, 14, 10), "MOUSE-KEYS");
    SimApp s;
    // The same keys as above plus one Esc, which closes the mouse list, the help screen and the
    // menu at once.
    press(s, {key::ofChar('h'), key::Enter, key::F(10), key::Esc});
    EXPECT_TRUE(s.run([&] { s.app().mainLoop.run(); }));
    EXPECT_TRUE(s.app().screen.windowStack().empty());
}

TEST_F(HelpScreenTest, MakingADirectoryListsItAfterTheMenu) {
    press({key::ofChar('h'), key::ofChar('h'), key::F(5)});
    t.type("NEWDIR");
    // Enter makes the directory, then one Esc leaves the help screen and one the menu. The list
    // below has to show the new name by then without a further key.
    press({key::Enter, key::Esc, key::Esc});
    EXPECT_TRUE(runLoop());
    EXPECT_TRUE(t.fileExists("NEWDIR"));
    EXPECT_TRUE(app().screen.windowStack().empty());
    EXPECT_EQ(slot(5, 1), "NEWDIR");
}

TEST_F(HelpScreenTest, KeyListsAndTheirTitles) {
    const struct {
        Command command;
        // Column of the frame's lower right corner; the mouse list reaches the last column of the
        // screen.
        int right;
        int row;
        const char* line;
    } cases[] = {
        {Command::altKeyList, 68, 18, "[Alt-M]    Toggle auto Tag advance  \x11"},
        {Command::altKeyList, 68, 22, "[Alt-N]    Toggle full Name on Information Display"},
        {Command::ctrlKeyList, 68, 16, "           characters < 32  Except Tabs Lf CR.   \x15"},
        {Command::mouseKeyList, 79, 20,
         "mouse and clicking the left button. Inside a menu the LEFT button"},
    };
    for (const auto& c : cases) {
        SimApp s;
        s.run([&] { s.app().mainLoop.rebuild(); });
        EXPECT_TRUE(s.run([&] { s.app().commands.run(c.command); }));
        const std::string line = c.line;
        EXPECT_EQ(s.row(c.row).substr(14, line.size()), line);
        EXPECT_EQ(s.cell(c.row, 14).attr, s.app().menuBar.menuColour);
        EXPECT_EQ(s.cell(10, 14).attr, s.app().settings.highlite());  // the title
        EXPECT_EQ(s.cell(23, c.right).ch, 0xBC);
        EXPECT_EQ(s.cell(10, 12).attr, s.app().settings.highlite());
    }
    SimApp mouse;
    EXPECT_TRUE(mouse.run([&] { mouse.app().commands.run(Command::mouseKeyList); }));
    EXPECT_EQ(mouse.row(10).substr(14, 27),
              "MOUSE-KEYS\xFF"
              "F10=This\xFFscreen\xFF");
}

TEST_F(HelpScreenTest, KeyListLeavesOnAKeyAndRestores) {
    const CellBuffer before = cells();
    t.key(key::Space);
    EXPECT_FALSE(runCommand(Command::ctrlKeyList));
    EXPECT_TRUE(cells() == before);
}

}  // namespace
}  // namespace qv::test
