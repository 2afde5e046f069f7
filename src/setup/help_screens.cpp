/*
 * Draws the help page and the three key lists from constant tables, then waits for the user. A key
 * list closes at the first key or click. The help page stays open while runFunctionKeys passes
 * function keys on to commands_ and gathers the Refresh flags they return, which showHelpScreen
 * hands to its caller. Both public methods save the cursor before opening their window and, once
 * it is closed, restore it before placing the mouse pointer. Nothing checks that the tables fit
 * their windows, so an added row or a longer text needs the layout constants checked.
 */
#include "setup/help_screens.h"

#include <span>
#include <string>

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/main_screen.h"
#include "screen/menu_bar.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"
#include "setup/setup_screen.h"

namespace qv {

namespace {

// ---------------------------------------------------------------- key lists

constexpr const char* kAltKeys[] = {
    "ALT-KEYS",
    "",
    "[Alt-A]    This Alt-Key Screen",
    "[Alt-B]    Toggle Ibm/User defined Box Graphics",
    "[Alt-C]    Change Colors ",
    "[Alt-D]    Delete File under cursor",
    "[Alt-F]    Toggle Cursor Flash \x0F",
    "[Alt-I]    Toggle on/off Information Display.",
    "[Alt-M]    Toggle auto Tag advance  \x11",
    "[Alt-P]    Preview # of pages printed in each P_mode",
    "[Alt-R]    Rename file under cursor",
    "[Alt-S]    Toggle Sound   \x0E",
    "[Alt-N]    Toggle full Name on Information Display",
};
constexpr const char* kCtrlKeys[] = {
    "CTRL-KEYS",
    "",
    "[Ctrl-A]   This Ctrl-Key Screen",
    "[Ctrl-B]   Toggle Mouse Left/Right buttons",
    "",
    "[Ctrl-F]   Toggle Filter on/off for removing",
    "           characters < 32  Except Tabs Lf CR.   \x15",
    "",
    "[Ctrl-P]   Print file from page n to page n",
    "[Ctrl-R]   Refresh screen",
    "[Ctrl-S]   Set Mouse Scroll Speed (view)",
    "[Ctrl-N]   Toggle Print line numbers",
    "[Ctrl-X]   Toggle Sorting > Alpha - Extension - None",
};
// The title uses octal escapes because they end after three digits; a hex escape would take the F
// of F10 as one more digit.
constexpr const char* kMouseKeys[] = {
    "MOUSE-KEYS\377F10=This\377screen\377",
    "",
    "[Ctrl-B]   Reverse Left/Right mouse buttons",
    "[Ctrl-S]   Set Mouse Scroll Speed (view)",
    "",
    "In File display move the mouse pointer to the selected file.",
    "Pressing the LEFT button will select the file. Pressing the ",
    "LEFT button again will View it. If it's a Dir you can go to",
    "that path. The RIGHT button will Tag the files.",
    "Choose options on the bottom or top menu bar by pointing the",
    "mouse and clicking the left button. Inside a menu the LEFT button",
    "selects and the RIGHT Escapes.",
    "If you reverse the buttons then reverse Left/Right above.",
};
struct KeyListLayout {
    std::span<const char* const> lines;  // the first is the title
    // Right frame column, chosen for the longest line: in the mouse list that line has 65
    // characters from column 14, so it ends at 78, just inside 79.
    int right;
};
// Each list has 13 lines, so they fill rows 10 to 22; a fourteenth would land on the bottom frame
// at row 23. The title is written on the top frame row itself.
constexpr int kListTop = 10, kListLeft = 12, kListBottom = 23, kListTextCol = 14;

// The mouse case leaves the switch for the final return, so every path returns a value. The spans
// stay valid because the arrays are constants with static lifetime.
KeyListLayout keyListLayout(KeyList which) {
    switch (which) {
        case KeyList::alt:
            return {kAltKeys, 68};
        case KeyList::ctrl:
            return {kCtrlKeys, 68};
        case KeyList::mouse:
            break;
    }
    return {kMouseKeys, 79};
}

// ---------------------------------------------------------------- help screen

constexpr PlacedText kHelpIntro[] = {
    {1, 2, "Use the cursor keys to move to the file you want to print."},
    {2, 2, "[Home] = top-left       [End] = bottom-right"},
    {3, 2, "The space bar will tag or untag the files."},
};
// A key, an arrow of characters 205 ending in character 16, and its meaning.
struct KeyLegend {
    const char* key;
    // Chosen so that key and shaft together take 9 columns, which lines up the arrow heads:
    // "[Alt-A]" is 7 + 2, "[Page Dn]" is 9 + 0.
    int shaft;
    const char* meaning;
};
// The 19 legend rows run from 5 to 23, the last row inside the frame, so there is no room for
// another.
constexpr int kLegendTop = 5;
constexpr KeyLegend kKeyLegend[] = {
    {"[ H]", 5, " Help menu"},
    {"[ S]", 5, " Settings"},
    {"[Ctrl-A]", 1, " Shows Ctrl-keys functions"},
    {"[Alt-A]", 2, " Shows Alt-keys  functions"},
    {"[TAB]", 4, " Tag All Toggle"},
    {"[Page Dn]", 0, " Display more Files if any."},
    {"[ 0]", 5, " Put you in Print\xFAMode0  normal"},
    {"[ 1]", 5, " Put you in Print\xFAMode1"},
    {"[ 2]", 5, " Print\xFAMode2  skips extra blank lines past 1"},
    {"[ 3]", 5, " Print\xFAMode3  skips most blank lines"},
    {"[Alt-B]", 2, " Toggle Ibm/User defined Box Graphics"},
    {"[Alt-C]", 2, " Change Colors"},
    {"[Alt-D]", 2, " Delete File under cursor"},
    {"[Alt-F]", 2, " Toggle Cursor Blink"},
    {"[Alt-I]", 2, " Toggle on/off the Information Display."},
    {"[Alt-P]", 2, " Preview # of pages printed for each P_mode"},
    {"[Alt-R]", 2, " Rename"},
    {"[Alt-S]", 2, " Toggle Sound"},
    {"[Esc]", 4, " Quit."},
};
constexpr char kShaft = '\xCD', kArrowHead = '\x10';

constexpr int kStripLeft = 60, kStripRight = 63, kStripTop = 1, kStripBottom = 23;
// The names sit inside the highlighted strip: "F10" takes columns 61 to 63, and 63 is the strip's
// last.
constexpr int kLegendCol = 65, kFunctionKeyCol = 61;
// The order must match the colours array in drawHelpScreen, which is indexed by these values.
enum class Colour { today, highlite, mark };
struct ColourLegend {
    int row;
    Colour colour;
    const char* text;
};
constexpr ColourLegend kColourLegend[] = {
    {1, Colour::today, "TODAY FILES  "},    {2, Colour::today, "in this color"},
    {4, Colour::highlite, "Directories  "}, {5, Colour::highlite, "in this color"},
    {7, Colour::mark, "Tagged files "},     {8, Colour::mark, "in this color"},
};

// The function keys the help screen takes; F1 and F8 do nothing there.
struct FunctionKey {
    std::uint8_t scan;
    const char* name;
    const char* meaning;
    // With Command::none the key is still listed and swallowed; without an entry here it would
    // close the help screen.
    Command command;
    bool leaves = false;  // then straight back to the list: the menu that opened this closes too
};
// One key on every second row: the seven entries take rows 11, 13 and so on to 23, so an eighth
// would fall on row 25, below the window.
constexpr int kFunctionKeyTop = 11;
constexpr FunctionKey kFunctionKeys[] = {
    {key::scanF1, "F1", "Help", Command::none},
    // The margins, without the list's margin display (the help screen draws it).
    {key::scanF2, "F2", "Select Margins", Command::formatOptionsFromHelp},
    {key::scanF4, "F4", "Pick Printer", Command::printerPresets},
    {key::scanF5, "F5", "Make Directory", Command::makeDirectory},
    {key::scanF8, "F8", "Inspect File", Command::none},
    {key::scanF9, "F9", "Info", Command::infoScreen},
    {key::scanF10, "F10", "Mouse Help", Command::mouseKeyList, true},
};

}  // namespace

Refresh HelpScreens::showKeyList(KeyList which) {
    const KeyListLayout layout = keyListLayout(which);
    const SavedCursor cursor = SavedCursor::of(screen_);
    const std::uint8_t menuColour = bar_.menuColour;
    const std::uint8_t hl = settings_.highlite();
    screen_.openFramedWindow(kListTop, kListLeft, kListBottom, layout.right, menuColour, hl);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        screen_.putStringAt(kListTop + static_cast<int>(i), kListTextCol, layout.lines[i],
                            i == 0 ? hl : menuColour);
    }
    // Without this wait, a button still held from opening the list could close it at once.
    mouse_.waitButtonsUp();
    input_.waitKeyOrClick();
    mouse_.waitButtonsUp();
    screen_.closeWindow();
    cursor.restore(screen_);
    pointerToCursorRow(mouse_, screen_);
    return Refresh::none;
}

void HelpScreens::drawHelpScreen() {
    const std::uint8_t n = settings_.normal();
    const std::uint8_t hl = settings_.highlite();
    screen_.openFramedWindow(0, 0, 24, 79, n, n);
    putTexts(screen_, kHelpIntro, n);
    for (std::size_t i = 0; i < std::size(kKeyLegend); ++i) {
        const KeyLegend& k = kKeyLegend[i];
        const std::string line = std::string(k.key) +
                                 std::string(static_cast<std::size_t>(k.shaft), kShaft) +
                                 kArrowHead + k.meaning;
        screen_.putStringAt(kLegendTop + static_cast<int>(i), 2, line, n);
    }
    // The strip is filled before the key names go in, since filling it later would wipe them out.
    screen_.fillRect(kStripTop, kStripLeft, kStripBottom, kStripRight, hl);
    const std::uint8_t colours[] = {settings_.today(), hl, settings_.mark()};
    for (const ColourLegend& c : kColourLegend) {
        screen_.putStringAt(c.row, kLegendCol, c.text, colours[static_cast<int>(c.colour)]);
    }
    for (std::size_t i = 0; i < std::size(kFunctionKeys); ++i) {
        const int row = kFunctionKeyTop + 2 * static_cast<int>(i);
        screen_.putStringAt(row, kFunctionKeyCol, kFunctionKeys[i].name, hl);
        screen_.putStringAt(row, kLegendCol, kFunctionKeys[i].meaning, n);
    }
}

Refresh HelpScreens::runFunctionKeys() {
    Refresh refresh = Refresh::none;
    while (true) {
        // The pointer is hidden only during the wait, as a click leaves wherever it lands. It is
        // shown again before any return or command, so hide and show stay paired.
        mouse_.mouseHide();
        const auto k = input_.waitKeyOrClick();
        mouse_.mouseShow();
        // No key means a mouse button. Function keys carry character 0 and are told apart by scan
        // code, so a key with a character, Esc included, leaves here.
        if (!k || key::charOf(*k) != 0) {
            return refresh;  // a button or any other key leaves
        }
        const FunctionKey* f = nullptr;
        for (const FunctionKey& candidate : kFunctionKeys) {
            if (candidate.scan == key::scanOf(*k)) {
                f = &candidate;
            }
        }
        // A key without a character that is not in the table, such as F3, also leaves.
        if (f == nullptr) {
            return refresh;
        }
        if (f->command != Command::none) {
            // The flags add up over the loop, so what an early command asks for still reaches the
            // caller after later keys. The page is not redrawn here after a command returns.
            refresh |= commands_.run(f->command);
        }
        // Tested after the command has run, so F10 shows the mouse list first and then closes both
        // the help screen and the menu.
        if (f->leaves) {
            return refresh | Refresh::closeMenu;
        }
    }
}

Refresh HelpScreens::showHelpScreen() {
    const SavedCursor cursor = SavedCursor::of(screen_);
    drawHelpScreen();
    mouse_.waitButtonsUp();
    const Refresh refresh = runFunctionKeys();
    mouse_.waitButtonsUp();
    // Closes the window that drawHelpScreen opened. The margins are drawn after this, so that they
    // land on the main screen and not on the help page.
    screen_.closeWindow();
    mainScreen_.drawMargins();  // F2 may have changed them
    cursor.restore(screen_);
    pointerToCursorRow(mouse_, screen_);
    return refresh;
}

}  // namespace qv
