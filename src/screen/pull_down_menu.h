// What every pull-down menu of the bar shares: the box joined to its bar cell,
// the selection bar with wrap-around, key letters, mouse rows and frame columns,
// the handover to the neighbours through menuChain, and closing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/keyboard.h"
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

// One menu as data. Items are one every second row from firstItemRow.
struct MenuSpec {
    MenuId id;
    MenuBox box;
    int textRow, textCol;
    const char* text;  // markup, items separated by empty lines
    int firstItemRow;
    int itemCount;
    int firstSelected;
    int barLeft, barRight;                         // the columns the selection bar paints
    std::array<std::uint8_t, kMaxMenuItems> keys;  // upper case; Esc (1Bh) for Abort
    int abortItem;                                 // Enter there closes without action
    int mouseTop, mouseBottom;                     // the rows the pointer may reach
    bool mapsOwnClicks;  // two-item menus: the first item row picks it, anywhere else aborts
};

enum class MenuEnd { item, abort, left, right };
struct MenuChoice {
    MenuEnd end = MenuEnd::abort;
    int item = -1;
    KeyCode key = 0;
};

class PullDownMenu {
public:
    // An item that starts work answers true (the menu closes and reports it);
    // one that opened a further screen answers false and the menu stays.
    using Perform = std::function<bool(int item, KeyCode key)>;
    // Keys beyond the item letters: the item they do, or -1.
    using KeyMap = std::function<int(KeyCode key)>;
    // Called after every move of the bar, for menus that paint more than the bar.
    using Repaint = std::function<void(int selected)>;
    // A left click the menu handles itself; true when handled.
    using ClickHook = std::function<bool(int row, int col)>;

    PullDownMenu(TextScreen& screen, Input& input, Mouse& mouse, SettingsRecord& settings,
                 MenuBar& bar);

    MenuChoice run(const MenuSpec& spec, const Perform& perform, const KeyMap& keyMap = {},
                   const Repaint& repaint = {}, const ClickHook& click = {});

    // The pieces, for menus with a loop of their own (the drive list).
    void open(MenuId id, const MenuBox& box, int mouseTop, int mouseBottom, int pointerRow);
    void joinToBar(MenuId id, const MenuBox& box);
    void paintItem(const MenuSpec& spec, int item, std::uint8_t attribute);
    void close();
    // Waits for a key or a button; answers the key, or 0 with the buttons read
    // into the mouse state.
    KeyCode waitKeyOrButton();
    // The frame column a left click hands over by: -1 left, +1 right, 0 none.
    static int handoverColumn(const MenuBox& box, int col);
    void handOver(MenuId id, int direction);

    int selected = 0;

private:
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    SettingsRecord& settings_;
    MenuBar& bar_;
    int savedRow_ = 0, savedCol_ = 0;
    int savedMouseX_ = 0, savedMouseY_ = 0;
};

}  // namespace qv
