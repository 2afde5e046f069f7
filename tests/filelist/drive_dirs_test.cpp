/*
 * Checks how directories and drives are changed, on a simulated machine with a temporary C: drive.
 * A test queues keys or clicks first and then calls one program method inside run, which feeds it
 * that input and ends when the input runs out or the method returns. The outcome is read from the
 * current directory, the drive number, the screen cells, the error beeps and the changeFailed
 * flag.
 */
#include "filelist/list_fixture.h"

namespace qv::test {
namespace {

class DirTest : public ListTest {
protected:
    // The path comes back without its leading backslash, so the root is the empty string. A failed
    // call is reported but does not stop the test.
    std::string currentDir() {
        std::string dir;
        EXPECT_TRUE(app().platform.files.currentDirectory(0, dir));
        return dir;
    }
};

// rootedPath puts a backslash in front when there is none and drops one at the end, except when
// the path is just the root. A single name has the empty path as its parent.
TEST_F(DirTest, RootedPathRules) {
    EXPECT_EQ(DriveDirs::rootedPath("SUB"), "\\SUB");
    EXPECT_EQ(DriveDirs::rootedPath("\\"), "\\");
    EXPECT_EQ(DriveDirs::rootedPath("\\SUB\\"), "\\SUB");
    EXPECT_EQ(DriveDirs::parentPath("A"), "");
    EXPECT_EQ(DriveDirs::parentPath("LONGNAME\\LONGNAME\\C"), "LONGNAME\\LONGNAME");
}

TEST_F(DirTest, TypedPathsAreTakenFromTheRoot) {
    t.makeDirectory("SUB");
    t.makeDirectory("OTHER");
    t.makeDirectory("OTHER/SUB");
    struct Case {
        const char* start;
        const char* typed;
        const char* expected;
    };
    // In the first case \OTHER\SUB exists as well, so a path taken relative to the current
    // directory would end in OTHER\SUB.
    for (const Case c :
         {Case{"\\OTHER", "SUB", "SUB"}, Case{"\\OTHER", "\\", ""}, Case{"\\", "\\SUB\\", "SUB"}}) {
        ASSERT_TRUE(app().platform.files.changeDirectory(c.start));
        // start + 1 skips the backslash: \OTHER gives OTHER/FILE.TXT, while for the bare root
        // start[1] is the terminator and the name is plain FILE.TXT.
        t.writeFile(std::string(c.start + 1) + (c.start[1] ? "/" : "") + "FILE.TXT", "f");
        build();
        // The cursor on FILE.TXT (the last entry): End, then D.
        press({key::End});
        t.run([&] { app().listKeys.run(); });
        ASSERT_EQ(app().listPage.slotName(), "FILE.TXT") << c.typed;
        press(c.typed);
        press({key::Enter});
        // FILE.TXT is no directory, so the target comes from the path typed above.
        t.run([&] { app().driveDirs.enterDirectoryUnderCursor(app().listPage.slotName()); });
        EXPECT_EQ(currentDir(), c.expected) << c.typed;
    }
}

TEST_F(DirTest, PathThatDoesNotExistBeepsAndStays) {
    t.makeDirectory("HERE");
    ASSERT_TRUE(app().platform.files.changeDirectory("\\HERE"));
    press("NOWHERE");
    press({key::Enter});
    t.run([&] { app().driveDirs.enterDirectoryUnderCursor("NOSUCH.TXT"); });
    EXPECT_EQ(currentDir(), "HERE");
    EXPECT_TRUE(app().driveDirs.changeFailed);
    EXPECT_EQ(errorBeeps(), 1u);
}

TEST_F(DirTest, MakeDirectoryTakesTwentyCharacters) {
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // The letter U is the 21st character: it is dropped, and the Enter after it still ends the
    // input.
    press(twenty + "U");
    press({key::Enter});
    bool made = false;
    t.run([&] { made = app().driveDirs.makeDirectory(); });
    EXPECT_TRUE(made);
    EXPECT_TRUE(std::filesystem::is_directory(t.hostPath(twenty)));
}

TEST_F(DirTest, MakeDirectoryFailureSaysSo) {
    t.makeDirectory("TAKEN");
    press("TAKEN");
    press({key::Enter});
    EXPECT_TRUE(t.run([&] { app().driveDirs.makeDirectory(); }));  // waits for a key
    EXPECT_EQ(t.row(12).substr(9, 34), " Can not make the directory: TAKEN");
    EXPECT_EQ(errorBeeps(), 1u);
}

TEST_F(DirTest, ReturnToStartupDirectory) {
    t.makeDirectory("START");
    app().startup.startupDirectory = "START";
    EXPECT_TRUE(app().driveDirs.returnToStartupDirectory());
    EXPECT_EQ(currentDir(), "START");
    app().startup.startupDirectory = "MISSING";
    EXPECT_FALSE(app().driveDirs.returnToStartupDirectory());
    EXPECT_TRUE(app().driveDirs.changeFailed);
}

TEST_F(DirTest, DriveMenuScrollsPastSeventeenDrives) {
    // The menu has 17 rows, 7 to 23. With T: at the bottom, the top row holds drive 20 - 17 = 3,
    // counted from A: as 0, which is D:.
    app().startup.driveCount = 20;
    build();
    // Up from A: jumps to the end: T: on row 23 under the bar.
    press({key::Up});
    t.run([&] { app().driveDirs.driveMenu(); });
    EXPECT_EQ(t.row(23).substr(43, 2), "T:");
    EXPECT_EQ(t.row(7).substr(43, 2), "D:");
    EXPECT_EQ(t.cell(23, 40).attr, app().settings.highlite());
    EXPECT_EQ(t.cell(4, 38).ch, 0xBC);
    EXPECT_EQ(t.cell(4, 48).ch, 0xC8);
}

TEST_F(DirTest, DriveMenuDownScrollsAndWraps) {
    app().startup.driveCount = 20;
    build();
    std::initializer_list<KeyCode> downs = {key::Down, key::Down, key::Down, key::Down, key::Down,
                                            key::Down, key::Down, key::Down, key::Down, key::Down,
                                            key::Down, key::Down, key::Down, key::Down, key::Down,
                                            key::Down, key::Down};  // 17: one past Q:
    press(downs);
    // Sixteen steps bring the bar from A: to Q: on row 23; the seventeenth scrolls by one, so R:
    // is at the bottom and B: at the top.
    t.run([&] { app().driveDirs.driveMenu(); });
    EXPECT_EQ(t.row(23).substr(43, 2), "R:");
    EXPECT_EQ(t.row(7).substr(43, 2), "B:");
    SimApp again;
    again.app().startup.driveCount = 20;
    // Nineteen steps reach T:, the last of the 20 drives, and the twentieth wraps to A: with the
    // window back at the top.
    std::vector<KeyCode> all(20, key::Down);
    for (KeyCode k : all) {
        press(again, {k});
    }
    again.run([&] { again.app().driveDirs.driveMenu(); });
    EXPECT_EQ(again.row(7).substr(43, 2), "A:");
    EXPECT_EQ(again.cell(7, 40).attr, again.app().settings.highlite());
}

TEST_F(DirTest, FewDrivesWrapWithoutScrolling) {
    app().startup.driveCount = 5;
    build();
    // The five drives fit on rows 7 to 11, so the wrap from A: to E: moves the bar alone.
    press({key::Up});
    t.run([&] { app().driveDirs.driveMenu(); });
    EXPECT_EQ(t.row(11).substr(43, 2), "E:");
    EXPECT_EQ(t.cell(11, 40).attr, app().settings.highlite());
    EXPECT_EQ(t.cell(12, 32).ch, 200);  // bottom row driveCount + 7
}

TEST_F(DirTest, SelectingADriveWithNoDiskListsTheStartupDrive) {
    t.writeFile("ONC.TXT", "c");
    press("xe");  // X Drive, then E: which maps nowhere
    EXPECT_TRUE(runLoop());
    // Drive numbers count from 0 for A:, so 2 is C:.
    EXPECT_EQ(app().platform.files.currentDrive(), 2);
    EXPECT_EQ(tableNames(), std::vector<std::string>{"ONC.TXT"});
}

// The legend under the title: up to column 37 Down, 39 to 43 Up, from 45 Enter;
// columns 38 and 44 do nothing.
TEST_F(DirTest, DriveMenuMouseLegendColumns) {
    SimAppOptions options;
    options.extraDrives = {'D'};
    SimApp two(options);
    std::filesystem::create_directory(two.drivePath('D') / "OND");
    App& a = two.app();
    // selectDrive's result is used as the drive count; the menu then reaches as far as D:.
    a.startup.driveCount = a.platform.files.selectDrive(2);
    a.mouse.resetMouse();
    two.run([&] { a.mainLoop.rebuild(); });
    for (int col : {35, 33, 37, 41, 35, 38, 44}) {  // A: down 3, up 1, down 1: D:
        two.click(6, col);
    }
    two.click(6, 50);
    two.run([&] { a.driveDirs.driveMenu(); });
    EXPECT_EQ(a.platform.files.currentDrive(), 3);
    // The tag button leaves without a change.
    SimApp t2;
    t2.app().mouse.resetMouse();
    t2.click(6, 35);
    t2.click(6, 50, SimButton::right);
    // Starting from reread shows that none is driveMenu's own answer.
    Refresh r = Refresh::reread;
    t2.run([&] { r = t2.app().driveDirs.driveMenu(); });
    EXPECT_EQ(r, Refresh::none);
    EXPECT_EQ(t2.app().menuBar.menuChain, menuBarCell(MenuId::drive).ownChain);  // no handover
    EXPECT_EQ(t2.app().platform.files.currentDrive(), 2);
}

TEST_F(DirTest, SelectingAnotherDrive) {
    SimAppOptions options;
    options.extraDrives = {'D'};
    SimApp two(options);
    std::filesystem::create_directory(two.drivePath('D') / "OND");
    two.app().startup.driveCount = two.app().platform.files.selectDrive(2);
    press(two, "xd");
    two.run([&] { two.app().mainLoop.run(); });
    EXPECT_EQ(two.app().platform.files.currentDrive(), 3);
    EXPECT_EQ(two.row(0).substr(22, 3), "D:\\");
    EXPECT_EQ(two.app().listPage.slotNameAt(SlotPos{5, 1}), "OND");
}

}  // namespace
}  // namespace qv::test
