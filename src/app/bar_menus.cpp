/*
 * Describes five pull-down menus as data and runs them through the shared menu engine, turning the
 * chosen item into a command. View, File and Quit close on a choice and act on it after the engine
 * has returned, while Set and Help run their command from inside the callback with the box still
 * open. In both cases the callback's answer decides whether the menu closes. The refresh flags of
 * the commands are passed up to the caller, and item numbers tie the layouts, key lists and
 * handlers together.
 */
#include "app/bar_menus.h"

#include "screen/input.h"
#include "screen/keys.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

// The values are positions in the menu's key list and text, so the enumerators must stay in the
// order of the items.
enum ViewItem { viewFile };
enum FileItem { copyFiles, moveFiles, deleteFiles };
// helpAbort comes to 4, the index of the Esc key in kHelpMenu, which uses it as its abort item.
enum HelpItem { helpScreen, altKeys, ctrlKeys, mouseHelp, helpAbort };

}  // namespace

// Items stand two rows apart, as the double \r in the text shows: item 0 is on row 6 and Abort on
// row 6 + 2 = 8, which is also the last pointer row. The selection bar spans the columns just
// inside the box, 16 to 31 for a box from 15 to 32.
const MenuSpec kViewMenu{
    .id = MenuId::view,
    .box = {4, 15, 10, 32},
    .textRow = 6,
    .textCol = 17,
    .text = "[V]iew file\r\r[Esc]  Abort\r",
    .firstItemRow = 6,
    .itemCount = 2,
    .firstSelected = 0,
    .barLeft = 16,
    .barRight = 31,
    .keys = {'V', key::kEsc},
    .abortItem = 1,
    .mouseTop = 6,
    .mouseBottom = 8,
    .mapsOwnClicks = true,
};
// Four items from row 7 put Abort on 7 + 2 * 3 = 13, so mouseBottom must follow when an item is
// added.
const MenuSpec kFileMenu{
    .id = MenuId::file,
    .box = {4, 30, 15, 60},
    .textRow = 7,
    .textCol = 31,
    .text =
        "  [C]opy   tagged files\r\r  [M]ove   tagged files\r\r"
        "  [D]elete tagged files\r\r  [Esc]    Abort",
    .firstItemRow = 7,
    .itemCount = 4,
    .firstSelected = 0,
    .barLeft = 31,
    .barRight = 59,
    .keys = {'C', 'M', 'D', key::kEsc},
    .abortItem = 3,
    .mouseTop = 7,
    .mouseBottom = 13,
    .mapsOwnClicks = false,
};
const MenuSpec kSetMenu{
    .id = MenuId::set,
    .box = {4, 50, 10, 70},
    .textRow = 6,
    .textCol = 55,
    .text = "[S]ettings \r\r[Esc] Abort",
    .firstItemRow = 6,
    .itemCount = 2,
    .firstSelected = 0,
    .barLeft = 51,
    .barRight = 69,
    .keys = {'S', key::kEsc},
    .abortItem = 1,
    .mouseTop = 6,
    .mouseBottom = 8,
    .mapsOwnClicks = false,
};
// Five items from row 6 end on row 6 + 2 * 4 = 14.
const MenuSpec kHelpMenu{
    .id = MenuId::help,
    .box = {4, 54, 16, 79},
    .textRow = 6,
    .textCol = 60,
    .text = "[H]elp screen\r\r[A]lt-keys\r\r[C]trl-keys\r\r[M]ouse help\r\r[Esc]  Abort",
    .firstItemRow = 6,
    .itemCount = 5,
    .firstSelected = 0,
    .barLeft = 55,
    .barRight = 78,
    .keys = {'H', 'A', 'C', 'M', key::kEsc},
    .abortItem = helpAbort,
    .mouseTop = 6,
    .mouseBottom = 14,
    .mapsOwnClicks = false,
};
// The question takes the first text row, 5, so the items begin two rows below it, on 7.
// runQuitMenu takes an item end as Yes without looking at the index, and so relies on [N]o being
// the abort item.
const MenuSpec kQuitMenu{
    .id = MenuId::quit,
    .box = {4, 56, 11, 79},
    .textRow = 5,
    .textCol = 57,
    .text = "  Quit Quenvaril?\r\r       [Y]es\r\r       [N]o",
    .firstItemRow = 7,
    .itemCount = 2,
    .firstSelected = 0,
    .barLeft = 57,
    .barRight = 78,
    .keys = {'Y', 'N'},
    .abortItem = 1,
    .mouseTop = 7,
    .mouseBottom = 9,
    .mapsOwnClicks = true,
};

// The callback records the viewer in the bar's chain value while the menu is still running, then
// closes it.
Refresh BarMenus::runViewMenu() {
    const MenuChoice choice = menu_.run(kViewMenu, [&](int, KeyCode) {
        bar_.menuChain = kChainViewer;
        return true;
    });
    if (choice.end != MenuEnd::item || choice.item != viewFile) {
        return Refresh::none;
    }
    // The added flag keeps the result from ever being none, which makes MainLoop::openMenus return
    // instead of following the chain value, and it quiets the sort state at the next directory
    // read.
    return commands_.run(Command::viewFile) | Refresh::quietNextRead;
}

Refresh BarMenus::runQuitMenu() {
    const MenuChoice choice = menu_.run(kQuitMenu, [](int, KeyCode) { return true; });
    return choice.end == MenuEnd::item ? Refresh::quit : Refresh::none;
}

Refresh BarMenus::runFileMenu() {
    const MenuChoice choice = menu_.run(kFileMenu, [](int, KeyCode) { return true; });
    if (choice.end != MenuEnd::item) {
        return Refresh::none;
    }
    switch (choice.item) {
        case copyFiles:
            // The title row is asked for in addition to the command's own flags, even when nothing
            // was copied.
            return commands_.run(Command::copyTagged) | Refresh::titleRow;
        case moveFiles:
            return commands_.run(Command::moveTagged) | Refresh::titleRow;
        default:
            // The tags are gone whatever was deleted: the list is read again.
            return commands_.run(Command::deleteTagged) | Refresh::reread;
    }
}

// The callback may run several times before the menu closes, so the flags of every visit are
// gathered in one variable outside it.
Refresh BarMenus::runSettingsMenu() {
    Refresh refresh = Refresh::none;
    menu_.run(kSetMenu, [&](int, KeyCode) {
        refresh |= commands_.run(Command::defaultSettings);
        // After the colour screen the menu closes and the main screen is built anew.
        const bool leave = has(refresh, Refresh::reread);
        if (!leave) {
            // Back in the menu with its first item selected, whichever was.
            menu_.paintItem(kSetMenu, menu_.selected, bar_.menuColour);
            // The old item is painted plain before the selection moves and item 0 is lit. With
            // item 0 already selected it is painted twice and ends up lit; lighting it first would
            // leave it plain.
            menu_.selected = 0;
            menu_.paintItem(kSetMenu, 0, settings_.highlite());
        }
        return leave;
    });
    return refresh;
}

// The menu stays open from one help screen to the next until a command asks for it to close or the
// user leaves.
Refresh BarMenus::runHelpMenu() {
    // Indexed by item number, so the order is that of the menu. There is no entry for Abort, item
    // 4, which must not reach the callback.
    constexpr Command kItems[] = {Command::helpScreen, Command::altKeyList, Command::ctrlKeyList,
                                  Command::mouseKeyList};
    Refresh refresh = Refresh::none;
    menu_.run(
        kHelpMenu,
        [&](int item, KeyCode) {
            // Kept apart from the gathered flags, so that closing depends on this command alone.
            const Refresh r = commands_.run(kItems[item]);
            refresh |= r;
            return has(r, Refresh::closeMenu);
        },
        [](KeyCode k) {
            // Extra keys beside the listed ones: the mapper answers an item index, or -1 for no
            // item. F1 gives item 0, and q or Q gives the abort item, 4.
            if (k == key::F(1)) {
                return static_cast<int>(helpScreen);
            }
            return Input::toUpper(key::charOf(k)) == 'Q' ? kHelpMenu.abortItem : -1;
        });
    return refresh;
}

}  // namespace qv
