/*
 * Runs the bar's menus and answers with a command for the caller to carry out, or none. Choices
 * that leave the menu are only reported, while toggles, help screens and print settings are
 * handled inside the engine's callbacks with the box still open. The print menu is the most
 * involved: its callbacks handle items, extra keys, clicks and repainting, and share the settings,
 * which every repaint reads afresh. A wish to rebuild the main screen is gathered while a menu is
 * open and reported once it has closed.
 */
#include "app/menus.h"

#include "app/app.h"
#include "app/hot_key_actions.h"
#include "filelist/list_actions.h"
#include "filelist/list_screen.h"
#include "printing/printer_output.h"
#include "screen/keys.h"

namespace qv {

namespace {
constexpr std::uint8_t E = 0x1B;  // the Abort item's key
}

// id, box, text row and column, text, first item row, items, first selected,
// bar columns, keys, abort item, pointer rows, maps its own clicks.
const MenuSpec kViewMenu{MenuId::view,
                         {4, 15, 10, 32},
                         6,
                         17,
                         "[V]iew file\r\r[Esc]  Abort\r",
                         6,
                         2,
                         0,
                         16,
                         31,
                         {'V', E},
                         1,
                         6,
                         8,
                         true};
// Nine items two rows apart run from row 6 to 6 + 2 * 8 = 22. Pmode and Preview have 0 as their
// key because runPrintMenu's key map finds them by digit and by Alt-P. The pointer rows begin one
// higher, at 5, to take in the row of print switches. Item 1, Print, is selected at first.
const MenuSpec kPrintMenu{
    MenuId::print,
    {4, 23, 23, 64},
    6,
    25,
    "  [R]edirect to file\r\r  [P]rint \r\r  [H]eader toggle \r\r"
    "  [ 0] [ 1] [ 2] [ 3]    Changes Pmode\r\r  [Alt-P] Preview # of Printed Pages\r\r"
    "  [F]ormfeed \r\r  [B]ox\r\r  [M]argins\r\r  [Esc]     Abort",
    6,
    9,
    1,
    24,
    63,
    {'R', 'P', 'H', 0, 0, 'F', 'B', 'M', E},
    8,
    5,
    22,
    false};
// The order of the items is also that of the command list in runFileMenu. They stand on rows 7, 9,
// 11 and 13.
const MenuSpec kFileMenu{MenuId::file,
                         {4, 30, 15, 60},
                         7,
                         31,
                         "  [C]opy   tagged files\r\r  [M]ove   tagged files\r\r"
                         "  [D]elete tagged files\r\r  [Esc]    Abort",
                         7,
                         4,
                         0,
                         31,
                         59,
                         {'C', 'M', 'D', E},
                         3,
                         7,
                         13,
                         false};
const MenuSpec kSetMenu{MenuId::set,
                        {4, 50, 10, 70},
                        6,
                        55,
                        "[S]ettings \r\r[Esc] Abort",
                        6,
                        2,
                        0,
                        51,
                        69,
                        {'S', E},
                        1,
                        6,
                        8,
                        false};
// Items 1 to 3 follow the order of the key lists in runHelpMenu, and Abort is item 4 on row 6 + 2
// * 4 = 14.
const MenuSpec kHelpMenu{
    MenuId::help,
    {4, 54, 16, 79},
    6,
    60,
    "[H]elp screen\r\r[A]lt-keys\r\r[C]trl-keys\r\r[M]ouse help\r\r[Esc]  Abort",
    6,
    5,
    0,
    55,
    78,
    {'H', 'A', 'C', 'M', E},
    4,
    6,
    14,
    false};
// The question stands on row 5 and the items on 7 and 9. runQuitMenu does not look at the item
// number, so it relies on [N]o being the abort item.
const MenuSpec kQuitMenu{MenuId::quit,
                         {4, 56, 11, 79},
                         5,
                         57,
                         "  Quit Quenvaril?\r\r       [Y]es\r\r       [N]o",
                         7,
                         2,
                         0,
                         57,
                         78,
                         {'Y', 'N'},
                         1,
                         7,
                         9,
                         true};

namespace {

// The row above the print menu's first item. It belongs to no item, so its clicks and keys are
// handled separately.
constexpr int kSwitchRow = 5;
struct PrintSwitch {
    // Columns that react to a click, both ends included.
    int firstCol, lastCol;
    const char* text;
    // The letter the switch answers to, which also selects its case in runPrintMenu's
    // toggleSwitch.
    std::uint8_t key;
};
// The order must match the on[] array in drawPrintSwitches. The \x01 takes no column: \x01Nlq is
// four characters but covers columns 36 to 38. Two texts are split after it because a hex escape
// swallows every hex digit that follows, so A or C directly behind it would become part of the
// number.
constexpr PrintSwitch kSwitches[] = {
    {25, 28,
     "pic\x01"
     "A",
     'A'},
    {36, 38, "\x01Nlq", 'N'},
    {42, 48,
     "\x01"
     "Compress",
     'C'},
    {52, 58, "\x01Special", 'S'},
};
// Item numbers in kPrintMenu, counted from 0; they must move with its text.
constexpr int kPmodeItem = 3, kBoxItem = 6;
// Column of the two-character number inside each bracket. The text starts in column 25 with two
// blanks and a bracket, which puts the first number at 28, and each later one is five columns on.
constexpr int kPmodeCellCols[] = {28, 33, 38, 43};

// Any nonzero value counts as on and becomes 0, so the result is 0 or 1 whatever was stored.
std::uint8_t flipped(std::uint8_t v) {
    return v == 0 ? 1 : 0;
}

}  // namespace

// Keeps references only, so entry points filled in after construction are seen when a menu runs.
Menus::Menus(App& app, PullDownMenu& menu, MenuBar& bar, ListScreen& listScreen,
             ListActions& actions, LaterScreens& later, PrinterOutput& output)
    : app_(app),
      menu_(menu),
      bar_(bar),
      listScreen_(listScreen),
      actions_(actions),
      later_(later),
      output_(output) {}

// The viewer is not started here: the callback leaves its mark in the chain value and closes the
// menu, and the caller gets the command.
MenuCommand Menus::runViewMenu() {
    const MenuOutcome out = menu_.run(kViewMenu, [&](int, KeyCode) {
        bar_.menuChain = kChainViewer;
        return true;
    });
    return out.exit == MenuExit::item ? MenuCommand::view : MenuCommand::none;
}

MenuCommand Menus::runQuitMenu() {
    const MenuOutcome out = menu_.run(kQuitMenu, [](int, KeyCode) { return true; });
    return out.exit == MenuExit::item ? MenuCommand::quit : MenuCommand::none;
}

MenuCommand Menus::runFileMenu() {
    const MenuOutcome out = menu_.run(kFileMenu, [](int, KeyCode) { return true; });
    if (out.exit != MenuExit::item) {
        return MenuCommand::none;
    }
    // Indexed by item, with no entry for Abort, item 3; the exit test above keeps that index out.
    constexpr MenuCommand kItems[] = {MenuCommand::copy, MenuCommand::move, MenuCommand::remove};
    return kItems[out.item];
}

MenuCommand Menus::runSettingsMenu() {
    bool rebuild = false;
    menu_.run(kSetMenu, [&](int, KeyCode) {
        // An empty entry point counts as false, so the menu then stays open with its first item
        // lit again.
        rebuild = later_.runDefaultSettingsScreen && later_.runDefaultSettingsScreen();
        if (!rebuild) {
            menu_.paintItem(kSetMenu, 0, app_.settings.highlite());
        }
        return rebuild;
    });
    return rebuild ? MenuCommand::rebuild : MenuCommand::none;
}

MenuCommand Menus::runHelpMenu() {
    bool rebuild = false;
    // Item 0 is the help screen, so the lists are found at item - 1: item 1 gives altKeys and item
    // 3 gives mouse.
    constexpr KeyList kLists[] = {KeyList::altKeys, KeyList::ctrlKeys, KeyList::mouse};
    menu_.run(
        kHelpMenu,
        [&](int item, KeyCode) {
            if (item == 0) {
                if (later_.showHelpScreen) {
                    later_.showHelpScreen();
                }
            } else {
                // The call stands on the left of the || on purpose. With rebuild first,
                // short-circuiting would stop key lists from being shown once one had asked for a
                // rebuild.
                rebuild = actions_.showKeyList(kLists[item - 1]) || rebuild;
            }
            // No item closes this menu, so a rebuild asked for by a key list waits until the user
            // leaves.
            return false;
        },
        [](KeyCode k) {
            // Maps extra keys to item numbers, with -1 for no item: F1 opens the help screen, and
            // q or Q leaves through the abort item.
            if (k == key::F(1)) {
                return 0;
            }
            return Input::toUpper(key::charOf(k)) == 'Q' ? kHelpMenu.abortItem : -1;
        });
    return rebuild ? MenuCommand::rebuild : MenuCommand::none;
}

// ---------------------------------------------------------------- print menu

std::string Menus::printTargetName() const {
    const SettingsRecord& st = app_.settings;
    // For output target 2 a name of 35 characters or more is replaced by a short word; with 34 the
    // name itself is still shown.
    if (st.outputTarget() == 2 && st.deviceNameLength() >= 35) {
        return "Spec";
    }
    return output_.targetName();
}

void Menus::drawPrintSwitches() {
    SettingsRecord& st = app_.settings;
    // In the order of kSwitches, since one index runs through both.
    const bool on[] = {st.picaOn() != 0, st.nlqOn() != 0, st.compressOn() != 0,
                       st.specialOn() != 0};
    // Clears the whole inside of the row, columns 24 to 63, before the four texts are put on it.
    app_.screen.fillRect(kSwitchRow, 24, kSwitchRow, 63, st.normal());
    for (std::size_t i = 0; i < std::size(kSwitches); ++i) {
        app_.screen.putStringAt(kSwitchRow, kSwitches[i].firstCol, kSwitches[i].text,
                                on[i] ? st.highlite() : st.normal());
    }
}

// Writes the current values over the menu's fixed text. Rows 10 and 18 are those of items 2 and 6,
// counted from row 6 in steps of two. A value on the selected item takes the highlight colour, or
// it would leave a gap in the selection bar.
void Menus::drawPrintMenuValues() {
    SettingsRecord& st = app_.settings;
    const bool headerHighlighted = menu_.selected == 2;
    const bool boxHighlighted = menu_.selected == kBoxItem;
    // The alternatives are padded to equal length, so the shorter one wipes out the longer.
    app_.screen.putStringAt(10, 54, st.headerOff() == 0 ? " ON  " : " OFF ",
                            headerHighlighted ? st.highlite() : bar_.menuColour);
    app_.screen.putStringAt(
        18, 34,
        st.boxTranslation() != 0 ? "User Defined Box Graphics" : "IBM Box Graphics         ",
        boxHighlighted ? st.highlite() : bar_.menuColour);
    // Row 23 is the bottom edge of the box, which the selection bar never reaches, so one colour
    // will do.
    app_.screen.putStringAt(23, 53, st.filterControlChars() != 0 ? "Filter ON " : "Filter OFF",
                            st.normal());
}

void Menus::paintPmodeCells(int selected) {
    SettingsRecord& st = app_.settings;
    // Comes to 6 + 2 * 3 = 12.
    const int row = kPrintMenu.firstItemRow + 2 * kPmodeItem;
    for (int mode = 0; mode < 4; ++mode) {
        // The mode in force keeps the normal colour even under the selection bar, so it stands out
        // from the other three in either state.
        const std::uint8_t a = mode == st.pmode()       ? st.normal()
                               : selected == kPmodeItem ? st.highlite()
                                                        : bar_.menuColour;
        for (int c = 0; c < 2; ++c) {
            // The character is read back and written again with the new attribute, so only the
            // colour changes. The cursor has to be moved first because writeCell takes no
            // position.
            const Cell cell = app_.screen.cellAt(row, kPmodeCellCols[mode] + c);
            app_.screen.moveTo(row, kPmodeCellCols[mode] + c);
            app_.screen.writeCell(cell.ch, a);
        }
    }
}

// Switching Pica on clears both Compress and Nlq; switching it off leaves the others alone.
void Menus::togglePica() {
    SettingsRecord& st = app_.settings;
    if (st.picaOn() != 0) {
        st.setPicaOn(0);
    } else {
        st.setPicaOn(1);
        st.setCompressOn(0);
        st.setNlqOn(0);
    }
}

void Menus::toggleNlq() {
    SettingsRecord& st = app_.settings;
    if (st.nlqOn() != 0) {
        st.setNlqOn(0);
    } else {
        st.setNlqOn(1);
        // Clears only one of the other two. If at most one of the three was on before, at most one
        // is on afterwards: from Compress alone this gives Nlq alone. With both Pica and Compress
        // on, Pica would stay on.
        if (st.compressOn() != 0) {
            st.setCompressOn(0);
        } else {
            st.setPicaOn(0);
        }
    }
}

void Menus::toggleCompress() {
    SettingsRecord& st = app_.settings;
    if (st.compressOn() != 0) {
        st.setCompressOn(0);
    } else {
        st.setCompressOn(1);
        // Same scheme as in toggleNlq: Pica is cleared if it was on, otherwise Nlq.
        if (st.picaOn() != 0) {
            st.setPicaOn(0);
        } else {
            st.setNlqOn(0);
        }
    }
    // Done for switching off as well as on, so the margins shown keep up with the setting.
    listScreen_.drawMargins();
}

// Independent of the other three switches, and can be on together with any of them.
void Menus::toggleSpecial() {
    app_.settings.setSpecialOn(flipped(app_.settings.specialOn()));
}

void Menus::toggleHeader() {
    // The setting is stored the other way round: nonzero means that the header is off.
    app_.settings.setHeaderOff(flipped(app_.settings.headerOff()));
}

// Everything is redrawn from the settings after each item, so the callbacks need no display state
// of their own. Only Redirect and Print close the box through perform; the other items act and
// leave it open.
MenuCommand Menus::runPrintMenu() {
    // Brought up to date before the box opens, because the first repaint writes the target's name
    // on the frame.
    output_.refreshOutputTarget();
    MenuCommand result = MenuCommand::none;
    SettingsRecord& st = app_.settings;
    auto refresh = [&](int selected) {
        drawPrintSwitches();
        drawPrintMenuValues();
        paintPmodeCells(selected);
    };
    auto toggleSwitch = [&](std::uint8_t key) {
        switch (key) {
            case 'A':
                togglePica();
                break;
            case 'N':
                toggleNlq();
                break;
            case 'C':
                toggleCompress();
                break;
            // Stands for S, the one remaining letter among the switches.
            default:
                toggleSpecial();
                break;
        }
        drawPrintSwitches();
    };
    auto perform = [&](int item, KeyCode k) {
        const std::uint8_t ch = key::charOf(k);
        switch (item) {
            case 0:
                result = MenuCommand::redirect;
                return true;
            case 1:
                result = MenuCommand::print;
                return true;
            case 2:
                toggleHeader();
                listScreen_.drawStatusLine();
                break;
            case kPmodeItem:
                // A digit sets its mode directly, so 2 gives mode 2. Any other key that picks the
                // item steps to the next mode, from 1 to 2, and from 3 back to 0.
                st.setPmode(ch >= '0' && ch <= '3' ? static_cast<std::uint8_t>(ch - '0')
                            : st.pmode() >= 3      ? 0
                                                   : static_cast<std::uint8_t>(st.pmode() + 1));
                listScreen_.drawStatusLine();
                break;
            case 4:
                // The call comes first so that it is made even when a rebuild is already noted.
                rebuild_ = actions_.runPreview() || rebuild_;
                break;
            case 5:
                output_.formFeedNow();
                break;
            case kBoxItem:
                actions_.toggleBoxGraphics();
                break;
            case 7:
                rebuild_ = actions_.runFormatOptions() || rebuild_;
                break;
            default:
                break;
        }
        // The item may have changed a value or drawn over the box, so all the values are painted
        // again before the menu goes on.
        refresh(menu_.selected);
        return false;
    };
    auto keyMap = [&](KeyCode k) {
        const std::uint8_t ch = Input::toUpper(key::charOf(k));
        const std::uint8_t scan = key::scanOf(k);
        // Only picks the item; perform then reads the digit from the same key code.
        if (ch >= '0' && ch <= '3') {
            return kPmodeItem;
        }
        // A character code of 0 marks a key known by its scan code alone, which keeps ordinary
        // letters out of this test.
        if (ch == 0 && scan == key::scanAltP) {
            return 4;
        }
        if (ch == 0 && scan == key::scanF2) {
            return 7;
        }
        // The switches are no items: they are toggled right here, and -1 tells the menu that no
        // item was picked.
        if (ch == 'A' || ch == 'N' || ch == 'C' || ch == 'S') {
            toggleSwitch(ch);
        }
        return -1;
    };
    auto click = [&](int row, int col) {
        // The frame columns hand over to the neighbours on this row too.
        if (row != kSwitchRow || PullDownMenu::handoverColumn(kPrintMenu.box, col) != 0) {
            return false;
        }
        // A click between two switches changes nothing but still counts as handled; answering
        // false leaves the click to the menu.
        for (const auto& s : kSwitches) {
            if (col >= s.firstCol && col <= s.lastCol) {
                toggleSwitch(s.key);
            }
        }
        return true;
    };
    // The target's name goes on the top frame row once the box is open.
    bool named = false;
    auto repaint = [&](int selected) {
        // The frame is drawn once, so the name is written at the first repaint only. Cut to 38
        // characters from column 25 it ends at column 62 at the latest, short of the box's edge at
        // 64.
        if (!named) {
            // A long device name stops short of the box's corner.
            app_.screen.putStringAt(4, 25, printTargetName().substr(0, 38), st.normal());
            named = true;
        }
        refresh(selected);
    };
    menu_.run(kPrintMenu, perform, keyMap, repaint, click);
    listScreen_.drawMenuBar();
    // A chosen Redirect or Print goes before a rebuild, which is reported only when no item set a
    // command.
    if (result == MenuCommand::none && rebuild_) {
        result = MenuCommand::rebuild;
    }
    // Cleared on each way out, so that the next opening of the menu starts without an old request.
    rebuild_ = false;
    return result;
}

}  // namespace qv
