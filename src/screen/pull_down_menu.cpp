/*
 * Runs a menu given as data: it opens a framed box under the bar, paints the text, then loops on
 * keys and clicks until an item, an abort or a neighbour ends it. run does everything between open
 * and close, and menus with their own loop call the same pieces in that order. The result goes
 * back as a MenuChoice, while a move to a neighbour is also left in bar_.menuChain for whoever
 * reads the bar next.
 */
#include "screen/pull_down_menu.h"

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr int kBarRow = 4;
constexpr std::uint8_t kJoinLeft = 188, kJoinRight = 200, kJoinStraight = 186;

}  // namespace

PullDownMenu::PullDownMenu(TextScreen& screen, Input& input, Mouse& mouse, SettingsRecord& settings,
                           MenuBar& bar)
    : screen_(screen), input_(input), mouse_(mouse), settings_(settings), bar_(bar) {}

// Blanks the inside of the bar cell on row 4 and sets its two borders. A border in the same column
// as the box's frame runs straight down; one in another column gets a corner that turns towards
// the box.
void PullDownMenu::joinToBar(MenuId id, const MenuBox& box) {
    const MenuBarCell& cell = menuBarCell(id);
    const std::uint8_t normal = settings_.normal();
    for (int col = cell.leftBorder + 1; col < cell.rightBorder; ++col) {
        screen_.moveTo(kBarRow, col);
        screen_.writeCell(' ', normal);
    }
    screen_.moveTo(kBarRow, cell.leftBorder);
    screen_.writeCell(cell.leftBorder == box.left ? kJoinStraight : kJoinLeft, normal);
    screen_.moveTo(kBarRow, cell.rightBorder);
    screen_.writeCell(cell.rightBorder == box.right ? kJoinStraight : kJoinRight, normal);
}

// The cursor and pointer are saved first because drawing the frame moves the cursor and the
// pointer is placed on the menu below. There is one set of saved fields, so each open needs its
// close before the next open on this object.
void PullDownMenu::open(MenuId id, const MenuBox& box, int mouseTop, int mouseBottom,
                        int pointerRow) {
    savedRow_ = screen_.cursorRow;
    savedCol_ = screen_.cursorCol;
    savedMouseX_ = mouse_.x;
    savedMouseY_ = mouse_.y;
    bar_.menuChain = menuBarCell(id).ownChain;
    screen_.openFramedWindow(box.top, box.left, box.bottom, box.right, bar_.menuColour,
                             settings_.normal());
    mouse_.confineToCells(box.left, mouseTop, box.right, mouseBottom);
    mouse_.mouseMoveTo(Mouse::cellToPixel(box.left + 1), Mouse::cellToPixel(pointerRow));
    // Comes after the frame so that the joins win wherever both touch the same cell.
    joinToBar(id, box);
    screen_.currentAttr = bar_.menuColour;
}

void PullDownMenu::close() {
    // Besides the cells this brings back windowBox as it was pushed, which is the menu's own box
    // and not the one current before open.
    screen_.closeWindow();
    mouse_.setMouseArea(kListMouseArea);
    screen_.moveTo(savedRow_, savedCol_);
    mouse_.mouseMoveTo(savedMouseX_, savedMouseY_);
}

void PullDownMenu::paintItem(const MenuSpec& spec, int item, std::uint8_t attribute) {
    const WindowBox saved = screen_.windowBox;
    screen_.windowBox.left = static_cast<std::uint8_t>(spec.barLeft);
    // paintBar stops one column before windowBox.right, so one is added to get barRight itself
    // painted. Items lie two rows apart: with firstItemRow 6, item 2 is on row 10. Hot letters
    // take the bar's attribute too, since the whole cell is recoloured.
    screen_.windowBox.right = static_cast<std::uint8_t>(spec.barRight + 1);
    screen_.moveTo(spec.firstItemRow + 2 * item, spec.barLeft);
    screen_.paintBar(attribute);
    screen_.windowBox = saved;
}

// The mouse is polled before the keyboard, so a button wins when both are ready. Since 0 means a
// button, callers must test for it before they split the code into character and scan code.
KeyCode PullDownMenu::waitKeyOrButton() {
    while (true) {
        if (mouse_.present) {
            mouse_.pollMouse();
            if (mouse_.any != 0) {
                return 0;
            }
        }
        if (input_.keyWaiting()) {
            return input_.readKey();
        }
        input_.idle();
    }
}

int PullDownMenu::handoverColumn(const MenuBox& box, int col) {
    if (col == box.left) {
        return -1;
    }
    if (col == box.right) {
        return 1;
    }
    return 0;
}

// Replaces the chain value that open set for this menu with that of the neighbour; any direction
// below 0 is left, all others are right.
void PullDownMenu::handOver(MenuId id, int direction) {
    const MenuBarCell& cell = menuBarCell(id);
    bar_.menuChain = direction < 0 ? cell.leftChain : cell.rightChain;
}

MenuChoice PullDownMenu::run(const MenuSpec& spec, const Perform& perform, const KeyMap& keyMap,
                             const Repaint& repaint, const ClickHook& click) {
    open(spec.id, spec.box, spec.mouseTop, spec.mouseBottom, spec.firstItemRow);
    const WindowBox saved = screen_.windowBox;
    // A newline in the markup returns to windowBox.left, so the text column is put there while the
    // text is written, or the later lines would start on the frame.
    screen_.windowBox.left = static_cast<std::uint8_t>(spec.textCol);
    screen_.moveTo(spec.textRow, spec.textCol);
    screen_.currentAttr = bar_.menuColour;
    screen_.putString(spec.text);
    screen_.windowBox = saved;

    selected = spec.firstSelected;
    // Paints the old item back in the menu colour before the new one is lit, so only one item
    // shows the bar. The first call passes the item already selected, which just lights it.
    // repaint runs last and can therefore paint over the bar.
    auto select = [&](int item) {
        paintItem(spec, selected, bar_.menuColour);
        selected = item;
        paintItem(spec, selected, settings_.highlite());
        if (repaint) {
            repaint(selected);
        }
    };
    select(selected);
    // A button still down from before the menu opened must not count as a click in it.
    mouse_.waitButtonsUp();

    MenuChoice choice;
    auto finish = [&](MenuEnd end, int item, KeyCode key) {
        choice = MenuChoice{end, item, key};
        if (end == MenuEnd::left || end == MenuEnd::right) {
            handOver(spec.id, end == MenuEnd::left ? -1 : 1);
        }
    };
    // Performs an item; answers true when the menu is to close.
    auto doItem = [&](int item, KeyCode key) {
        // The abort item never reaches perform, whether it comes by Enter, letter or click.
        if (item == spec.abortItem) {
            finish(MenuEnd::abort, item, key);
            return true;
        }
        if (perform(item, key)) {
            finish(MenuEnd::item, item, key);
            return true;
        }
        return false;
    };

    while (true) {
        const KeyCode k = waitKeyOrButton();
        if (k == 0) {
            // Taken before the wait, which lasts until the buttons are up again.
            const bool leftButton = mouse_.left != 0;
            mouse_.waitButtonsUp();
            if (!leftButton) {
                finish(MenuEnd::abort, -1, 0);
                break;
            }
            const int row = mouse_.row();
            const int col = mouse_.col();
            // The hook comes before the frame columns and item rows, so a click it handles reaches
            // neither of them.
            if (click && click(row, col)) {
                continue;
            }
            if (const int dir = handoverColumn(spec.box, col); dir != 0) {
                finish(dir < 0 ? MenuEnd::left : MenuEnd::right, -1, 0);
                break;
            }
            if (spec.mapsOwnClicks) {
                const int item = row == spec.firstItemRow ? 0 : spec.abortItem;
                select(item);
                if (doItem(item, 0)) {
                    break;
                }
                continue;
            }
            const int offset = row - spec.firstItemRow;
            // Rows between two items do nothing; every item row, the Print
            // menu's ninth (Abort) included, does its item.
            if (offset >= 0 && offset % 2 == 0 && offset / 2 < spec.itemCount) {
                select(offset / 2);
                if (doItem(selected, 0)) {
                    break;
                }
            }
            continue;
        }
        const std::uint8_t ch = Input::toUpper(key::charOf(k));
        const std::uint8_t scan = key::scanOf(k);
        if (ch == key::kEsc) {
            finish(MenuEnd::abort, -1, k);
            break;
        }
        if (ch == key::kEnter) {
            if (doItem(selected, k)) {
                break;
            }
            continue;
        }
        if (ch == 0 && scan == key::scanDown) {
            // Wraps at both ends: of 4 items, down from 3 gives 4 % 4 = 0 and up from 0 gives 3 %
            // 4 = 3. Adding itemCount before the modulo keeps the left side from going negative.
            select((selected + 1) % spec.itemCount);
            continue;
        }
        if (ch == 0 && scan == key::scanUp) {
            select((selected + spec.itemCount - 1) % spec.itemCount);
            continue;
        }
        if (ch == 0 && (scan == key::scanLeft || scan == key::scanRight)) {
            finish(scan == key::scanLeft ? MenuEnd::left : MenuEnd::right, -1, k);
            break;
        }
        // keyMap goes first, and the letters are tried only if it gives a negative item. The ch
        // test keeps keys without a character from matching a 0 in the keys array. An item done
        // this way does not move the bar, so the item reported can differ from selected.
        int item = keyMap ? keyMap(k) : -1;
        for (int i = 0; item < 0 && i < spec.itemCount; ++i) {
            if (ch != 0 && spec.keys[static_cast<std::size_t>(i)] == ch) {
                item = i;
            }
        }
        if (item >= 0 && doItem(item, k)) {
            break;
        }
    }
    close();
    return choice;
}

}  // namespace qv
