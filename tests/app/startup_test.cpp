/*
 * Drives start-up, the title screen, the preferences box, the environment error box and exit on a
 * simulated machine, then checks its screen cells, beeps, mouse state and files on disk. A test
 * queues keys or clicks on a SimApp first and runs the code afterwards, so the input has to be in
 * place before the call. The run yields true when the script is used up while the code still waits
 * for input, and false when the code returns by itself. Settings travel through a 362-byte file
 * whose place depends on MIRVDATA, XDG_CONFIG_HOME, HOME and the display type.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "screen/keys.h"
#include "settings/settings_file.h"
#include "support/sim_app.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::SimApp;
using test::SimAppOptions;

// Start-up through the title screen, then Q and Y in the list; the run ends by itself.
void scriptStartAndQuit(SimApp& t) {
    t.type("x");  // dismisses the title screen
    t.type("q");
    t.type("y");
}

// The exit code is written only once startup.run() returns. A run that stops at a waiting prompt
// leaves *exitCode untouched, which is why callers start it at -1: a 0 afterwards must have come
// from the run.
bool runStartUp(SimApp& t, int* exitCode = nullptr) {
    Startup& startup = t.app().lifecycle;
    return t.run([&] {
        const int code = startup.run();
        if (exitCode != nullptr) {
            *exitCode = code;
        }
    });
}

// Beeps of other kinds are skipped, so a test can tell one failure from two: a settings file
// missing at start gives 1, and a failed save at exit on top of it gives 2.
std::size_t errorBeeps(const SimApp& t) {
    std::size_t n = 0;
    for (const auto& b : t.beeps()) {
        n += b.kind == BeepKind::error ? 1 : 0;
    }
    return n;
}

// No key is scripted, so the run stops at the title's prompt and the cells are read while the
// title still stands. The expected colours come from the app's own settings, so the checks hold
// whatever values are in force.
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
    // Code 222 is the right half block and 219 the full block. The column loop ends at 59 because
    // it also looks one cell to the right. One matching pair is enough, so the check does not hang
    // on the exact letter shapes.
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
    EXPECT_TRUE(t.app().screen.windowStack().empty());
}

TEST(Startup, RunsToTheQuitMenuAndSavesTheSettings) {
    SimApp t;
    // The folder exists but holds no settings file yet. That costs one error beep at start, while
    // the save at exit can create the file, so no error box holds up the run.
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
    // Without a colour display the file takes the extension .mon, and the absence of mirv6.dat
    // shows that the two display types do not write to the same file.
    EXPECT_EQ(t.readFile("mirv6.mon").size(), 362u);
    EXPECT_FALSE(t.fileExists("mirv6.dat"));
}

// Without MIRVDATA the settings live in the user's config folder, made at exit
// (owner only) when missing; the start-up directory gets nothing.
TEST(Startup, WithoutMirvdataTheSettingsLiveInTheUserConfigFolder) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> variables;  // values below C:
        const char* existing;  // a folder there before the run, or ""
        const char* file;
        std::vector<const char*> made;  // folders the run makes
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME",
         {{"XDG_CONFIG_HOME", "CFG"}, {"HOME", "HOME"}},
         "",
         "CFG/quenvaril/mirv6.dat",
         {"CFG", "CFG/quenvaril"}},
        {"HOME alone",
         {{"HOME", "HOME"}},
         "HOME",
         "HOME/.config/quenvaril/mirv6.dat",
         {"HOME/.config", "HOME/.config/quenvaril"}},
        {"a relative XDG_CONFIG_HOME counts as unset",
         {{"XDG_CONFIG_HOME", ""}, {"HOME", "HOME"}},
         "HOME/.config",
         "HOME/.config/quenvaril/mirv6.dat",
         {"HOME/.config/quenvaril"}},
        {"MIRVDATA wins",
         {{"MIRVDATA", "DATA"}, {"XDG_CONFIG_HOME", "CFG"}},
         "DATA",
         "DATA/mirv6.dat",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimApp t;
        for (const auto& [name, value] : c.variables) {
            // An empty table value stands for the relative path "config"; the others become
            // absolute host paths. In the third case XDG_CONFIG_HOME is therefore "config" and is
            // passed over, and the file lands in HOME/.config/quenvaril.
            t.sim().system.setVariable(name, value.empty() ? "config" : t.hostPath(value).string());
        }
        if (*c.existing != '\0') {
            t.makeDirectory(c.existing);
            // The mode is set explicitly because the one a new folder gets depends on the umask.
            // As 0755 differs from the 0700 of folders made by the run, the later check shows that
            // a folder already there keeps its mode.
            fs::permissions(t.hostPath(c.existing), fs::perms(0755));
        }
        scriptStartAndQuit(t);
        EXPECT_FALSE(runStartUp(t));
        EXPECT_EQ(t.readFile(c.file).size(), 362u);
        // The list names the folders that were absent before the run. With HOME alone these are
        // both .config and quenvaril; with MIRVDATA the list is empty and the loop does nothing.
        for (const char* folder : c.made) {
            EXPECT_EQ(fs::status(t.hostPath(folder)).permissions(), fs::perms(0700)) << folder;
        }
        if (*c.existing != '\0') {
            EXPECT_EQ(fs::status(t.hostPath(c.existing)).permissions(), fs::perms(0755));
        }
        for (const auto& entry : fs::directory_iterator(t.root())) {
            EXPECT_TRUE(entry.is_directory()) << entry.path();  // no file in the start directory
        }
    }
}

// A home that no drive reaches still gets its config folder, made at exit
// where it points.
TEST(Startup, TheUserConfigFolderBeyondEveryDriveIsMade) {
    namespace fs = std::filesystem;
    SimApp t;
    // This folder lies beside the simulated drive's root, not below it, so the results are checked
    // through std::filesystem on the host path.
    const fs::path home = t.root().parent_path() / "home";
    fs::create_directories(home);
    t.sim().system.setVariable("HOME", home.string());
    scriptStartAndQuit(t);
    EXPECT_FALSE(runStartUp(t));
    EXPECT_EQ(fs::file_size(home / ".config/quenvaril/mirv6.dat"), 362u);
    EXPECT_EQ(fs::status(home / ".config").permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(home / ".config/quenvaril").permissions(), fs::perms(0700));
}

// The settings the user's config folder holds are the ones read at start.
TEST(Startup, TheUserConfigFolderIsReadAtStart) {
    SimApp t;
    t.sim().system.setVariable("HOME", t.hostPath("HOME").string());
    t.makeDirectory("HOME/.config/quenvaril");
    SettingsRecord s;
    s.setTitlePreference(0);
    ASSERT_TRUE(
        saveSettings(t.files(), t.hostPath("HOME/.config/quenvaril/mirv6.dat").string(), s));
    // The leading x of scriptStartAndQuit is left out, as preference 0 shows no title to take it.
    // If the file were not read, the title would swallow the q and the run would end still
    // waiting.
    t.type("q");
    t.type("y");
    EXPECT_FALSE(runStartUp(t));
    EXPECT_TRUE(t.beeps().empty());  // found, and no title screen waited for a key
}

// Exit does not create a missing MIRVDATA folder, unlike the user's config folder. The first error
// beep belongs to the file missing at start, the second to the failed save, and no key is left in
// the script to close the box.
TEST(Startup, MissingSettingsDirectoryShowsTheErrorBoxAtExit) {
    SimApp t;
    const std::string missing = t.hostPath("NO/SUCH").string();
    t.sim().system.setVariable("MIRVDATA", missing);
    scriptStartAndQuit(t);
    EXPECT_TRUE(runStartUp(t));  // the box waits for a key
    EXPECT_EQ(t.row(8).substr(9, 54), "Your SET MIRVDATA=  statement is not set up correctly!");
    EXPECT_EQ(t.row(13).substr(9, 44), "Quenvaril could not find the following path.");
    EXPECT_EQ(t.row(17).substr(9, 12), "Press a key.");
    const std::string expectedPath = missing + "/mirv6.dat";
    // The length of the host path differs from machine to machine, so at most its first 70
    // characters are compared, those in columns 9 to 78.
    EXPECT_EQ(t.row(14).substr(9, std::min<std::size_t>(expectedPath.size(), 70)),
              expectedPath.substr(0, 70));
    EXPECT_EQ(errorBeeps(t), 2u);
    EXPECT_FALSE(t.fileExists("NO"));
}

// The settings path is a host path: a MIRVDATA beyond every drive is read at
// start and written at exit all the same.
TEST(Startup, SettingsBeyondEveryDriveAreReadAndSaved) {
    SimApp t;
    const std::filesystem::path outside = t.root().parent_path() / "settings";
    std::filesystem::create_directories(outside);
    t.sim().system.setVariable("MIRVDATA", outside.string());
    SettingsRecord s;
    s.setTitlePreference(0);  // no title, so the keys go to the list
    s.setClearOnExit(1);
    {
        std::ofstream file(outside / "mirv6.dat", std::ios::binary);
        file.write(reinterpret_cast<const char*>(s.image().data()),
                   static_cast<std::streamsize>(s.image().size()));
    }
    // The file is aged by an hour so that the save at exit gives a clearly later time even where
    // file times are coarse. The time is then read back, because the file system may round the
    // value it was given.
    std::filesystem::last_write_time(outside / "mirv6.dat",
                                     std::filesystem::file_time_type::clock::now() - 1h);
    const auto before = std::filesystem::last_write_time(outside / "mirv6.dat");
    t.type("q");
    t.type("y");
    EXPECT_FALSE(runStartUp(t));
    EXPECT_EQ(errorBeeps(t), 0u);
    EXPECT_EQ(t.app().settings.titlePreference(), 0);
    EXPECT_GT(std::filesystem::last_write_time(outside / "mirv6.dat"), before);
    EXPECT_EQ(std::filesystem::file_size(outside / "mirv6.dat"), 362u);
}

TEST(Startup, TitlePreferenceZeroSkipsTheTitle) {
    SimApp t;
    SettingsRecord s;
    s.setTitlePreference(0);
    s.setClearOnExit(1);
    ASSERT_TRUE(saveSettings(t.files(), "MIRV6.DAT", s));
    t.type("q");
    t.type("y");
    int code = -1;
    EXPECT_FALSE(runStartUp(t, &code));
    EXPECT_EQ(code, 0);
    // With clear-on-exit set, the screen ends blank with the cursor at the top left. The program
    // name, which exit otherwise leaves on row 4, must not be there.
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(t.row(row), std::string(80, ' ')) << row;
    }
    EXPECT_EQ(t.sim().video.buffer().cursorRow, 0);
    EXPECT_EQ(t.sim().video.buffer().cursorCol, 0);
}

TEST(Startup, ShiftFlagsAreGivenBack) {
    SimApp t;
    // The flags are set before the run, so the check afterwards compares them with what the user
    // had on entry and not with a default.
    t.sim().keyboard.flags = 0x0060;
    scriptStartAndQuit(t);
    EXPECT_FALSE(runStartUp(t));
    EXPECT_EQ(t.sim().keyboard.flags, 0x0060);
}

TEST(Startup, PreferencesBox) {
    SimApp t;
    // The r opens the questions, n answers the one about the title and y the one about clearing,
    // which gives 0 and 1. The same app is used for the rounds below, so each starts from the
    // values the last one left.
    t.type("rny");
    EXPECT_FALSE(t.run([&] { t.app().preferencesBox.open(); }));
    EXPECT_EQ(t.app().settings.titlePreference(), 0);
    EXPECT_EQ(t.app().settings.clearOnExit(), 1);
    EXPECT_TRUE(t.app().screen.windowStack().empty());

    // A capital R works like r. Enter counts as yes and Esc as no, so both values flip: the title
    // preference from 0 to 1, clear-on-exit from 1 to 0.
    t.type("R");
    t.key(key::Enter);
    t.key(key::Esc);
    EXPECT_FALSE(t.run([&] { t.app().preferencesBox.open(); }));
    EXPECT_EQ(t.app().settings.titlePreference(), 1);
    EXPECT_EQ(t.app().settings.clearOnExit(), 0);

    // Any key but R leaves both as they were.
    t.type("x");
    EXPECT_FALSE(t.run([&] { t.app().preferencesBox.open(); }));
    EXPECT_EQ(t.app().settings.titlePreference(), 1);
}

// Distinct colours so that each text shows which role it was drawn in.
void distinctColours(SettingsRecord& s) {
    // In a text-mode attribute the high hex digit is the background and the low one the
    // foreground, so 0x17 is light grey on blue.
    s.setNormal(0x17);
    s.setHighlite(0x2E);
    s.setCursor(0x4F);
}

TEST(Startup, PreferencesBoxAsksBothQuestionsInPlace) {
    struct Case {
        const char* typed;
        const char* question;
    };
    // The second question is printed over the first one at the same place.
    const Case cases[] = {
        {"r", "Pause at Title screen? (Y/N)       "},
        {"rn", "Clear screen at program exit? (Y/N)"},
    };
    for (const Case& c : cases) {
        SimApp t;
        distinctColours(t.app().settings);
        t.type(c.typed);
        // The script stops before the answer to the question under test, so the box is still open
        // when the cells are read. "r" leaves the first question waiting, "rn" the second.
        EXPECT_TRUE(t.run([&] { t.app().preferencesBox.open(); })) << c.typed;
        // The first question has 28 characters and is padded with 7 spaces to the 35 of the
        // second, so both comparisons cover the same columns, 9 to 43.
        EXPECT_EQ(t.row(17).substr(9, 35), c.question);
        EXPECT_EQ(t.cell(17, 9).attr, 0x2E);
        EXPECT_EQ(t.cell(12, 40), (Cell{' ', 0x2E}));
        // The frame runs from row 7, column 7 to row 18, column 73. The two blank cells checked
        // after the corners lie just outside it and show that it does not spill over.
        EXPECT_EQ(t.cell(7, 7), (Cell{201, 0x2E}));
        EXPECT_EQ(t.cell(18, 73), (Cell{188, 0x2E}));
        EXPECT_EQ(t.cell(6, 7).ch, ' ');
        EXPECT_EQ(t.cell(19, 74).ch, ' ');
        EXPECT_FALSE(t.sim().video.buffer().cursorHidden());
    }
}

TEST(Startup, PreferencesBoxGivesBackTheScreenAndTheCursor) {
    struct Case {
        const char* name;
        std::function<void(SimApp&)> script;
    };
    const Case cases[] = {
        {"answered", [](SimApp& s) { s.type("ryy"); }},
        {"other key", [](SimApp& s) { s.type("u"); }},
        {"click",
         [](SimApp& s) {
             s.app().mouse.resetMouse();
             s.click(10, 10);
         }},
    };
    for (const Case& c : cases) {
        SimApp t;
        for (int r = 0; r < kScreenRows; ++r) {
            // Each row gets its own letter, row 0 an 'a' and row 3 a 'd', so text put back on the
            // wrong row would differ from the snapshot.
            t.app().screen.putStringAt(r, 0, std::string(80, static_cast<char>('a' + r)));
        }
        const CellBuffer before = t.sim().video.buffer().cells;
        // The cursor is made visible on purpose: closing the box restores its position, row 3 and
        // column 44, but leaves it hidden.
        t.app().screen.showCursor();
        t.app().screen.moveTo(3, 44);
        c.script(t);
        EXPECT_FALSE(t.run([&] { t.app().preferencesBox.open(); })) << c.name;
        EXPECT_EQ(t.sim().video.buffer().cells, before) << c.name;
        EXPECT_EQ(t.app().screen.cursorRow, 3) << c.name;
        EXPECT_EQ(t.app().screen.cursorCol, 44) << c.name;
        EXPECT_TRUE(t.sim().video.buffer().cursorHidden()) << c.name;
        EXPECT_TRUE(t.app().screen.windowStack().empty()) << c.name;
    }
}

TEST(Startup, EnvironmentErrorBoxLinesAndColours) {
    SimApp t;
    distinctColours(t.app().settings);
    // The path is set by hand because the box is opened directly, without a start-up that would
    // work it out. The box prints it unchanged on row 14, the seventh text line.
    t.app().startup.settingsPath = "E:\\MISSING\\mirv6.dat";
    Startup& startup = t.app().lifecycle;
    EXPECT_TRUE(t.run([&] { startup.showEnvironmentErrorBox(); }));
    const char* lines[] = {
        "Your SET MIRVDATA=  statement is not set up correctly!",
        "Please read Q62.DOC file or the READ.ME file included,",
        "for easy instructions.",
        "Else your disk may be write-protected!",
        "",
        "Quenvaril could not find the following path.",
        "E:\\MISSING\\mirv6.dat",
        "",
        "",
        "Press a key.",
    };
    for (int i = 0; i < 10; ++i) {
        const std::string text = lines[i];
        const int row = 8 + i;
        // The 67 columns are the left frame, one space, 64 columns of text and the right frame.
        // "Press a key." has 12 characters and so must be followed by 52 spaces; an empty line
        // must be blank over its whole width.
        EXPECT_EQ(t.row(row).substr(7, 67),
                  "\xBA " + text + std::string(64 - text.size(), ' ') + "\xBA")
            << row;
        EXPECT_EQ(t.cell(row, 9).attr, 0x17) << row;
        EXPECT_EQ(t.cell(row, 7).attr, 0x2E) << row;
    }
    EXPECT_EQ(t.cell(7, 7), (Cell{201, 0x2E}));
    EXPECT_EQ(t.cell(18, 73), (Cell{188, 0x2E}));
    EXPECT_EQ(t.cell(18, 40), (Cell{205, 0x2E}));
}

TEST(Startup, EnvironmentErrorBoxClosesOnAKeyOrAClick) {
    for (bool click : {false, true}) {
        SimApp t;
        // The box covers columns 7 to 73 of this row, so comparing the whole screen afterwards
        // shows that the text beneath it came back.
        t.app().screen.putStringAt(12, 0, std::string(80, '*'));
        const CellBuffer before = t.sim().video.buffer().cells;
        t.app().screen.moveTo(21, 5);
        if (click) {
            t.app().mouse.resetMouse();
            t.click(12, 40);
        } else {
            t.type("k");
        }
        Startup& startup = t.app().lifecycle;
        EXPECT_FALSE(t.run([&] { startup.showEnvironmentErrorBox(); })) << click;
        EXPECT_EQ(t.sim().video.buffer().cells, before) << click;
        EXPECT_EQ(t.app().screen.cursorRow, 21);
        EXPECT_EQ(t.app().screen.cursorCol, 5);
    }
}

TEST(Startup, TitleScreenWaitsOnlyWhenItShould) {
    struct Case {
        const char* name;
        std::uint8_t preference;
        bool pressedSinceReset;
        bool typedAhead;
        bool waits;
    };
    const Case cases[] = {
        {"preference 1", 1, false, false, true},
        {"type-ahead is flushed", 1, false, true, true},
        {"pressed during start-up", 1, true, false, false},
        {"preference 2", 2, false, false, false},
    };
    for (const Case& c : cases) {
        SimApp t;
        t.app().settings.setTitlePreference(c.preference);
        // The reset has to come before the press, so that the press falls after it as the case
        // demands.
        t.app().mouse.resetMouse();
        if (c.pressedSinceReset) {
            // Press and release go straight to the mouse and are over before the title opens. Such
            // a finished press lets the title return at once, whereas a key typed ahead is thrown
            // away and the title still waits.
            ScriptStep press;
            press.kind = ScriptStep::Kind::press;
            t.sim().mouse.apply(press);
            press.kind = ScriptStep::Kind::release;
            t.sim().mouse.apply(press);
        }
        if (c.typedAhead) {
            t.sim().typeAhead(key::ofChar('k'));
        }
        Startup& startup = t.app().lifecycle;
        EXPECT_EQ(t.run([&] { startup.showTitleScreen(); }), c.waits) << c.name;
        EXPECT_EQ(t.row(22).substr(55, 13), " Press a key ") << c.name;
        // What the title leaves behind can be checked only once it has returned: attribute 0x30
        // and transparent spaces switched off, the state later drawing starts from.
        if (!c.waits) {
            EXPECT_EQ(t.app().screen.currentAttr, 0x30) << c.name;
            EXPECT_FALSE(t.app().screen.transparentSpaces) << c.name;
        }
    }
}

// The settings are read before the pointer cell and the title use them; the
// pointer is confined to the list only after the title.
TEST(Startup, SettingsAreLoadedBeforeTheTitleAndThePointer) {
    SimApp t;
    t.makeDirectory("SUB");
    SettingsRecord s;
    distinctColours(s);
    s.setMousePointerAttr(0x5A);
    s.setMousePointerChar(0x04);
    // The file is saved by a path from the root, before the change into SUB. The run then takes
    // SUB as its start directory and, with no MIRVDATA set, looks for the settings there.
    ASSERT_TRUE(saveSettings(t.files(), "SUB\\MIRV6.DAT", s));
    ASSERT_TRUE(t.files().changeDirectory("\\SUB"));
    EXPECT_TRUE(runStartUp(t));  // waits on the title
    EXPECT_EQ(t.app().startup.startupDirectory, "SUB");
    EXPECT_TRUE(t.beeps().empty());
    EXPECT_EQ(t.cell(21, 49).attr, 0x2E);
    EXPECT_EQ(t.cell(22, 55).attr, 0x4F);
    // The mask carries the attribute in its high byte and the character in its low byte: 0x5A and
    // 0x04 give 0x5A04.
    EXPECT_EQ(t.sim().mouse.cursorMask, 0x5A04);
    EXPECT_EQ(t.sim().mouse.xMin, 0);
    EXPECT_TRUE(t.sim().video.buffer().cursorHidden());
}

TEST(Startup, MonochromeTitleHasNoShadedBackground) {
    SimApp t(SimAppOptions{.colorDisplay = false});
    // Preference 2 draws the title without waiting for a key, so the call returns and no input is
    // needed.
    t.app().settings.setTitlePreference(2);
    distinctColours(t.app().settings);
    Startup& startup = t.app().lifecycle;
    EXPECT_FALSE(t.run([&] { startup.showTitleScreen(); }));
    // On a colour display this cell holds the shade 177; here it is a blank in the normal colour.
    // The title block's own cells in columns 68 and 69 are still drawn.
    EXPECT_EQ(t.cell(24, 75), (Cell{' ', 0x17}));
    EXPECT_EQ(t.cell(0, 30), (Cell{' ', 0x17}));
    EXPECT_EQ(t.cell(24, 68), (Cell{220, 0x2E}));
    EXPECT_EQ(t.cell(24, 69), (Cell{176, 0x2E}));
    EXPECT_EQ(t.cell(1, 59).attr, 0x17);  // "V6.3 " inside the version box
    // This is the lower right corner of the version box, whose upper left corner is at row 0,
    // column 57.
    EXPECT_EQ(t.cell(5, 79), (Cell{188, 0x17}));
}

TEST(Startup, ExitSavesBesideTheStartDirectoryAndReturnsThere) {
    SimApp t;
    t.makeDirectory("SUB");
    // The path is relative, so where the file lands depends on the directory it is resolved
    // against. Although SUB is current when exit begins, the file must appear in the root, the
    // start directory here.
    t.app().startup.settingsPath = "mirv6.dat";  // no MIRVDATA
    ASSERT_TRUE(t.files().changeDirectory("\\SUB"));
    Startup& startup = t.app().lifecycle;
    EXPECT_FALSE(t.run([&] { startup.shutDown(); }));
    EXPECT_EQ(t.readFile("mirv6.dat").size(), 362u);
    EXPECT_FALSE(t.fileExists("SUB/mirv6.dat"));
    // The current directory comes back without a leading backslash, so the root is an empty
    // string. Starting from "?" makes sure that the call really filled it in.
    std::string current = "?";
    ASSERT_TRUE(t.files().currentDirectory(0, current));
    EXPECT_EQ(current, "");
    EXPECT_TRUE(t.beeps().empty());
    // The sign-off: a line break from row 3, the name, a line break.
    EXPECT_EQ(t.row(3), std::string(80, ' '));
    EXPECT_EQ(t.row(4), std::string(7, ' ') + "Quenvaril V6.3" + std::string(59, ' '));
    // The line break moves down a row but keeps the column, so the cursor ends at column 7 under
    // the name and not at column 0.
    EXPECT_EQ(t.sim().video.buffer().cursorRow, 5);
    EXPECT_EQ(t.sim().video.buffer().cursorCol, 7);
    EXPECT_EQ(t.app().screen.currentAttr, 0x07);
    EXPECT_EQ(t.sim().video.buffer().cursorStart, 6);
}

}  // namespace
}  // namespace qv
