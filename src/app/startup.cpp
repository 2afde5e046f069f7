#include "app/startup.h"

#include <algorithm>

#include "app/app.h"
#include "app/title_banner.h"
#include "screen/keys.h"
#include "settings/settings_file.h"

namespace qv {

namespace {

constexpr const char* kVersionText = "V6.3 ";
constexpr const char* kSignOff = "Quenvaril V6.3";

}  // namespace

void Startup::captureStartupDirectory() {
    DosFiles& files = app_.platform.files;
    app_.startup.startupDrive = files.currentDrive();
    app_.startup.driveCount = files.selectDrive(app_.startup.startupDrive);
    std::string directory;
    if (files.currentDirectory(0, directory)) {
        app_.startup.startupDirectory = directory;
    }
}

bool Startup::returnToStartup() {
    app_.startup.driveCount = app_.platform.files.selectDrive(app_.startup.startupDrive);
    return app_.driveDirs.returnToStartupDirectory();
}

int Startup::startUp() {
    TextScreen& screen = app_.screen;
    StartupState& state = app_.startup;
    Platform& platform = app_.platform;

    // Memory, the critical-error vector and the retrace port have no meaning
    // here: failing calls already come back as DOS errors.
    screen.adapterKind = screen.colorDisplay() ? kAdapterVga : kAdapterMda;
    app_.mouse.resetMouse();
    state.dosMajor = platform.system.dosMajor();
    state.dosMinor = platform.system.dosMinor();
    state.savedShiftFlags = platform.keyboard.shiftFlags();
    app_.printerOutput.refreshOutputTarget();
    state.settingsPath =
        buildSettingsPath(platform.system.environmentBlock(), screen.colorDisplay());
    screen.hideCursor();
    app_.dateTime.readSystemDate();
    app_.dateTime.readSystemTime();
    screen.clearScreen();
    captureStartupDirectory();
    if (!loadSettings(platform.files, state.settingsPath, app_.settings)) {
        app_.input.beep(BeepKind::error);
    }
    app_.mouse.setPointerCell();
    app_.fileList.syncSortMessage();
    returnToStartup();
    captureStartupDirectory();
    if (app_.settings.titlePreference() != 0) {
        showTitleScreen();
    }
    app_.printerOutput.emptyOutputBuffer();
    app_.mouse.setMouseArea(kListMouseArea);
    app_.mouse.mouseMoveTo(Mouse::cellToPixel(13), Mouse::cellToPixel(5));
    app_.mouse.mouseShow();
    app_.mainLoop.mainLoop();
    shutDown();
    return 0;
}

void Startup::drawBanner() {
    TextScreen& screen = app_.screen;
    const std::string banner = titleBannerText();
    const SettingsRecord& s = app_.settings;
    struct Pass {
        int left;
        std::uint8_t fill;
        std::uint8_t attr;
    };
    // A right-half-block copy one column left of the letters makes their shadow.
    const Pass passes[] = {{1, 222, s.normal()}, {2, 219, s.highlite()}};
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
    TextScreen& screen = app_.screen;
    const SettingsRecord& s = app_.settings;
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
        if (app_.mouse.present) {
            app_.mouse.readMousePresses();
            clicked = app_.mouse.any != 0;
        }
        if (!clicked) {
            app_.input.flushKeys();
            app_.input.waitKeyOrClick();
        }
    }
    screen.currentAttr = 0x30;
}

void Startup::openPreferencesBox() {
    TextScreen& screen = app_.screen;
    Input& input = app_.input;
    const int row = screen.cursorRow;
    const int col = screen.cursorCol;
    auto restore = [&] {
        screen.moveTo(row, col);
        screen.hideCursor();
    };
    input.flushKeys();
    const auto first = input.waitKeyOrClick();
    if (!first || Input::toUpper(key::charOf(*first)) != 'R') {
        restore();
        return;
    }
    SettingsRecord& s = app_.settings;
    screen.openFramedWindow(7, 7, 18, 73, s.highlite(), s.highlite());
    screen.showCursor();
    auto ask = [&](const char* question) {
        screen.putStringAt(17, 9, question, s.highlite());
        return Input::toUpper(key::charOf(input.readKey()));
    };
    s.setTitlePreference(ask("Pause at Title screen? (Y/N)") == 'N' ? 0 : 1);
    s.setClearOnExit(ask("Clear screen at program exit? (Y/N)") == 'Y' ? 1 : 0);
    screen.closeWindow();
    restore();
}

void Startup::showEnvironmentErrorBox() {
    TextScreen& screen = app_.screen;
    const SettingsRecord& s = app_.settings;
    const int row = screen.cursorRow;
    const int col = screen.cursorCol;
    app_.input.flushKeys();
    screen.windowBox = WindowBox{7, 7, 73, 18};
    screen.currentAttr = s.normal();
    screen.openWindow();
    screen.currentAttr = s.highlite();
    screen.drawFrame();
    screen.currentAttr = s.normal();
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
    screen.moveTo(14, 9);
    screen.putString(app_.startup.settingsPath);
    app_.input.waitKeyOrClick();
    screen.closeWindow();
    screen.moveTo(row, col);
}

void Startup::shutDown() {
    TextScreen& screen = app_.screen;
    StartupState& state = app_.startup;
    if (app_.mouse.present) {
        app_.mouse.resetMouse();
        app_.mouse.mouseHide();
    }
    if (!returnToStartup()) {
        screen.currentAttr = 0x07;
    }
    screen.clearScreen();
    screen.fillRect(1, 7, 20, 79, 0x07);
    screen.windowBox.left = 7;
    screen.moveTo(3, 7);
    if (app_.settings.clearOnExit() == 1) {
        screen.clearScreen();
        screen.moveTo(0, 0);
    } else {
        screen.currentAttr = app_.settings.highlite();
        screen.putString("\r");
        screen.putString(kSignOff);
        screen.putString("\r");
        screen.currentAttr = 0x07;
    }
    screen.windowBox = WindowBox{};
    screen.showCursor();
    if (!saveSettings(app_.platform.files, state.settingsPath, app_.settings)) {
        app_.input.beep(BeepKind::error);
        state.settingsSaveFailed = true;
    }
    app_.platform.files.selectDrive(state.startupDrive);
    app_.platform.files.changeDirectory("\\" + state.startupDirectory);
    app_.platform.keyboard.setShiftFlags(state.savedShiftFlags);
    if (state.settingsSaveFailed) {
        showEnvironmentErrorBox();
    }
}

}  // namespace qv
