#include "filelist/list_fixture.h"

namespace qv::test {
namespace {

class MainLoopTest : public ListTest {
protected:
    bool quitMenuOpen() { return t.row(5).substr(57, 17) == "  Quit Quenvaril?"; }
    bool viewMenuOpen() { return t.row(6).substr(17, 11) == "[V]iew file"; }
    bool fileMenuOpen() { return t.row(7).substr(31, 23) == "  [C]opy   tagged files"; }
    bool driveMenuOpen() { return t.row(5).substr(33, 21) == "Enter letter of Drive"; }
    bool dirMenuOpen() { return t.row(6).substr(48, 14) == "[D] change Dir"; }
    bool listShown() { return app().screen.windowStack().empty(); }
};

TEST_F(MainLoopTest, HandoverAlongTheBar) {
    press("v");
    press({key::Left});
    EXPECT_TRUE(runLoop());
    EXPECT_TRUE(quitMenuOpen());
    EXPECT_EQ(t.cell(4, 68).ch, 188);  // joined to the Quit cell
    EXPECT_EQ(t.cell(4, 79).ch, 186);
}

// Each box opens into its bar cell on row 4 (188 left, 200 right, 186 where
// the box's own edge lies on the border) and keeps the pointer on its item rows.
struct JoinCase {
    const char* key;
    int leftBorder, rightBorder;
    std::uint8_t leftChar, rightChar;
    int mouseLeft, mouseTop, mouseRight, mouseBottom;
};
TEST(MenuJoins, EveryMenuOpensIntoItsCell) {
    const JoinCase cases[] = {
        {"v", 15, 23, 186, 200, 15, 6, 32, 8},  {"p", 23, 31, 186, 200, 23, 5, 64, 22},
        {"f", 31, 38, 188, 200, 30, 7, 60, 13}, {"x", 38, 48, 188, 200, 32, 6, 55, 11},
        {"d", 48, 54, 188, 200, 45, 6, 70, 8},  {"s", 54, 61, 188, 200, 50, 6, 70, 8},
        {"h", 61, 68, 188, 200, 54, 6, 79, 14}, {"q", 68, 79, 188, 186, 56, 7, 79, 9},
    };
    for (const JoinCase& c : cases) {
        SimApp t;
        t.writeFile("A.TXT", "a");
        t.app().mouse.resetMouse();
        t.sim().mouseMove(0, 0);
        t.key(key::ofChar(static_cast<std::uint8_t>(c.key[0])));
        t.run([&] { t.app().mainLoop.run(); });
        EXPECT_EQ(t.cell(4, c.leftBorder).ch, c.leftChar) << c.key;
        EXPECT_EQ(t.cell(4, c.rightBorder).ch, c.rightChar) << c.key;
        for (int col = c.leftBorder + 1; col < c.rightBorder; ++col) {
            if (c.key[0] == 'p' && col >= 25) {
                break;  // the Print menu writes its target's name there
            }
            EXPECT_EQ(t.cell(4, col).ch, ' ') << c.key << " column " << col;
            EXPECT_EQ(t.cell(4, col).attr, t.app().settings.normal()) << c.key;
        }
        const MouseArea& a = t.app().mouse.area;
        EXPECT_EQ(a.x1, c.mouseLeft * 8) << c.key;
        EXPECT_EQ(a.x2, c.mouseRight * 8) << c.key;
        EXPECT_EQ(a.y1, c.mouseTop * 8) << c.key;
        EXPECT_EQ(a.y2, c.mouseBottom * 8) << c.key;
    }
}

TEST_F(MainLoopTest, QuitToViewAndFileToDriveAndBack) {
    press({key::Esc, key::Right});
    EXPECT_TRUE(runLoop());
    EXPECT_TRUE(viewMenuOpen());
    EXPECT_EQ(t.cell(4, 15).ch, 186);
    EXPECT_EQ(t.cell(4, 23).ch, 200);
    EXPECT_EQ(t.cell(6, 16).attr, app().settings.highlite());  // item 1 selected
}

TEST_F(MainLoopTest, FileRightOpensDriveAndLeftThereFileAgain) {
    press("f");
    press({key::Right});
    EXPECT_TRUE(runLoop());
    EXPECT_TRUE(driveMenuOpen());
    EXPECT_EQ(app().menuBar.menuChain, 5);
    SimApp second;
    press(second, "f");
    press(second, {key::Right, key::Left});
    second.run([&] { second.app().mainLoop.run(); });
    EXPECT_EQ(second.row(7).substr(31, 23), "  [C]opy   tagged files");
}

TEST_F(MainLoopTest, EscInEveryMenuReturnsToTheList) {
    for (const char* c : {"v", "p", "f", "x", "d", "s", "h", "q"}) {
        press(c);
        press({key::Esc});
    }
    press("d");  // the Dir menu on a file (empty list): the path prompt, then Esc
    press({key::Enter, key::Esc});
    EXPECT_TRUE(runLoop());
    EXPECT_TRUE(listShown());
    EXPECT_EQ(t.row(3).substr(16, 6), " View ");
}

TEST_F(MainLoopTest, QuitMenuAnswers) {
    press("q");
    EXPECT_TRUE(runLoop());
    EXPECT_TRUE(quitMenuOpen());
    EXPECT_EQ(t.cell(7, 60).attr, app().settings.highlite());
    SimApp byY;
    press(byY, "qy");
    EXPECT_FALSE(byY.run([&] { byY.app().mainLoop.run(); }));
    SimApp byEnterOnNo;
    press(byEnterOnNo, "q");
    press(byEnterOnNo, {key::Down, key::Enter});
    EXPECT_TRUE(byEnterOnNo.run([&] { byEnterOnNo.app().mainLoop.run(); }));
    SimApp byEnter;
    press(byEnter, "q");
    press(byEnter, {key::Enter});
    EXPECT_FALSE(byEnter.run([&] { byEnter.app().mainLoop.run(); }));
}

TEST_F(MainLoopTest, ClicksOnTheBarCells) {
    app().mouse.resetMouse();
    t.click(3, 75);  // Quit cell
    EXPECT_TRUE(runLoop());
    EXPECT_TRUE(quitMenuOpen());
    SimApp d;
    d.app().mouse.resetMouse();
    d.click(3, 75);
    d.click(9, 60);  // the No row
    d.click(3, 40);  // X Drive cell
    EXPECT_TRUE(d.run([&] { d.app().mainLoop.run(); }));
    EXPECT_EQ(d.row(5).substr(33, 21), "Enter letter of Drive");
    SimApp m;
    m.app().mouse.resetMouse();
    CommandRecorder margins(m.app(), {Command::formatOptions});
    m.click(3, 5);
    m.run([&] { m.app().mainLoop.run(); });
    EXPECT_EQ(margins.seen, std::vector<Command>{Command::formatOptions});
}

// The Print menu's switch row still hands over through the frame columns, and
// a click between them toggles a switch without closing the menu.
TEST_F(MainLoopTest, PrintMenuSwitchRowAndFrameColumns) {
    app().mouse.resetMouse();
    t.click(3, 26);  // Print
    t.click(5, 37);  // Nlq
    t.click(5, 23);  // left frame: the View menu
    EXPECT_TRUE(runLoop());
    EXPECT_EQ(app().settings.nlqOn(), 1);
    EXPECT_TRUE(viewMenuOpen());
    SimApp right;
    right.app().mouse.resetMouse();
    right.click(3, 26);
    right.click(5, 64);  // right frame: the File menu
    right.run([&] { right.app().mainLoop.run(); });
    EXPECT_EQ(right.row(7).substr(31, 23), "  [C]opy   tagged files");
}

TEST_F(MainLoopTest, ClickOnYesRowQuits) {
    app().mouse.resetMouse();
    t.click(3, 70);
    t.click(7, 62);
    EXPECT_FALSE(runLoop());
}

TEST_F(MainLoopTest, EnterOnAFileOpensViewAndOnADirectoryTheDirMenu) {
    t.makeDirectory("SUB");
    t.writeFile("A.TXT", "a");
    press({key::Enter});
    EXPECT_TRUE(runLoop());
    EXPECT_TRUE(dirMenuOpen());
    SimApp second;
    second.makeDirectory("SUB");
    press(second, {key::Enter, key::Enter});  // the Dir menu, then into SUB
    EXPECT_TRUE(second.run([&] { second.app().mainLoop.run(); }));
    std::string dir;
    ASSERT_TRUE(second.app().platform.files.currentDirectory(0, dir));
    EXPECT_EQ(dir, "SUB");
    EXPECT_EQ(second.row(5).substr(1, 11), ".  ROOT    ");
}

TEST_F(MainLoopTest, DotDotAndDotFromTheDirMenu) {
    t.makeDirectory("A");
    t.makeDirectory("A/B");
    t.makeDirectory("A/B/CCCCCCCC.DDD");
    ASSERT_TRUE(app().platform.files.changeDirectory("\\A\\B\\CCCCCCCC.DDD"));
    // Row 6 holds "..", the first slot "." under the root label.
    press({key::Down, key::Enter, key::Enter});
    EXPECT_TRUE(runLoop());
    std::string dir;
    ASSERT_TRUE(app().platform.files.currentDirectory(0, dir));
    EXPECT_EQ(dir, "A\\B");
    press({key::Enter, key::Enter});
    EXPECT_TRUE(runLoop());
    ASSERT_TRUE(app().platform.files.currentDirectory(0, dir));
    EXPECT_EQ(dir, "");
}

TEST_F(MainLoopTest, ViewCommandRunsTheViewerAndSuppressesTheSortWindow) {
    t.writeFile("A.TXT", "a");
    CommandRecorder viewer(app(), {Command::viewFile});
    press({key::Enter});
    press("v");
    EXPECT_TRUE(runLoop());
    EXPECT_EQ(viewer.seen, std::vector<Command>{Command::viewFile});
    EXPECT_TRUE(app().fileList.sortStateQuiet());
}

TEST_F(MainLoopTest, RedirectOnADirectoryShowsNotValid) {
    t.makeDirectory("SUB");
    press("r");
    EXPECT_TRUE(runLoop());
    EXPECT_GE(errorBeeps(), 1u);
    EXPECT_TRUE(listShown());
}

// The list's tagged files are the redirect's inputs: typing one of them as the
// target leaves it as it was.
TEST_F(MainLoopTest, RedirectOntoATaggedFileLeavesIt) {
    t.writeFile("A.TXT", "first\n");
    t.writeFile("B.TXT", "second\n");
    press({key::Space, key::Down, key::Space});
    press("r");
    press("a.txt");
    press({key::Enter});
    press("y");
    EXPECT_TRUE(runLoop());
    EXPECT_EQ(t.readFile("A.TXT"), "first\n");
    EXPECT_EQ(errorBeeps(), 1u);
    EXPECT_EQ(app().listPage.markAt(SlotPos{5, 1}), SlotMark::tagged);
}

TEST_F(MainLoopTest, CtrlXCyclesTheSortAndRereads) {
    t.writeFile("B.TXT", "b");
    t.writeFile("A.DOC", "a");
    press({key::ctrl('x')});
    EXPECT_TRUE(runLoop());
    EXPECT_EQ(app().settings.sortMode(), 1);
    EXPECT_EQ(tableNames(), (std::vector<std::string>{"A.DOC", "B.TXT"}));
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A key, click or menu item that names a command always reaches a handler.
// The main loop puts the pointer back where it took it at the last rebuild.
// The rebuild after a delete from the list takes no new place, so the pointer
// goes back to where it was before the delete; another reread takes it where
// the user left it.
TEST(MainLoopPointer, AfterADeleteFromTheListAndAfterAnotherReread) {
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        const char* firstSlot;  // after the rebuild
        int row, col;
    };
    using key::ofChar;
    const Case cases[] = {
        {"tagged delete", {key::Space, ofChar('f'), ofChar('d'), ofChar('y')}, "B.TXT", 12, 40},
        {"Ctrl-R", {key::Space, key::ctrl('r')}, "A.TXT", 20, 60},
    };
    for (const Case& c : cases) {
        SimApp t;
        t.writeFile("A.TXT", "a");
        t.writeFile("B.TXT", "b");
        t.app().mouse.resetMouse();
        t.sim().mouseMove(12, 40);  // as the list is first built
        for (KeyCode k : c.keys) {
            t.sim().mouseMove(20, 60);
            t.key(k);
        }
        ASSERT_TRUE(t.run([&] { t.app().mainLoop.run(); })) << c.what;
        EXPECT_EQ(t.app().listPage.slotNameAt(SlotPos{kFirstSlotRow, kFirstSlotCol}), c.firstSlot)
            << c.what;
        EXPECT_EQ(t.sim().mouse.y / 8, c.row) << c.what;
        EXPECT_EQ(t.sim().mouse.x / 8, c.col) << c.what;
    }
}

TEST(CommandTable, EveryCommandIsBound) {
    SimApp t;
    for (int c = 1; c < kCommandCount; ++c) {
        EXPECT_TRUE(t.app().commands.bound(static_cast<Command>(c))) << c;
    }
}

// The list runs a hot key's screen and goes back to the main loop with what
// that screen asked for; a re-read it asked for comes before a menu command.
TEST(CommandTable, RefreshFromAHotKeyReachesTheMainLoop) {
    SimApp t;
    t.writeFile("A.TXT", "a");
    App& app = t.app();
    CommandRecorder screens(app, {Command::infoScreen, Command::altKeyList}, Refresh::reread);
    CommandRecorder menus(app, {Command::viewMenu});
    t.run([&] { app.mainLoop.rebuild(); });
    Refresh r = Refresh::none;
    t.key(key::F(9));
    EXPECT_FALSE(t.run([&] { r = app.listKeys.run(); }));
    EXPECT_EQ(r, Refresh::reread);
    t.key(key::alt('a'));  // stays in the list
    t.type("v");
    EXPECT_FALSE(t.run([&] { r = app.listKeys.run(); }));
    EXPECT_EQ(r, Refresh::reread);
    EXPECT_TRUE(menus.seen.empty());
    EXPECT_EQ(screens.seen, (std::vector<Command>{Command::infoScreen, Command::altKeyList}));
}

// "Copies:" blanks the title row from its corner; once the cursor rests on an
// untagged slot after the run, the corner and the title are back.
TEST(TitleRow, CornerAndTitleBackAfterARun) {
    struct Case {
        const char* name;
        const char* lpt1;  // empty: the usual file
        std::vector<KeyCode> keys;
    };
    using namespace key;
    const Case cases[] = {
        {"printed", "", {Space, Down, Space, Up, ofChar('p'), ofChar('p')}},
        {"printer not ready",
         "/dev/full",
         {Space, Down, Space, Up, ofChar('p'), ofChar('p'), Space}},
        {"copies shown, cursor moved on", "", {Space, Down}},
    };
    for (const Case& c : cases) {
        SimApp t(SimAppOptions{.makeFiles = [&](PosixConfig config) {
            if (*c.lpt1 != '\0') {
                config.lpt1 = c.lpt1;
            }
            return std::make_unique<PosixDosFiles>(config);
        }});
        t.writeFile("A.TXT", std::string(5000, 'a'));
        t.writeFile("B.TXT", "b\n");
        t.writeFile("C.TXT", "c\n");
        for (KeyCode k : c.keys) {
            t.sim().mouseMove(0, 0);
            t.key(k);
        }
        t.sim().mouseMove(0, 0);
        EXPECT_TRUE(t.run([&] { t.app().mainLoop.run(); })) << c.name;
        const SettingsRecord& s = t.app().settings;
        EXPECT_EQ(t.cell(0, 0), (Cell{kFrameTopLeft, s.normal()})) << c.name;
        EXPECT_EQ(t.row(0).substr(1, 16), " QUENVARIL V6.3 ") << c.name;
        EXPECT_EQ(t.cell(0, 1).attr, s.mark()) << c.name;
    }
}

}  // namespace
}  // namespace qv::test
