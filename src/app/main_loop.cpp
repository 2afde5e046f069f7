/*
 * Keeps the main screen up to date around the list key handler until a command asks to quit. Each
 * pass of run() rebuilds the screen if that is due, puts the mouse back, drops old keys, lets
 * ListKeys work and gives the flags it answers to apply(). Small redraws happen there at once, but
 * a re-read is only marked and left to the next pass. The last menu opened is remembered too,
 * because the next rebuild uses it to decide where the mouse goes.
 */
#include "app/main_loop.h"

#include "app/bar_menus.h"
#include "filelist/drive_dirs.h"
#include "filelist/file_info.h"
#include "filelist/file_list.h"
#include "filelist/list_keys.h"
#include "filelist/list_page.h"
#include "filelist/list_screen.h"
#include "printing/print_menu.h"
#include "printing/print_run.h"
#include "screen/input.h"
#include "screen/message_box.h"
#include "screen/mouse.h"
#include "screen/pull_down_menu.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

// The list area the pointer is kept in: columns 1 to 78, rows 3 to 24.
constexpr int kListLeft = 1, kListTop = 3, kListRight = 78, kListBottom = 24;

}  // namespace

MainLoop::MainLoop(SettingsRecord& settings, TextScreen& screen, Input& input, Mouse& mouse,
                   MenuBar& menuBar, FileList& fileList, ListScreen& listScreen, ListPage& listPage,
                   ListKeys& listKeys, FileInfo& fileInfo, DriveDirs& driveDirs, PullDownMenu& menu,
                   PrintMenu& printMenu, PrintRun& printRun, TaggedSlots& listFiles,
                   Commands& commands)
    : settings_(settings),
      screen_(screen),
      input_(input),
      mouse_(mouse),
      menuBar_(menuBar),
      fileList_(fileList),
      listScreen_(listScreen),
      listPage_(listPage),
      listKeys_(listKeys),
      fileInfo_(fileInfo),
      driveDirs_(driveDirs),
      menu_(menu),
      printMenu_(printMenu),
      printRun_(printRun),
      listFiles_(listFiles),
      commands_(commands) {}

// The frame is drawn before the directory is read, and a read that asks for a retry starts again
// from a blank screen. The first page waits until a read has been accepted.
void MainLoop::rebuild() {
    while (true) {
        rereadDue_ = false;
        menuBar_.menuColour = settings_.mark();
        screen_.fillRect(0, 0, 24, 79, settings_.normal());
        listScreen_.drawFrame();
        fileList_.readDirectory();
        if (!fileList_.retryRead()) {
            break;
        }
    }
    listPage_.drawFirstPage();
    listPage_.cursor = SlotPos{};
    listPage_.drawCursor();
    listScreen_.drawListHeader();
    listScreen_.drawTitleRow();
    if (!keepMouse_) {
        listPage_.cursor = SlotPos{};
        mouse_.confineToCells(kListLeft, kListTop, kListRight, kListBottom);
        // After the Drive or Dir menu the stored position is left alone, so idle() takes the
        // pointer back to where it stood before. Otherwise the pointer's present place becomes the
        // stored one.
        const bool fromDriveOrDir =
            anyMenuYet_ && (lastMenu_ == MenuId::dir || lastMenu_ == MenuId::drive);
        if (mouse_.present && !fromDriveOrDir) {
            mouse_.pollMouse();
            mouseX_ = mouse_.x;
            mouseY_ = mouse_.y;
        }
    }
    // Good for one rebuild: the next one places the mouse again unless apply() sets the flag anew.
    keepMouse_ = false;
}

void MainLoop::idle() {
    mouse_.mouseMoveTo(mouseX_, mouseY_);
    input_.flushKeys();
    // After the flush: what is typed while it shows is the user's next key.
    fileList_.holdChangedSortState();
}

void MainLoop::run(std::string_view startFile) {
    rebuild();
    // rebuild() drew the header and title row for the starting cursor, so both are drawn again
    // once the cursor has moved to the entry.
    if (!startFile.empty()) {
        listPage_.cursorToEntry(startFile);
        listScreen_.drawListHeader();
        listScreen_.drawTitleRow();
    }
    while (true) {
        if (rereadDue_) {
            rebuild();
        }
        idle();
        if (apply(listKeys_.run())) {
            return;
        }
    }
}

// Several flags can come at once. With reread and keepMouse together, the next pass of run()
// rebuilds the screen and leaves the pointer alone; keepMouse without reread has no effect.
// quietNextRead is acted on here, before that rebuild reads the directory.
bool MainLoop::apply(Refresh refresh) {
    if (has(refresh, Refresh::diskFull)) {
        diskFullBox();
    }
    if (has(refresh, Refresh::titleRow)) {
        listScreen_.drawTitleRow();
    }
    if (has(refresh, Refresh::quietNextRead)) {
        fileList_.setSortStateQuiet(true);
    }
    if (has(refresh, Refresh::reread)) {
        rereadDue_ = true;
        keepMouse_ = has(refresh, Refresh::keepMouse);
    }
    return has(refresh, Refresh::quit);
}

Refresh MainLoop::openMenus(MenuId first) {
    MenuId id = first;
    // Each handover closes the box before the neighbour opens: one menu at a time.
    while (true) {
        const Refresh refresh = runMenu(id);
        MenuId next{};
        const std::uint8_t chain = menuBar_.menuChain;
        // Three things end the walk: the menu gave a result, the chain still names this menu's own
        // cell, or the chain leads to no menu. A result wins over a handover, so a command's
        // Refresh is not lost.
        if (refresh != Refresh::none || chain == menuBarCell(id).ownChain ||
            !menuForChain(chain, id, next)) {
            return refresh;
        }
        id = next;
    }
}

Refresh MainLoop::runMenu(MenuId id) {
    lastMenu_ = id;
    anyMenuYet_ = true;
    if (const MenuSpec* spec = plainBarMenu(id)) {
        return menu_.run(*spec);
    }
    switch (id) {
        case MenuId::print:
            return printMenu_.run();
        case MenuId::drive:
            return driveDirs_.driveMenu();
        case MenuId::dir:
            return driveDirs_.dirMenu();
        default:
            return Refresh::none;
    }
}

Refresh MainLoop::print(bool withPageRange) {
    printRun_.startPrintRun(listFiles_, withPageRange);
    listPage_.drawCursor();
    listScreen_.drawTitleRow();
    return Refresh::none;
}

// Goes by the entry under the cursor, whatever is tagged: on anything but a file the box appears
// and nothing is printed.
Refresh MainLoop::redirect() {
    if (fileInfo_.kindUnderCursor() != EntryKind::file) {
        notValidTextFileBox();
        return Refresh::none;
    }
    return printRun_.redirectToFile(listFiles_);
}

Refresh MainLoop::enterEntry() {
    const EntryKind kind = fileInfo_.showFileInfo();
    return openMenus(kind == EntryKind::file ? MenuId::view : MenuId::dir);
}

void MainLoop::notValidTextFileBox() {
    const std::uint8_t hl = settings_.highlite();
    flashMessage(screen_, input_,
                 {.top = 7,
                  .left = 20,
                  .bottom = 11,
                  .right = 53,
                  .row = 9,
                  .col = 22,
                  .text = "Not a Valid Text File!",
                  .fill = hl,
                  .frame = settings_.mark(),
                  .beep = BeepKind::error});
}

void MainLoop::diskFullBox() {
    const std::uint8_t n = settings_.normal();
    screen_.openFramedWindow(1, 1, 3, 78, n, n);
    screen_.putStringAt(2, 4, " DISK FULL! Save not complete.", n);
    input_.beep(BeepKind::error);
    scrollDelay(input_, settings_.mouseScrollSpeed());
    // If no key ended the wait, the buttons have to come up before the box closes, or the list
    // could act on the same press.
    if (!input_.waitKeyOrClick()) {
        mouse_.waitButtonsUp();
    }
    screen_.closeWindow();
}

}  // namespace qv
