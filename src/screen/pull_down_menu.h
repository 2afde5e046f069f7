// What every pull-down menu of the bar shares: the box joined to its bar cell,
// the selection bar with wrap-around, key letters, mouse rows and frame columns,
// the commands its items name, the handover to the neighbours through
// menuChain, and closing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/keyboard.h"
#include "screen/command.h"
#include "screen/menu_bar.h"

namespace qv {

class TextScreen;
class Input;
class Mouse;
class SettingsRecord;

struct MenuBox {
    int top, left, bottom, right;
};

inline constexpr int kMaxMenuItems = 9;
inline constexpr int kMaxMenuKeys = 6;

// One item: its key and the command it names.
struct MenuItem {
    std::uint8_t key = 0;             // upper case; Esc (1Bh) for Abort; 0 for none
    Command command = Command::none;  // none: the menu's own item, done by its owner
    bool closesFirst = false;         // the box closes before the command runs
    Refresh also = Refresh::none;     // what the main screen needs besides the command's asks
};

// A key beyond the item letters: by its character (upper case), or with
// character 0 by its scan code.
struct MenuKey {
    std::uint8_t ch = 0, scan = 0;
    int item = -1;
};

// One menu as data. Items are one every second row from firstItemRow.
struct MenuSpec {
    MenuId id;
    MenuBox box;
    int textRow, textCol;
    const char* text;  // markup, items separated by empty lines
    int firstItemRow;
    int itemCount;
    int firstSelected;
    int barLeft, barRight;  // the columns the selection bar paints
    std::array<MenuItem, kMaxMenuItems> items;
    std::array<MenuKey, kMaxMenuKeys> moreKeys{};
    int abortItem;              // Enter there closes without action
    int mouseTop, mouseBottom;  // the rows the pointer may reach
    bool mapsOwnClicks;         // two-item menus: the first item row picks it, anywhere else aborts
    // A command that ran with the box open closes it when it asks for this.
    Refresh closesOn = Refresh::closeMenu;
    bool backToFirst = false;  // after an item that kept the box open, the bar is on the first
};

// What a menu does beyond its spec.
struct MenuHooks {
    // The menu's own items; true when the menu is to close.
    std::function<bool(int item, KeyCode key)> own{};
    // Keys the menu acts on itself, tried before the items' keys; true when taken.
    std::function<bool(KeyCode key)> keys{};
    // After every move of the bar and every item that kept the box open, for
    // menus that paint more than the bar.
    std::function<void(int selected)> repaint{};
    // A left click the menu handles itself; true when handled.
    std::function<bool(int row, int col)> click{};
    // The box is closed; the command of an item that closed it runs next.
    std::function<void()> closed{};
};

class PullDownMenu {
public:
    PullDownMenu(TextScreen& screen, Input& input, Mouse& mouse, SettingsRecord& settings,
                 MenuBar& bar, Commands& commands);

    // Runs the menu until an item closes it or it is left; answers what the
    // commands of its items ask of the main loop. A handover to a neighbour is
    // left in the bar's chain value.
    Refresh run(const MenuSpec& spec, const MenuHooks& hooks = {});

    // The pieces, for menus with a loop of their own (the drive list).
    void open(MenuId id, const MenuBox& box, int mouseTop, int mouseBottom, int pointerRow);
    void joinToBar(MenuId id, const MenuBox& box);
    void paintItem(const MenuSpec& spec, int item, std::uint8_t attribute);
    void paintBar(int row, int left, int right, std::uint8_t attribute);
    void close();
    // Waits for a key or a button; answers the key, or 0 with the buttons read
    // into the mouse state.
    KeyCode waitKeyOrButton();
    // The frame column a left click hands over by: -1 left, +1 right, 0 none.
    static int handoverColumn(const MenuBox& box, int col);
    void handOver(MenuId id, int direction);

    int selected = 0;

private:
    class Session;
    void putText(const MenuSpec& spec);

    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    SettingsRecord& settings_;
    MenuBar& bar_;
    Commands& commands_;
    int savedRow_ = 0, savedCol_ = 0;
    int savedMouseX_ = 0, savedMouseY_ = 0;
};

}  // namespace qv
