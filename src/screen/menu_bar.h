// The menu bar on rows 2 to 4 of the main screen: its cells, their borders, the
// command each cell stands for, and the chain value every menu hands over with.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screen/command.h"

namespace qv {

class TextScreen;
class SettingsRecord;

enum class MenuId : std::uint8_t { view, print, file, drive, dir, set, help, quit };
inline constexpr int kMenuCount = 8;

struct MenuBarCell {
    MenuId id;
    const char* word;  // as on row 3, hot letter first
    Command command;   // what a click on the cell asks for
    int leftBorder, rightBorder;
    std::uint8_t ownChain;               // menuChain value while the menu is open
    std::uint8_t leftChain, rightChain;  // handover to the neighbours
};

// Bar columns 16 to 78 in order; the margins cell is columns 1 to 14.
inline constexpr std::array<MenuBarCell, kMenuCount> kMenuBarCells = {{
    {MenuId::view, " View  ", Command::viewMenu, 15, 23, 1, 9, 2},
    {MenuId::print, " Print ", Command::printMenu, 23, 31, 2, 1, 3},
    {MenuId::file, " File ", Command::fileMenu, 31, 38, 3, 2, 4},
    {MenuId::drive, " X Drive ", Command::driveMenu, 38, 48, 5, 4, 6},
    {MenuId::dir, " Dir ", Command::dirMenu, 48, 54, 6, 5, 7},
    {MenuId::set, " Set  ", Command::setMenu, 54, 61, 7, 6, 8},
    {MenuId::help, " Help ", Command::helpMenu, 61, 68, 8, 7, 9},
    {MenuId::quit, " Quit Qv  ", Command::quitMenu, 68, 79, 9, 8, 1},
}};

// 4 is X Drive when the File menu hands over, and File when X Drive does.
inline constexpr std::uint8_t kChainFileOrDrive = 4;

const MenuBarCell& menuBarCell(MenuId id);
// The menu a chain value names when the menu `from` handed over with it.
bool menuForChain(std::uint8_t chain, MenuId from, MenuId& next);
// The command a select click at this column of rows 0 to 3 gives: the format
// options on the margins cell, otherwise the cell's command.
Command menuBarCommandAt(int col);

// The bar's three rows as CP437 text; row 3 carries the hot-letter markup.
std::string menuBarRow(int row);

// The state the menus share: the chain value and the menu colour (a copy of
// MARK taken at every rebuild).
struct MenuBar {
    std::uint8_t menuChain = 0;
    std::uint8_t menuColour = 0x1F;

    void draw(TextScreen& screen, const SettingsRecord& settings) const;
};

}  // namespace qv
