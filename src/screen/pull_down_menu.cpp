/*
 * Runs one pull-down menu at a time over the screen: run opens the box, paints text and selection
 * bar, then loops on keys and mouse buttons until a Session handler answers true. The Session
 * gathers in one Refresh value what the commands ask for, and holds back the command of an item
 * that closes first until the box is gone. Moving to a neighbour menu is no call but a value left
 * in bar_.menuChain for whoever called run. open and close work as a pair around one set of saved
 * positions, so a second open before close would lose the first ones.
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
// Code page 437 line pieces: 188 joins a line from above to one going left, 200 to one going
// right, and 186 runs straight down.
constexpr std::uint8_t kJoinLeft = 188, kJoinRight = 200, kJoinStraight = 186;

// The item a key does (its character upper-cased), or -1.
int itemForKey(const MenuSpec& spec, std::uint8_t ch, std::uint8_t scan) {
    // These keys come before the item letters, so an entry here wins over an item with the same
    // key. Unfilled entries have item -1 and are passed over.
    for (const MenuKey& m : spec.moreKeys) {
        if (m.item >= 0 && (m.ch != 0 ? ch == m.ch : ch == 0 && scan == m.scan)) {
            return m.item;
        }
    }
    // An item's key 0 means it has none, so a key without a character must not be compared here.
    for (int i = 0; ch != 0 && i < spec.itemCount; ++i) {
        if (spec.items[static_cast<std::size_t>(i)].key == ch) {
            return i;
        }
    }
    return -1;
}

}  // namespace

// Only references are kept, so all six objects must outlive the menu.
PullDownMenu::PullDownMenu(TextScreen& screen, Input& input, Mouse& mouse, SettingsRecord& settings,
                           MenuBar& bar, Commands& commands)
    : screen_(screen),
      input_(input),
      mouse_(mouse),
      settings_(settings),
      bar_(bar),
      commands_(commands) {}

void PullDownMenu::joinToBar(MenuId id, const MenuBox& box) {
    const MenuBarCell& cell = menuBarCell(id);
    const std::uint8_t normal = settings_.normal();
    for (int col = cell.leftBorder + 1; col < cell.rightBorder; ++col) {
        screen_.moveTo(kBarRow, col);
        screen_.writeCell(' ', normal);
    }
    screen_.moveTo(kBarRow, cell.leftBorder);
    // Where the cell's border stands right above the box's edge the line goes straight on;
    // otherwise it has to turn into the box's top line.
    screen_.writeCell(cell.leftBorder == box.left ? kJoinStraight : kJoinLeft, normal);
    screen_.moveTo(kBarRow, cell.rightBorder);
    screen_.writeCell(cell.rightBorder == box.right ? kJoinStraight : kJoinRight, normal);
}

void PullDownMenu::open(MenuId id, const MenuBox& box, int mouseTop, int mouseBottom,
                        int pointerRow) {
    // Cursor and pointer are saved before the window and the mouse calls below move them.
    savedRow_ = screen_.cursorRow;
    savedCol_ = screen_.cursorCol;
    savedMouseX_ = mouse_.x;
    savedMouseY_ = mouse_.y;
    // The menu's own chain value stands unless handOver replaces it later.
    bar_.menuChain = menuBarCell(id).ownChain;
    screen_.openFramedWindow(box.top, box.left, box.bottom, box.right, bar_.menuColour,
                             settings_.normal());
    mouse_.confineToCells(box.left, mouseTop, box.right, mouseBottom);
    mouse_.mouseMoveTo(Mouse::cellToPixel(box.left + 1), Mouse::cellToPixel(pointerRow));
    joinToBar(id, box);
    screen_.currentAttr = bar_.menuColour;
}

void PullDownMenu::close() {
    screen_.closeWindow();
    // The area is widened before the pointer goes back, as its saved place may lie outside the
    // box's rows and columns.
    mouse_.setMouseArea(kListMouseArea);
    screen_.moveTo(savedRow_, savedCol_);
    mouse_.mouseMoveTo(savedMouseX_, savedMouseY_);
}

void PullDownMenu::paintItem(const MenuSpec& spec, int item, std::uint8_t attribute) {
    // With firstItemRow 6, item 3 is painted on row 12.
    paintBar(spec.firstItemRow + 2 * item, spec.barLeft, spec.barRight, attribute);
}

void PullDownMenu::paintBar(int row, int left, int right, std::uint8_t attribute) {
    // The screen's paintBar is given no columns, so they are lent to it through the window box,
    // which is put back afterwards.
    const WindowBox saved = screen_.windowBox;
    screen_.windowBox.left = static_cast<std::uint8_t>(left);
    screen_.windowBox.right = static_cast<std::uint8_t>(right + 1);
    screen_.moveTo(row, left);
    screen_.paintBar(attribute);
    screen_.windowBox = saved;
}

KeyCode PullDownMenu::waitKeyOrButton() {
    while (true) {
        if (mouse_.present) {
            mouse_.pollMouse();
            // A button wins over a key waiting at the same time; the key stays unread until a
            // later call.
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

void PullDownMenu::handOver(MenuId id, int direction) {
    const MenuBarCell& cell = menuBarCell(id);
    // Any direction that is not negative counts as right, so callers filter out 0 first.
    bar_.menuChain = direction < 0 ? cell.leftChain : cell.rightChain;
}

// One run of a menu: its spec and hooks, and what its items asked so far.
// Each handler of a key or a click answers true when the menu is to close.
class PullDownMenu::Session {
public:
    Session(PullDownMenu& menu, const MenuSpec& spec, const MenuHooks& hooks)
        : menu_(menu), spec_(spec), hooks_(hooks) {}

    void select(int item) {
        // The old item is painted first, so that selecting the item already selected still ends
        // with it highlighted. run relies on this for its first select.
        menu_.paintItem(spec_, menu_.selected, menu_.bar_.menuColour);
        menu_.selected = item;
        menu_.paintItem(spec_, menu_.selected, menu_.settings_.highlite());
        if (hooks_.repaint) {
            hooks_.repaint(menu_.selected);
        }
    }

    bool onButtons() {
        // The left button is noted before the wait, which lasts until the buttons are up. A press
        // without the left button closes the menu.
        const bool leftButton = menu_.mouse_.left != 0;
        menu_.mouse_.waitButtonsUp();
        return !leftButton || onLeftClick(menu_.mouse_.row(), menu_.mouse_.col());
    }

    bool onKey(KeyCode k) {
        const std::uint8_t ch = Input::toUpper(key::charOf(k));
        const std::uint8_t scan = key::scanOf(k);
        // Esc, Enter and the arrows are settled before the keys hook, so a menu cannot take them
        // over; the hook in turn comes before the item keys.
        if (ch == key::kEsc) {
            return true;
        }
        if (ch == key::kEnter) {
            return doItem(menu_.selected, k);
        }
        if (ch == 0 && isArrow(scan)) {
            return onArrow(scan);
        }
        if (hooks_.keys && hooks_.keys(k)) {
            return false;
        }
        const int item = itemForKey(spec_, ch, scan);
        return item >= 0 && doItem(item, k);
    }

    // With the box closed: runs the command of the item that closed it.
    Refresh finish() {
        // closing_ is set only by an item with closesFirst; after Esc, Abort or a handover just
        // the gathered requests are returned.
        if (closing_ != nullptr) {
            refresh_ |= menu_.commands_.run(closing_->command) | closing_->also;
        }
        return refresh_;
    }

private:
    static bool isArrow(std::uint8_t scan) {
        return scan == key::scanDown || scan == key::scanUp || scan == key::scanLeft ||
               scan == key::scanRight;
    }

    bool onArrow(std::uint8_t scan) {
        if (scan == key::scanDown) {
            // Wraps at both ends: with 9 items, down from 8 gives 9 % 9 = 0, and up from 0 gives 8
            // % 9 = 8. Adding itemCount first keeps the left side from going negative; itemCount
            // must not be 0.
            select((menu_.selected + 1) % spec_.itemCount);
            return false;
        }
        if (scan == key::scanUp) {
            select((menu_.selected + spec_.itemCount - 1) % spec_.itemCount);
            return false;
        }
        menu_.handOver(spec_.id, scan == key::scanLeft ? -1 : 1);
        return true;
    }

    bool onLeftClick(int row, int col) {
        if (hooks_.click && hooks_.click(row, col)) {
            return false;
        }
        // Only the column counts, so a click on a frame column hands over whatever its row.
        if (const int dir = handoverColumn(spec_.box, col); dir != 0) {
            menu_.handOver(spec_.id, dir);
            return true;
        }
        if (spec_.mapsOwnClicks) {
            const int item = row == spec_.firstItemRow ? 0 : spec_.abortItem;
            select(item);
            return doItem(item, 0);
        }
        return onItemRowClick(row);
    }

    // Rows between two items do nothing; every item row, the Print menu's
    // ninth (Abort) included, does its item.
    bool onItemRowClick(int row) {
        // With firstItemRow 6, row 10 gives offset 4 and item 2, while row 9 gives the odd offset
        // 3 and is ignored.
        const int offset = row - spec_.firstItemRow;
        if (offset < 0 || offset % 2 != 0 || offset / 2 >= spec_.itemCount) {
            return false;
        }
        select(offset / 2);
        return doItem(menu_.selected, 0);
    }

    bool doItem(int item, KeyCode key) {
        // Abort is tested before its entry is looked at, so its command and flags play no part. An
        // item reached by its letter runs without the bar moving to it.
        if (item == spec_.abortItem) {
            return true;
        }
        const MenuItem& it = spec_.items[static_cast<std::size_t>(item)];
        if (it.closesFirst) {
            closing_ = &it;
            return true;
        }
        if (runInMenu(item, it, key)) {
            return true;
        }
        if (spec_.backToFirst) {
            select(0);
        } else if (hooks_.repaint) {
            hooks_.repaint(menu_.selected);
        }
        return false;
    }

    // Does an item with the box open.
    bool runInMenu(int item, const MenuItem& it, KeyCode key) {
        if (it.command == Command::none) {
            // Without an own hook such an item does nothing and the menu stays open.
            return hooks_.own && hooks_.own(item, key);
        }
        const Refresh asked = menu_.commands_.run(it.command);
        refresh_ |= asked | it.also;
        // Only what the command itself asked can close the menu; the item's also is gathered but
        // not tested.
        return has(asked, spec_.closesOn);
    }

    PullDownMenu& menu_;
    // spec_ and hooks_ are the caller's objects and closing_ points into spec_.items, so both must
    // last until finish returns.
    const MenuSpec& spec_;
    const MenuHooks& hooks_;
    Refresh refresh_ = Refresh::none;
    const MenuItem* closing_ = nullptr;  // its command runs once the box is closed
};

void PullDownMenu::putText(const MenuSpec& spec) {
    const WindowBox saved = screen_.windowBox;
    screen_.windowBox.left = static_cast<std::uint8_t>(spec.textCol);
    screen_.moveTo(spec.textRow, spec.textCol);
    screen_.currentAttr = bar_.menuColour;
    screen_.putString(spec.text);
    screen_.windowBox = saved;
}

Refresh PullDownMenu::run(const MenuSpec& spec, const MenuHooks& hooks) {
    open(spec.id, spec.box, spec.mouseTop, spec.mouseBottom, spec.firstItemRow);
    putText(spec);
    Session session(*this, spec, hooks);
    // Set before the first select, which would otherwise repaint the item left selected by the
    // previous run.
    selected = spec.firstSelected;
    session.select(selected);
    // The click that opened the menu must be released first, or the loop would take it as a click
    // inside the box.
    mouse_.waitButtonsUp();
    while (true) {
        const KeyCode k = waitKeyOrButton();
        // waitKeyOrButton answers 0 for a button, so the mouse state it has just read is what
        // onButtons looks at.
        if (k == 0 ? session.onButtons() : session.onKey(k)) {
            break;
        }
    }
    // The order matters: the box goes, then the closed hook runs, and finish runs the held-back
    // command last.
    close();
    if (hooks.closed) {
        hooks.closed();
    }
    return session.finish();
}

}  // namespace qv
