/*
 * Describes five pull-down menus as constant data and finds one by its menu id. MainLoop::runMenu
 * asks plainBarMenu first and hands the spec it gets to PullDownMenu::run, so these menus are
 * changed by editing data. The text, item count, abort index and mouse rows describe the same
 * layout and have to be changed together. Items stand on every second row, because the texts put
 * two returns between them.
 */
#include "app/bar_menus.h"

#include <initializer_list>

#include "screen/keys.h"

namespace qv {

// Two items from row 6, two rows apart, put the last on row 8, which is mouseBottom. The bar runs
// from column 16 to 31, one column inside the box edges at 15 and 32. abortItem counts from zero,
// so 1 is the Esc item.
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
    .items = {{
        {.key = 'V',
         .command = Command::viewFile,
         .closesFirst = true,
         .also = Refresh::quietNextRead},
        {.key = key::kEsc},
    }},
    .abortItem = 1,
    .mouseTop = 6,
    .mouseBottom = 8,
    .mapsOwnClicks = true,
};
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
    .items = {{
        {.key = 'C',
         .command = Command::copyTagged,
         .closesFirst = true,
         .also = Refresh::titleRow},
        {.key = 'M',
         .command = Command::moveTagged,
         .closesFirst = true,
         .also = Refresh::titleRow},
        // The tags are gone whatever was deleted: the list is read again.
        {.key = 'D',
         .command = Command::deleteTagged,
         .closesFirst = true,
         .also = Refresh::reread},
        {.key = key::kEsc},
    }},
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
    .items = {{{.key = 'S', .command = Command::defaultSettings}, {.key = key::kEsc}}},
    .abortItem = 1,
    .mouseTop = 6,
    .mouseBottom = 8,
    .mapsOwnClicks = false,
    // After the colour screen the menu closes and the main screen is built anew.
    .closesOn = Refresh::reread,
    .backToFirst = true,
};
// The extra keys name items by index: F1 stands for item 0, the help screen, and Q for item 4,
// which is also abortItem. Inserting an item shifts these numbers.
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
    .items = {{
        {.key = 'H', .command = Command::helpScreen},
        {.key = 'A', .command = Command::altKeyList},
        {.key = 'C', .command = Command::ctrlKeyList},
        {.key = 'M', .command = Command::mouseKeyList},
        {.key = key::kEsc},
    }},
    .moreKeys = {{{.scan = key::scanF1, .item = 0}, {.ch = 'Q', .item = 4}}},
    .abortItem = 4,
    .mouseTop = 6,
    .mouseBottom = 14,
    .mapsOwnClicks = false,
};
// The question takes row 5, so the text starts two rows above the first item. N carries no command
// and is the abort item.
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
    .items = {{{.key = 'Y', .command = Command::quit, .closesFirst = true}, {.key = 'N'}}},
    .abortItem = 1,
    .mouseTop = 7,
    .mouseBottom = 9,
    .mapsOwnClicks = true,
};

const MenuSpec* plainBarMenu(MenuId id) {
    for (const MenuSpec* spec : {&kViewMenu, &kFileMenu, &kSetMenu, &kHelpMenu, &kQuitMenu}) {
        if (spec->id == id) {
            return spec;
        }
    }
    // Print, Drive and Dir end here, so a caller has to test for null before using the spec.
    return nullptr;
}

}  // namespace qv
