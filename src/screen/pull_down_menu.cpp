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

// The item a key does (its character upper-cased), or -1.
int itemForKey(const MenuSpec& spec, std::uint8_t ch, std::uint8_t scan) {
    for (const MenuKey& m : spec.moreKeys) {
        if (m.item >= 0 && (m.ch != 0 ? ch == m.ch : ch == 0 && scan == m.scan)) {
            return m.item;
        }
    }
    for (int i = 0; ch != 0 && i < spec.itemCount; ++i) {
        if (spec.items[static_cast<std::size_t>(i)].key == ch) {
            return i;
        }
    }
    return -1;
}

}  // namespace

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
    screen_.writeCell(cell.leftBorder == box.left ? kJoinStraight : kJoinLeft, normal);
    screen_.moveTo(kBarRow, cell.rightBorder);
    screen_.writeCell(cell.rightBorder == box.right ? kJoinStraight : kJoinRight, normal);
}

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
    joinToBar(id, box);
    screen_.currentAttr = bar_.menuColour;
}

void PullDownMenu::close() {
    screen_.closeWindow();
    mouse_.setMouseArea(kListMouseArea);
    screen_.moveTo(savedRow_, savedCol_);
    mouse_.mouseMoveTo(savedMouseX_, savedMouseY_);
}

void PullDownMenu::paintItem(const MenuSpec& spec, int item, std::uint8_t attribute) {
    paintBar(spec.firstItemRow + 2 * item, spec.barLeft, spec.barRight, attribute);
}

void PullDownMenu::paintBar(int row, int left, int right, std::uint8_t attribute) {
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
    bar_.menuChain = direction < 0 ? cell.leftChain : cell.rightChain;
}

Refresh PullDownMenu::run(const MenuSpec& spec, const MenuHooks& hooks) {
    open(spec.id, spec.box, spec.mouseTop, spec.mouseBottom, spec.firstItemRow);
    const WindowBox saved = screen_.windowBox;
    screen_.windowBox.left = static_cast<std::uint8_t>(spec.textCol);
    screen_.moveTo(spec.textRow, spec.textCol);
    screen_.currentAttr = bar_.menuColour;
    screen_.putString(spec.text);
    screen_.windowBox = saved;

    selected = spec.firstSelected;
    auto select = [&](int item) {
        paintItem(spec, selected, bar_.menuColour);
        selected = item;
        paintItem(spec, selected, settings_.highlite());
        if (hooks.repaint) {
            hooks.repaint(selected);
        }
    };
    select(selected);
    mouse_.waitButtonsUp();

    Refresh refresh = Refresh::none;
    const MenuItem* closing = nullptr;  // its command runs once the box is closed
    // Does an item with the box open; answers true when the menu is to close.
    auto runInMenu = [&](int item, const MenuItem& it, KeyCode key) {
        if (it.command == Command::none) {
            return hooks.own && hooks.own(item, key);
        }
        const Refresh asked = commands_.run(it.command);
        refresh |= asked | it.also;
        return has(asked, spec.closesOn);
    };
    // Performs an item; answers true when the menu is to close.
    auto doItem = [&](int item, KeyCode key) {
        if (item == spec.abortItem) {
            return true;
        }
        const MenuItem& it = spec.items[static_cast<std::size_t>(item)];
        if (it.closesFirst) {
            closing = &it;
            return true;
        }
        if (runInMenu(item, it, key)) {
            return true;
        }
        if (spec.backToFirst) {
            select(0);
        } else if (hooks.repaint) {
            hooks.repaint(selected);
        }
        return false;
    };

    while (true) {
        const KeyCode k = waitKeyOrButton();
        if (k == 0) {
            const bool leftButton = mouse_.left != 0;
            mouse_.waitButtonsUp();
            if (!leftButton) {
                break;
            }
            const int row = mouse_.row();
            const int col = mouse_.col();
            if (hooks.click && hooks.click(row, col)) {
                continue;
            }
            if (const int dir = handoverColumn(spec.box, col); dir != 0) {
                handOver(spec.id, dir);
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
            break;
        }
        if (ch == key::kEnter) {
            if (doItem(selected, k)) {
                break;
            }
            continue;
        }
        if (ch == 0 && scan == key::scanDown) {
            select((selected + 1) % spec.itemCount);
            continue;
        }
        if (ch == 0 && scan == key::scanUp) {
            select((selected + spec.itemCount - 1) % spec.itemCount);
            continue;
        }
        if (ch == 0 && (scan == key::scanLeft || scan == key::scanRight)) {
            handOver(spec.id, scan == key::scanLeft ? -1 : 1);
            break;
        }
        if (hooks.keys && hooks.keys(k)) {
            continue;
        }
        if (const int item = itemForKey(spec, ch, scan); item >= 0 && doItem(item, k)) {
            break;
        }
    }
    close();
    if (hooks.closed) {
        hooks.closed();
    }
    if (closing != nullptr) {
        refresh |= commands_.run(closing->command) | closing->also;
    }
    return refresh;
}

}  // namespace qv
