#include "app/main_loop.h"

#include "app/app.h"
#include "app/hot_key_actions.h"
#include "app/menus.h"
#include "printing/print_run.h"
#include "printing/printer_output.h"
#include "screen/keys.h"

namespace qv {

namespace {

constexpr unsigned kBoxPause = 90;
// The list area the pointer is kept in: columns 1 to 78, rows 3 to 24.
constexpr int kListLeft = 1, kListTop = 3, kListRight = 78, kListBottom = 24;

struct CommandRoute {
    std::uint8_t command;
    MenuId menu;
};
constexpr CommandRoute kMenuCommands[] = {
    {'S', MenuId::set},   {key::kEsc, MenuId::quit}, {'F', MenuId::file}, {'D', MenuId::dir},
    {'P', MenuId::print}, {'H', MenuId::help},       {'V', MenuId::view}, {'X', MenuId::drive},
};

}  // namespace

MainLoop::MainLoop(App& app, Menus& menus, LaterScreens& later, PrintRun& printRun,
                   PrinterOutput& output)
    : app_(app), menus_(menus), later_(later), printRun_(printRun), output_(output) {}

void MainLoop::rebuild() {
    while (true) {
        app_.listPage.resetCopies();
        rebuildRequested = false;
        app_.menuBar.menuColour = app_.settings.mark();
        app_.screen.fillRect(0, 0, 24, 79, app_.settings.normal());
        app_.listScreen.drawFrame();
        app_.fileList.readDirectory();
        if (!app_.fileList.rereadRequested) {
            break;
        }
    }
    app_.listPage.drawFirstPage();
    app_.listPage.cursor = SlotPos{};
    app_.listPage.drawCursor();
    app_.listScreen.drawListHeader();
    app_.listScreen.drawTitleRow();
    if (!afterListDelete) {
        app_.listPage.cursor = SlotPos{};
        app_.mouse.confineToCells(kListLeft, kListTop, kListRight, kListBottom);
        const bool fromDriveOrDir =
            anyMenuYet_ && (lastMenu_ == MenuId::dir || lastMenu_ == MenuId::drive);
        if (app_.mouse.present && !fromDriveOrDir) {
            app_.mouse.pollMouse();
            mouseX_ = app_.mouse.x;
            mouseY_ = app_.mouse.y;
        }
    }
    afterListDelete = false;
}

void MainLoop::idle() {
    app_.listKeys.rereadRequested = false;
    app_.listKeys.printNowRequested = false;
    app_.fileList.rereadRequested = false;
    app_.mouse.mouseMoveTo(mouseX_, mouseY_);
    app_.input.flushKeys();
}

void MainLoop::mainLoop() {
    rebuild();
    while (true) {
        if (rebuildRequested) {
            rebuild();
        }
        idle();
        const std::uint8_t command = app_.listKeys.listKeyHandler();
        if (app_.listKeys.printNowRequested) {
            printRun(true);
        }
        if (app_.listKeys.rereadRequested || app_.fileList.rereadRequested) {
            rebuildRequested = true;
            continue;
        }
        if (dispatch(command) == Next::quit) {
            return;
        }
    }
}

MainLoop::Next MainLoop::dispatch(std::uint8_t command) {
    if (command == key::kEnter) {
        enterCommand();
        return Next::idle;
    }
    if (command == 'R') {
        redirect();
        return Next::idle;
    }
    for (const auto& route : kMenuCommands) {
        if (route.command == command) {
            return openMenus(route.menu);
        }
    }
    return Next::idle;
}

MainLoop::Next MainLoop::openMenus(MenuId first) {
    MenuId id = first;
    bool quit = false;
    // Each handover closes the box before the neighbour opens: one menu at a time.
    while (runMenu(id, quit)) {
        MenuId next{};
        const std::uint8_t chain = app_.menuBar.menuChain;
        if (chain == menuBarCell(id).ownChain || !menuForChain(chain, id, next)) {
            break;
        }
        id = next;
    }
    return quit ? Next::quit : Next::idle;
}

bool MainLoop::runMenu(MenuId id, bool& quit) {
    lastMenu_ = id;
    anyMenuYet_ = true;
    MenuCommand c = MenuCommand::none;
    switch (id) {
        case MenuId::view:
            c = menus_.runViewMenu();
            if (c == MenuCommand::view) {
                if (later_.runViewer) {
                    later_.runViewer();
                }
                app_.fileList.suppressSortState = true;
                return false;
            }
            return true;
        case MenuId::print:
            c = menus_.runPrintMenu();
            if (c == MenuCommand::print) {
                printRun(false);
                return false;
            }
            if (c == MenuCommand::redirect) {
                redirect();
                return false;
            }
            if (c == MenuCommand::rebuild) {
                rebuildRequested = true;
                return false;
            }
            return true;
        case MenuId::file:
            c = menus_.runFileMenu();
            if (c == MenuCommand::copy || c == MenuCommand::move) {
                copyOrMove(c == MenuCommand::move);
                return false;
            }
            if (c == MenuCommand::remove) {
                if (later_.deleteTagged) {
                    later_.deleteTagged();
                }
                rebuildRequested = true;
                return false;
            }
            return true;
        case MenuId::drive: {
            const MenuResult r = app_.driveDirs.driveMenu();
            rebuildRequested = r == MenuResult::changed;
            return r == MenuResult::left || r == MenuResult::right;
        }
        case MenuId::dir: {
            const MenuResult r = app_.driveDirs.dirMenu();
            rebuildRequested = r == MenuResult::changed;
            return r == MenuResult::left || r == MenuResult::right;
        }
        case MenuId::set:
            c = menus_.runSettingsMenu();
            rebuildRequested = c == MenuCommand::rebuild;
            return !rebuildRequested;
        case MenuId::help:
            c = menus_.runHelpMenu();
            rebuildRequested = c == MenuCommand::rebuild;
            return !rebuildRequested;
        case MenuId::quit:
            quit = menus_.runQuitMenu() == MenuCommand::quit;
            return !quit;
    }
    return false;
}

void MainLoop::printRun(bool withPageRange) {
    printRun_.startPrintRun(withPageRange);
    app_.listKeys.printNowRequested = false;
    app_.listPage.drawCursor();
    app_.listScreen.drawTitleRow();
}

void MainLoop::redirect() {
    if (app_.fileInfo.kindUnderCursor() != EntryKind::file) {
        notValidTextFileBox();
        return;
    }
    if (output_.redirectToFile()) {
        rebuildRequested = true;
    }
}

void MainLoop::enterCommand() {
    const EntryKind kind = app_.fileInfo.showFileInfo();
    openMenus(kind == EntryKind::file ? MenuId::view : MenuId::dir);
}

void MainLoop::notValidTextFileBox() {
    TextScreen& s = app_.screen;
    const std::uint8_t hl = app_.settings.highlite();
    s.openFramedWindow(7, 20, 11, 53, hl, app_.settings.mark());
    s.putStringAt(9, 22, "Not a Valid Text File!", hl);
    app_.input.beep(BeepKind::error);
    app_.input.delayHundredths(kBoxPause);
    s.closeWindow();
}

void MainLoop::diskFullBox() {
    TextScreen& s = app_.screen;
    const std::uint8_t n = app_.settings.normal();
    s.openFramedWindow(1, 1, 3, 78, n, n);
    s.putStringAt(2, 4, " DISK FULL! Save not complete.", n);
    app_.input.beep(BeepKind::error);
    scrollDelay(app_.input, app_.settings.mouseScrollSpeed());
    if (!app_.input.waitKeyOrClick()) {
        app_.mouse.waitButtonsUp();
    }
    s.closeWindow();
}

void MainLoop::copyOrMove(bool moveMode) {
    if (!later_.copyOrMoveTagged) {
        return;
    }
    const CopyOutcome out = later_.copyOrMoveTagged(moveMode);
    if (out.diskFull) {
        diskFullBox();
    }
    app_.listScreen.drawTitleRow();
    if (out.reread) {
        rebuildRequested = true;
    }
}

}  // namespace qv
