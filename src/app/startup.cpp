/*
 * Takes the program from launch to exit: it reads the machine's state and the settings, shows the
 * title if wanted, runs the main loop, then saves the settings and puts back drive, directory and
 * keyboard flags. StartupState links the two ends, so whatever is to be restored has to be
 * recorded before the main loop starts. Settings that cannot be read or written do not stop the
 * program: it beeps and goes on, and a failed save also shows a box at the very end.
 */
#include "app/startup.h"

#include <algorithm>

#include "app/main_loop.h"
#include "app/title_banner.h"
#include "filelist/drive_dirs.h"
#include "filelist/file_list.h"
#include "platform/platform.h"
#include "printing/printer_output.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/mouse.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "settings/program_conf.h"
#include "settings/settings_file.h"
#include "settings/settings_record.h"
#include "settings/startup_state.h"

namespace qv {

namespace {

constexpr const char* kVersionText = "V6.3 ";
constexpr const char* kSignOff = "Quenvaril V6.3";

}  // namespace

// The current drive is selected again for the drive count the call answers. Drive 0 means the
// current drive; if its directory cannot be read, the one recorded before stays. The path is kept
// without a leading backslash, which shutDown() adds: WORK\TEXT becomes \WORK\TEXT, and an empty
// path, the root, becomes a lone backslash.
void Startup::captureStartupDirectory() {
    DosFiles& files = platform_.files;
    state_.startupDrive = files.currentDrive();
    state_.driveCount = files.selectDrive(state_.startupDrive);
    std::string directory;
    if (files.currentDirectory(0, directory)) {
        state_.startupDirectory = directory;
    }
}

bool Startup::returnToStartup() {
    state_.driveCount = platform_.files.selectDrive(state_.startupDrive);
    return driveDirs_.returnToStartupDirectory();
}

int Startup::run() {
    TextScreen& screen = screen_;
    StartupState& state = state_;
    Platform& platform = platform_;

    // Memory, the critical-error vector and the retrace port have no meaning
    // here: failing calls already come back as DOS errors.
    state.videoColors = platform.video.colorCount();
    mouse_.resetMouse();
    state.dosMajor = platform.system.dosMajor();
    state.dosMinor = platform.system.dosMinor();
    state.savedShiftFlags = platform.keyboard.shiftFlags();
    output_.refreshOutputTarget();
    const std::string environment = platform.system.environmentBlock();
    state.settingsPath = buildSettingsPath(environment, screen.colorDisplay());
    state.settingsFolder = userSettingsFolder(environment);
    screen.hideCursor();
    dateTime_.readSystemDate();
    dateTime_.readSystemTime();
    screen.clearScreen();
    captureStartupDirectory();
    if (!loadSettings(platform.files, state.settingsPath, settings_)) {
        input_.beep(BeepKind::error);
    }
    // The program's own settings: none yet is no fault.
    static_cast<void>(conf_.load(platform.files, ProgramConf::pathBeside(state.settingsPath)));
    mouse_.setPointerCell();
    fileList_.syncSortMessage();
    // The second capture records the place really reached, so shutDown() goes back there even if
    // the return did not fully succeed.
    returnToStartup();
    captureStartupDirectory();
    // 0 skips the title, 1 holds it until a key or click, and any other value draws it and goes
    // straight on to the list.
    if (settings_.titlePreference() != 0) {
        showTitleScreen();
    }
    output_.emptyOutputBuffer();
    mouse_.setMouseArea(kListMouseArea);
    mouse_.mouseMoveTo(Mouse::cellToPixel(13), Mouse::cellToPixel(5));
    mouse_.mouseShow();
    mainLoop_.run(state.startFile);
    shutDown();
    return 0;
}

void Startup::drawBanner() {
    TextScreen& screen = screen_;
    const std::string banner = titleBannerText();
    const SettingsRecord& s = settings_;
    struct Pass {
        int left;
        std::uint8_t fill;
        std::uint8_t attr;
    };
    // A right-half-block copy one column left of the letters makes their shadow.
    const Pass passes[] = {{1, 222, s.normal()}, {2, 219, s.highlite()}};
    // windowBox.left moves along with the start column, to keep the banner's later rows in line
    // with its first. The order matters: the letters have to go over their shadow.
    for (const Pass& pass : passes) {
        screen.bannerFill = pass.fill;
        screen.currentAttr = pass.attr;
        screen.windowBox.left = static_cast<std::uint8_t>(pass.left);
        screen.moveTo(4, pass.left);
        screen.putBanner(banner);
    }
    screen.windowBox = WindowBox{};
}

void Startup::showTitleScreen() {
    TextScreen& screen = screen_;
    const SettingsRecord& s = settings_;
    screen.transparentSpaces = true;
    screen.fillRect(0, 0, 24, 79, s.normal());
    if (screen.colorDisplay()) {
        for (int row = 0; row < kScreenRows; ++row) {
            for (int col = 0; col < kScreenCols; ++col) {
                screen.video().at(row, col) = Cell{177, s.normal()};
            }
        }
    }
    for (int row = 1; row <= 24; ++row) {
        for (int col = 1; col <= 69; ++col) {
            const std::uint8_t ch = (col == 2 || col == 68) ? 220 : 176;
            screen.video().at(row, col) = Cell{ch, s.highlite()};
        }
    }
    drawBanner();
    screen.putStringAt(21, 49, "(tm)", s.highlite());
    screen.transparentSpaces = false;

    // Only cleared, never pushed: the main loop redraws everything after the title.
    screen.windowBox = WindowBox{57, 0, 79, 5};
    screen.currentAttr = s.normal();
    screen.clearWindow();
    screen.drawFrame();
    screen.windowBox = WindowBox{};
    screen.putStringAt(1, 59, kVersionText, s.normal());
    screen.putStringAt(22, 55, " Press a key ", s.cursor());

    if (s.titlePreference() == 1) {
        bool clicked = false;
        // A click made before this point counts, and the wait is skipped. Otherwise the keys typed
        // so far are dropped, so that only a new one ends the title.
        if (mouse_.present) {
            mouse_.readMousePresses();
            clicked = mouse_.any != 0;
        }
        if (!clicked) {
            input_.flushKeys();
            input_.waitKeyOrClick();
        }
        // The click that dismisses the title must not act on the list.
        mouse_.waitButtonsUp();
    }
    screen.currentAttr = 0x30;
}

void Startup::showEnvironmentErrorBox() {
    TextScreen& screen = screen_;
    const SettingsRecord& s = settings_;
    const int row = screen.cursorRow;
    const int col = screen.cursorCol;
    input_.flushKeys();
    // Columns come before rows here: left 7, top 7, right 73, bottom 18, unlike fillRect, which
    // takes the row first.
    screen.windowBox = WindowBox{7, 7, 73, 18};
    screen.currentAttr = s.normal();
    screen.openWindow();
    screen.currentAttr = s.highlite();
    screen.drawFrame();
    screen.currentAttr = s.normal();
    // A return in the text goes back to windowBox.left, so the margin moves from 7 to 9 to keep
    // the lines clear of the frame.
    screen.windowBox.left = 9;
    screen.moveTo(8, 9);
    screen.putString(
        "Your SET MIRVDATA=  statement is not set up correctly!\r"
        "Please read Q62.DOC file or the READ.ME file included,\r"
        "for easy instructions.\r"
        "Else your disk may be write-protected!\r"
        "\r"
        "Quenvaril could not find the following path.\r"
        "\r\r\r"
        "Press a key.");
    // The text starts on row 8, and its sixth line, on row 13, announces the path. The returns
    // after it leave rows 14 to 16 free, and the path goes on the first of them.
    screen.moveTo(14, 9);
    screen.putString(state_.settingsPath);
    input_.waitKeyOrClickReleased();
    screen.closeWindow();
    screen.moveTo(row, col);
}

// The order counts: the folders are made before the save that may need them, and the box about a
// failed save comes last, when drive, directory and keyboard flags have been dealt with.
void Startup::shutDown() {
    TextScreen& screen = screen_;
    StartupState& state = state_;
    if (mouse_.present) {
        mouse_.resetMouse();
        mouse_.mouseHide();
    }
    if (!returnToStartup()) {
        screen.currentAttr = 0x07;
    }
    screen.clearScreen();
    screen.fillRect(1, 7, 20, 79, 0x07);
    screen.windowBox.left = 7;
    screen.moveTo(3, 7);
    if (settings_.clearOnExit() == 1) {
        screen.clearScreen();
        screen.moveTo(0, 0);
    } else {
        screen.currentAttr = settings_.highlite();
        screen.putString("\r");
        screen.putString(kSignOff);
        screen.putString("\r");
        screen.currentAttr = 0x07;
    }
    screen.windowBox = WindowBox{};
    screen.showCursor();
    // A failure shows as the save's own.
    static_cast<void>(makePrivateFolders(platform_.files, state.settingsFolder));
    if (!saveSettings(platform_.files, state.settingsPath, settings_)) {
        input_.beep(BeepKind::error);
        state.settingsSaveFailed = true;
    }
    // Beside the record: a place that took no record takes none of this either.
    static_cast<void>(conf_.save(platform_.files, ProgramConf::pathBeside(state.settingsPath)));
    // The drive goes first: the path given to changeDirectory names no drive, so it applies to the
    // current one.
    platform_.files.selectDrive(state.startupDrive);
    // Nothing is left to tell of a failure: the program ends.
    static_cast<void>(platform_.files.changeDirectory("\\" + state.startupDirectory));
    platform_.keyboard.setShiftFlags(state.savedShiftFlags);
    if (state.settingsSaveFailed) {
        showEnvironmentErrorBox();
    }
}

}  // namespace qv
