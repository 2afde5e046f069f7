/*
 * Runs the program from its start to its end against a simulated machine and checks the title
 * screen, the saved settings file, the exit code and what is left on screen. Keys, files and
 * variables must be in place before runStartUp, because everything happens inside that one call.
 * It returns true when the run stopped at a screen still waiting for a key, false when startUp
 * came back by itself. The last test opens the preferences box alone.
 */
#include "startup/startup.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "startup/settings_file.h"
#include "support/sim_app.h"

namespace qv {
namespace {

using test::SimApp;
using test::SimAppOptions;

// Start-up through the title screen, then Q and Y in the list; the run ends by itself.
void scriptStartAndQuit(SimApp& t) {
    t.type("x");  // dismisses the title screen
    t.type("q");
    t.type("y");
}

// exitCode is written when startUp returns; if the script runs out first it keeps the caller's
// value, which is why the tests start from -1.
bool runStartUp(SimApp& t, int* exitCode = nullptr) {
    Startup startup(t.app());
    return t.run([&] {
        const int code = startup.startUp();
        if (exitCode != nullptr) {
            *exitCode = code;
        }
    });
}

std::size_t errorBeeps(const SimApp& t) {
    std::size_t n = 0;
    for (const auto& b : t.beeps()) {
        n += b.kind == BeepKind::error ? 1 : 0;
    }
    return n;
}

TEST(Startup, TitleScreenWaitsForAKey) {
    SimApp t;
    t.writeFile("MIRV6.DAT", std::string(1, '\x07'));  // present, so no error beep
    EXPECT_TRUE(runStartUp(t));
    const SettingsRecord& s = t.app().settings;
    EXPECT_EQ(t.row(22).substr(55, 13), " Press a key ");
    EXPECT_EQ(t.cell(22, 55).attr, s.cursor());
    EXPECT_EQ(t.row(1).substr(59, 5), "V6.3 ");
    EXPECT_EQ(t.row(21).substr(49, 4), "(tm)");
    EXPECT_EQ(t.cell(21, 49).attr, s.highlite());
    EXPECT_EQ(t.cell(0, 57).ch, 201);   // the version box frame
    EXPECT_EQ(t.cell(24, 75).ch, 177);  // the shaded background outside the block
    EXPECT_EQ(t.cell(10, 2).ch, 220);   // the block's column 2
    EXPECT_EQ(t.cell(1, 30).ch, 176);
    // The banner: some letter stroke in full blocks with its half-block shadow left of it.
    bool shadowed = false;
    // One match is enough: 222 directly left of a highlighted 219. That way the test does not
    // depend on where a letter stands.
    for (int row = 4; row <= 19; ++row) {
        for (int col = 1; col < 60; ++col) {
            if (t.cell(row, col).ch == 222 && t.cell(row, col + 1).ch == 219 &&
                t.cell(row, col + 1).attr == s.highlite()) {
                shadowed = true;
            }
        }
    }
    EXPECT_TRUE(shadowed);
    EXPECT_TRUE(t.beeps().empty());
    // The title is drawn without a window on the stack, so this holds even while it waits.
    EXPECT_TRUE(t.app().screen.windowStack().empty());
}

TEST(Startup, RunsToTheQuitMenuAndSavesTheSettings) {
    SimApp t;
    t.makeDirectory("DATA");
    t.sim().system.setVariable("MIRVDATA", t.hostPath("DATA").string());
    scriptStartAndQuit(t);
    int code = -1;
    EXPECT_FALSE(runStartUp(t, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(t.readFile("DATA/mirv6.dat").size(), 362u);
    EXPECT_EQ(t.row(4).substr(7, 14), "Quenvaril V6.3");
    EXPECT_EQ(t.cell(4, 7).attr, t.app().settings.highlite());
    EXPECT_EQ(errorBeeps(t), 1u);  // only the missing file at start
}

TEST(Startup, MonochromeKeepsItsOwnFileInTheStartDirectory) {
    SimApp t(SimAppOptions{.colorDisplay = false});
    scriptStartAndQuit(t);
    EXPECT_FALSE(runStartUp(t));
    // MIRVDATA is not set here, so the file goes to the start directory, and .mon takes the place
    // of .dat.
    EXPECT_EQ(t.readFile("mirv6.mon").size(), 362u);
    EXPECT_FALSE(t.fileExists("mirv6.dat"));
}

TEST(Startup, MissingSettingsDirectoryShowsTheErrorBoxAtExit) {
    SimApp t;
    const std::string missing = t.hostPath("NO/SUCH").string();
    t.sim().system.setVariable("MIRVDATA", missing);
    scriptStartAndQuit(t);
    EXPECT_TRUE(runStartUp(t));  // the box waits for a key
    EXPECT_EQ(t.row(8).substr(9, 54), "Your SET MIRVDATA=  statement is not set up correctly!");
    EXPECT_EQ(t.row(13).substr(9, 44), "Quenvaril could not find the following path.");
    EXPECT_EQ(t.row(17).substr(9, 12), "Press a key.");
    const std::string expectedPath = missing + "\\mirv6.dat";
    // The host path can be longer than the box shows, so at most its first 70 characters are
    // compared.
    EXPECT_EQ(t.row(14).substr(9, std::min<std::size_t>(expectedPath.size(), 70)),
              expectedPath.substr(0, 70));
    // One beep for the missing file at start, as in the run with DATA, and one for the failed
    // save.
    EXPECT_EQ(errorBeeps(t), 2u);
    EXPECT_FALSE(t.fileExists("NO"));
}

TEST(Startup, TitlePreferenceZeroSkipsTheTitle) {
    SimApp t;
    SettingsRecord s;
    s.setTitlePreference(0);
    s.setClearOnExit(1);
    ASSERT_TRUE(saveSettings(t.files(), "MIRV6.DAT", s));
    // No key is queued for the title: if it appeared it would swallow the q, and the y could not
    // quit the list.
    t.type("q");
    t.type("y");
    int code = -1;
    EXPECT_FALSE(runStartUp(t, &code));
    EXPECT_EQ(code, 0);
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(t.row(row), std::string(80, ' ')) << row;
    }
    EXPECT_EQ(t.sim().video.buffer().cursorRow, 0);
    EXPECT_EQ(t.sim().video.buffer().cursorCol, 0);
}

TEST(Startup, ShiftFlagsAreGivenBack) {
    SimApp t;
    t.sim().keyboard.flags = 0x0060;
    scriptStartAndQuit(t);
    EXPECT_FALSE(runStartUp(t));
    EXPECT_EQ(t.sim().keyboard.flags, 0x0060);
}

TEST(Startup, PreferencesBox) {
    SimApp t;
    Startup startup(t.app());
    // r starts the change, n answers for the title (0) and y for clearing on exit (1).
    t.type("rny");
    EXPECT_FALSE(t.run([&] { startup.openPreferencesBox(); }));
    EXPECT_EQ(t.app().settings.titlePreference(), 0);
    EXPECT_EQ(t.app().settings.clearOnExit(), 1);
    EXPECT_TRUE(t.app().screen.windowStack().empty());

    t.type("R");
    // Enter counts as yes and Esc as no: the title goes from 0 to 1, clearing from 1 to 0.
    t.key(key::Enter);
    t.key(key::Esc);
    EXPECT_FALSE(t.run([&] { startup.openPreferencesBox(); }));
    EXPECT_EQ(t.app().settings.titlePreference(), 1);
    EXPECT_EQ(t.app().settings.clearOnExit(), 0);

    // Any key but R leaves both as they were.
    t.type("x");
    EXPECT_FALSE(t.run([&] { startup.openPreferencesBox(); }));
    EXPECT_EQ(t.app().settings.titlePreference(), 1);
}

}  // namespace
}  // namespace qv
