/*
 * Checks the information screen: mouse, system version, video card and the folder that holds the
 * settings. The simulated machine is set up first, then startUp runs the program's start, and only
 * then is the screen opened, because later changes to the machine would not be seen. Values are
 * read from fixed cells, often with one extra column, to catch text left over behind them. A run
 * gives true while the screen waits and false once a key or click has closed it.
 */
#include "setup/info_screen.h"

#include <gtest/gtest.h>

#include "setup_fixture.h"

namespace qv::test {
namespace {

// Start-up as the program runs it, up to the main loop: what the screen shows
// is read there once.
void startUp(SimApp& s) {
    s.app().settings.setTitlePreference(0);
    s.run([&] { s.app().lifecycle.run(); });
}

bool showInfo(SimApp& s) {
    return s.run([&] { s.app().commands.run(Command::infoScreen); });
}

TEST(InfoScreen, LabelsAndValues) {
    SimApp s;
    s.sim().system.setVariable("MIRVDATA", "C:\\CFG");
    startUp(s);
    ASSERT_TRUE(showInfo(s));
    const std::uint8_t hl = s.app().settings.highlite();
    EXPECT_EQ(s.row(8).substr(9, 7), "I N F O");
    EXPECT_EQ(s.row(10).substr(9, 8), "MOUSE:  ");
    EXPECT_EQ(s.row(10).substr(24, 12), "DOS VERSION:");
    EXPECT_EQ(s.row(10).substr(49, 12), "VIDEO CARD: ");
    // The \x19 characters are down arrows in code page 437 and point at row 13, where the folder
    // is shown.
    EXPECT_EQ(s.row(12).substr(9, 41), "SET MIRVDATA=     ( \x19 set up as below: \x19)");
    EXPECT_EQ(s.row(10).substr(17, 3), "yes");
    EXPECT_EQ(s.row(10).substr(36, 5), " 6.22");
    EXPECT_EQ(s.row(10).substr(61, 7), "16 Col ");
    EXPECT_EQ(s.row(11).substr(61, 5), "Color");
    EXPECT_EQ(s.row(13).substr(9, 12), "C:\\CFG\\     ");
    EXPECT_EQ(s.cell(13, 9).attr, hl);
    EXPECT_EQ(s.cell(7, 7).ch, 0xC9);
    EXPECT_EQ(s.cell(7, 7).attr, hl);
    EXPECT_EQ(s.cell(18, 73).ch, 0xBC);
}

// The directory to set MIRVDATA to, with the separator of the path it names.
TEST(InfoScreen, SettingsDirectoryKeepsItsSeparator) {
    const struct {
        const char* mirvdata;
        const char* shown;
    } cases[] = {
        {"C:\\CFG", "C:\\CFG\\"}, {"DIR/settings", "DIR/settings/"}, {"/home/ann/", "/home/ann/"}};
    for (const auto& c : cases) {
        SimApp s;
        s.sim().system.setVariable("MIRVDATA", c.mirvdata);
        startUp(s);
        ASSERT_TRUE(showInfo(s));
        const std::string shown = c.shown;
        // The extra blank proves that the text ends at its separator: no second separator and no
        // file name follows.
        EXPECT_EQ(s.row(13).substr(9, shown.size() + 1), shown + " ") << c.mirvdata;
    }
}

TEST(InfoScreen, VersionFieldsAndDisplays) {
    const struct {
        std::uint8_t major, minor;
        const char* shown;
    } versions[] = {{5, 0, " 5.00"}, {10, 0, "10.00"}, {3, 30, " 3.30"}, {6, 1, " 6.01"}};
    for (const auto& v : versions) {
        SimApp s;
        s.sim().system.major = v.major;
        s.sim().system.minor = v.minor;
        startUp(s);
        ASSERT_TRUE(showInfo(s));
        EXPECT_EQ(s.row(10).substr(36, 5), v.shown);
    }
    SimApp mono(SimAppOptions{.colorDisplay = false});
    // Has to come before startUp, where the mouse is looked for.
    mono.sim().mouse.installed = false;
    startUp(mono);
    ASSERT_TRUE(showInfo(mono));
    EXPECT_EQ(mono.row(10).substr(17, 3), "no ");
    EXPECT_EQ(mono.row(10).substr(61, 4), "Mono");
    EXPECT_EQ(mono.row(11).substr(61, 4), "Mono");
    EXPECT_EQ(mono.row(13).substr(9, 10), std::string(10, ' '));  // no MIRVDATA: no directory
    EXPECT_EQ(videoCardText(256), "256 Col");
    EXPECT_EQ(videoCardText(8), "8 Col");
    // 1 << 24 is 16777216 colours, shortened to 16M, while 256 is written in full.
    EXPECT_EQ(videoCardText(1 << 24), "16M Col");
}

// Without MIRVDATA the settings folder shown is the user's config folder.
TEST(InfoScreen, ShowsTheUserConfigFolder) {
    SimApp s;
    s.sim().system.setVariable("HOME", s.hostPath("ANN").string());
    startUp(s);
    ASSERT_TRUE(showInfo(s));
    const std::string folder = s.hostPath("ANN").string() + "/.config/quenvaril/";
    // The box has 64 columns for the folder, 9 to 72. A longer temporary path would be cut and
    // fail the comparison below for the wrong reason.
    ASSERT_LE(folder.size(), 64u);
    EXPECT_EQ(s.row(13).substr(9, folder.size() + 1), folder + " ");
}

// A MIRVDATA as long as it may be stays inside the box.
TEST(InfoScreen, LongDirectoryStopsAtTheFrame) {
    SimApp s;
    // Three characters and 62 more make 65, the most that is kept, and the separator makes 66.
    // Only 64 fit, so the last ones are cut; the frame at column 73 and the row below stay
    // untouched.
    s.sim().system.setVariable("MIRVDATA", "C:\\" + std::string(62, 'D'));
    startUp(s);
    ASSERT_TRUE(showInfo(s));
    EXPECT_EQ(s.row(13).substr(9, 64), "C:\\" + std::string(61, 'D'));
    EXPECT_EQ(s.cell(13, 73).ch, 0xBA);
    EXPECT_EQ(s.row(14).substr(9, 10), std::string(10, ' '));
}

TEST(InfoScreen, AKeyOrAClickCloses) {
    SimApp s;
    startUp(s);
    // Draws the main screen, so that there is something to compare after the box has closed.
    s.run([&] { s.app().mainLoop.rebuild(); });
    const CellBuffer before = s.sim().video.buffer().cells;
    s.key(key::ofChar('x'));
    EXPECT_FALSE(showInfo(s));
    EXPECT_TRUE(s.sim().video.buffer().cells == before);
    EXPECT_TRUE(s.sim().video.buffer().cursorHidden());
    s.click(12, 40);
    EXPECT_FALSE(showInfo(s));
    EXPECT_EQ(s.app().mouse.any, 0);  // released before anything below sees it
    EXPECT_TRUE(s.sim().video.buffer().cells == before);
}

}  // namespace
}  // namespace qv::test
