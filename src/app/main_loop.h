// The main loop: builds the main screen, runs the list key handler, and turns
// its commands into the menus of the bar, following their handovers.
#pragma once

#include <cstdint>

#include "screen/menu_bar.h"

namespace qv {

class App;
class PrintRun;
class PrinterOutput;
class Menus;
struct LaterScreens;

class MainLoop {
public:
    MainLoop(App& app, Menus& menus, LaterScreens& later, PrintRun& printRun,
             PrinterOutput& output);

    // Returns when the Quit menu is answered Yes.
    void mainLoop();

    bool rebuildRequested = false;
    // Set by the delete of the entry under the cursor: the next rebuild keeps
    // the mouse where it is.
    bool afterListDelete = false;

    // One rebuild of the whole main screen (read, first page, header).
    void rebuild();

private:
    enum class Next { idle, quit };
    void idle();
    Next dispatch(std::uint8_t command);
    Next openMenus(MenuId first);
    // Runs one menu; answers false when the loop is to stop following the chain.
    bool runMenu(MenuId id, bool& quit);
    void printRun(bool withPageRange);
    void redirect();
    void enterCommand();
    void notValidTextFileBox();
    void diskFullBox();
    void copyOrMove(bool moveMode);

    App& app_;
    Menus& menus_;
    LaterScreens& later_;
    PrintRun& printRun_;
    PrinterOutput& output_;
    MenuId lastMenu_ = MenuId::view;
    bool anyMenuYet_ = false;
    int mouseX_ = 0, mouseY_ = 0;
};

}  // namespace qv
