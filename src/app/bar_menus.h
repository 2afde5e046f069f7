// The pull-down menus of the bar that are plain item lists: View, File, Set,
// Help and Quit. (Print belongs to printing, X Drive and Dir to the file list.)
#pragma once

#include "screen/command.h"
#include "screen/pull_down_menu.h"

namespace qv {

class SettingsRecord;

extern const MenuSpec kViewMenu;
extern const MenuSpec kFileMenu;
extern const MenuSpec kSetMenu;
extern const MenuSpec kHelpMenu;
extern const MenuSpec kQuitMenu;

class BarMenus {
public:
    BarMenus(PullDownMenu& menu, MenuBar& bar, SettingsRecord& settings, Commands& commands)
        : menu_(menu), bar_(bar), settings_(settings), commands_(commands) {}

    // Each runs its menu and what was chosen there; a handover to a neighbour
    // is left in the bar's chain value.
    Refresh runViewMenu();
    Refresh runFileMenu();
    Refresh runSettingsMenu();
    Refresh runHelpMenu();
    Refresh runQuitMenu();

private:
    PullDownMenu& menu_;
    MenuBar& bar_;
    SettingsRecord& settings_;
    Commands& commands_;
};

}  // namespace qv
