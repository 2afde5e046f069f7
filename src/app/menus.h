// The pull-down menus of the bar that are plain item lists: View, Print, File,
// Set, Help and Quit (X Drive and Dir belong to the drive and directory code).
#pragma once

#include <cstdint>

#include "screen/pull_down_menu.h"

namespace qv {

class App;
class PrinterOutput;
class ListScreen;
class ListActions;
struct LaterScreens;

enum class MenuCommand { none, view, print, redirect, copy, move, remove, quit, rebuild };

extern const MenuSpec kViewMenu;
extern const MenuSpec kPrintMenu;
extern const MenuSpec kFileMenu;
extern const MenuSpec kSetMenu;
extern const MenuSpec kHelpMenu;
extern const MenuSpec kQuitMenu;

class Menus {
public:
    Menus(App& app, PullDownMenu& menu, MenuBar& bar, ListScreen& listScreen, ListActions& actions,
          LaterScreens& later, PrinterOutput& output);

    MenuCommand runViewMenu();
    MenuCommand runPrintMenu();
    MenuCommand runFileMenu();
    MenuCommand runSettingsMenu();
    MenuCommand runHelpMenu();
    MenuCommand runQuitMenu();

    // The print menu's switches.
    void togglePica();
    void toggleNlq();
    void toggleCompress();
    void toggleSpecial();
    void toggleHeader();

private:
    void drawPrintSwitches();
    void drawPrintMenuValues();
    void paintPmodeCells(int selected);
    std::string printTargetName() const;

    App& app_;
    PullDownMenu& menu_;
    MenuBar& bar_;
    ListScreen& listScreen_;
    ListActions& actions_;
    LaterScreens& later_;
    PrinterOutput& output_;
    bool rebuild_ = false;
};

}  // namespace qv
