// The pull-down menus of the bar that are plain item lists: View, File, Set,
// Help and Quit. (Print belongs to printing, X Drive and Dir to the file list.)
#pragma once

#include "screen/pull_down_menu.h"

namespace qv {

extern const MenuSpec kViewMenu;
extern const MenuSpec kFileMenu;
extern const MenuSpec kSetMenu;
extern const MenuSpec kHelpMenu;
extern const MenuSpec kQuitMenu;

// The plain menu of this bar cell, or null for the menus with owners of their own.
const MenuSpec* plainBarMenu(MenuId id);

}  // namespace qv
