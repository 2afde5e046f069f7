/*
 * Describes the print menu as a table and reacts to what is chosen in it. run() hands the table
 * and a set of callbacks to PullDownMenu, which calls back for keys, clicks, repainting and the
 * items that carry no command. The printer switches on row 5 are not items: letters reach them
 * through switchKey and clicks through click, and both end in toggleSwitch. The choices are kept
 * in the settings record, and the drawing methods read them from there each time, so a change
 * shows once the matching draw has run.
 */
#include "printing/print_menu.h"

#include "printing/printer_output.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/main_screen.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

// The order must match kPrintMenu.items, since the values serve as item indexes. The menu text
// puts a blank line after each item, so an item's row is 6 + 2 * index: header is on row 10, pmode
// on 12 and box on 18, the rows the drawing code uses.
enum Item { redirect, print, header, pmode, preview, formFeed, box, margins, abort };

}  // namespace

// Items without a command are the menu's own.
const MenuSpec kPrintMenu{
    .id = MenuId::print,
    .box = {4, 23, 23, 64},
    .textRow = 6,
    .textCol = 25,
    .text =
        "  [R]edirect to file\r\r  [P]rint \r\r  [H]eader toggle \r\r"
        "  [ 0] [ 1] [ 2] [ 3]    Changes Pmode\r\r  [Alt-P] Preview # of Printed Pages\r\r"
        "  [F]ormfeed \r\r  [B]ox\r\r  [M]argins\r\r  [Esc]     Abort",
    .firstItemRow = 6,
    .itemCount = 9,
    .firstSelected = 1,
    .barLeft = 24,
    .barRight = 63,
    .items = {{
        {.key = 'R', .command = Command::redirect, .closesFirst = true},
        {.key = 'P', .command = Command::printTagged, .closesFirst = true},
        {.key = 'H'},
        {},
        {.command = Command::preview},
        {.key = 'F'},
        {.key = 'B', .command = Command::toggleBoxGraphics},
        {.key = 'M', .command = Command::formatOptions},
        {.key = key::kEsc},
    }},
    .moreKeys = {{
        {.ch = '0', .item = pmode},
        {.ch = '1', .item = pmode},
        {.ch = '2', .item = pmode},
        {.ch = '3', .item = pmode},
        {.scan = key::scanAltP, .item = preview},
        {.scan = key::scanF2, .item = margins},
    }},
    .abortItem = abort,
    .mouseTop = 5,  // the switch row takes clicks too
    .mouseBottom = 22,
    .mapsOwnClicks = false,
};

namespace {

// Between the top frame row, 4, and the first item row, 6.
constexpr int kSwitchRow = 5;
constexpr int kTargetNameRow = 4, kTargetNameCol = 25;
constexpr std::size_t kTargetNameMax = 38;  // stops short of the box's corner
constexpr std::size_t kLongDeviceName = 35;

// Both columns are inclusive and are used for hit-testing clicks; key is the upper-case letter
// that works the switch.
struct PrintSwitch {
    int firstCol, lastCol;
    const char* text;
    std::uint8_t key;
};
// The order must match the on[] array in drawSwitches. The \x01 byte stands just before the key
// letter and is not counted in the columns: Nlq is at 36 to 38. The literals are split before A
// and C because these are hex digits, which the escape would otherwise swallow.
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
// The first column of the two characters inside each pair of brackets. The menu text starts at
// column 25, so two blanks and a bracket put the first cell at 28, and each further one is five
// columns on.
constexpr int kPmodeCellCols[] = {28, 33, 38, 43};

}  // namespace

PrintMenu::PrintMenu(SettingsRecord& settings, TextScreen& screen, PullDownMenu& menu, MenuBar& bar,
                     PrinterOutput& output, MainScreenParts& mainScreen)
    : settings_(settings),
      screen_(screen),
      menu_(menu),
      bar_(bar),
      output_(output),
      mainScreen_(mainScreen) {}

// ---------------------------------------------------------------- the switches

void PrintMenu::togglePica() {
    // Pica, NLQ and compress exclude one another: if at most one is on before a toggle, at most
    // one is on after it. All three may be off, since switching one off turns no other on.
    if (settings_.picaOn() != 0) {
        settings_.setPicaOn(0);
    } else {
        settings_.setPicaOn(1);
        settings_.setCompressOn(0);
        settings_.setNlqOn(0);
    }
}

void PrintMenu::toggleNlq() {
    if (settings_.nlqOn() != 0) {
        settings_.setNlqOn(0);
    } else {
        settings_.setNlqOn(1);
        // Clearing one of the two is enough as long as no more than one was on before.
        // toggleCompress relies on the same rule.
        if (settings_.compressOn() != 0) {
            settings_.setCompressOn(0);
        } else {
            settings_.setPicaOn(0);
        }
    }
}

void PrintMenu::toggleCompress() {
    if (settings_.compressOn() != 0) {
        settings_.setCompressOn(0);
    } else {
        settings_.setCompressOn(1);
        if (settings_.picaOn() != 0) {
            settings_.setPicaOn(0);
        } else {
            settings_.setNlqOn(0);
        }
    }
    mainScreen_.drawMargins();
}

void PrintMenu::toggleSpecial() {
    settings_.setSpecialOn(flipped(settings_.specialOn()));
}

// The setting is stored the other way round: 0 means that the header is on, and drawValues shows
// it so.
void PrintMenu::toggleHeader() {
    settings_.setHeaderOff(flipped(settings_.headerOff()));
}

void PrintMenu::toggleSwitch(std::uint8_t key) {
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
        // Stands for 'S'. Both callers pass only keys taken from kSwitches, so a new switch there
        // needs its own case here.
        default:
            toggleSpecial();
            break;
    }
    // The whole row is redrawn, because switching one on can switch another off.
    drawSwitches();
}

// ---------------------------------------------------------------- drawing

std::string PrintMenu::targetName() const {
    // With output target 2, a device name of 35 characters or more is replaced by a short word.
    // Other names are shown as the output gives them, cut to 38 characters by repaint.
    if (settings_.outputTarget() == 2 && settings_.deviceNameLength() >= kLongDeviceName) {
        return "Spec";
    }
    return output_.targetName();
}

void PrintMenu::drawSwitches() {
    const bool on[] = {settings_.picaOn() != 0, settings_.nlqOn() != 0, settings_.compressOn() != 0,
                       settings_.specialOn() != 0};
    screen_.fillRect(kSwitchRow, 24, kSwitchRow, 63, settings_.normal());
    for (std::size_t i = 0; i < std::size(kSwitches); ++i) {
        screen_.putStringAt(kSwitchRow, kSwitches[i].firstCol, kSwitches[i].text,
                            on[i] ? settings_.highlite() : settings_.normal());
    }
}

void PrintMenu::drawValues() {
    // The values are written over the menu's own text, so they have to take the selection bar's
    // colour when their item is selected; otherwise they would leave a gap in the bar.
    const auto itemColour = [&](Item item) {
        return menu_.selected == item ? settings_.highlite() : bar_.menuColour;
    };
    screen_.putStringAt(10, 54, settings_.headerOff() == 0 ? " ON  " : " OFF ", itemColour(header));
    // Both texts are 25 characters long, the shorter one padded with blanks, so that either fully
    // covers the other. The ON and OFF texts are padded for the same reason.
    screen_.putStringAt(
        18, 34,
        settings_.boxTranslation() != 0 ? "User Defined Box Graphics" : "IBM Box Graphics         ",
        itemColour(box));
    // This goes on the bottom frame row and belongs to no item, so it keeps the normal colour
    // whatever is selected.
    screen_.putStringAt(23, 53, settings_.filterControlChars() != 0 ? "Filter ON " : "Filter OFF",
                        settings_.normal());
}

void PrintMenu::paintPmodeCells(int selected) {
    const int row = kPrintMenu.firstItemRow + 2 * pmode;
    for (int mode = 0; mode < 4; ++mode) {
        // The mode in force keeps the normal colour even under the selection bar, so it stands out
        // there too. With pmode 2 and the bar on this item, cells 0, 1 and 3 are highlighted and
        // cell 2 is not.
        const std::uint8_t a = mode == settings_.pmode() ? settings_.normal()
                               : selected == pmode       ? settings_.highlite()
                                                         : bar_.menuColour;
        for (int c = 0; c < 2; ++c) {
            // Only the colour changes: the character is read back from the screen and written
            // again, so the menu text must already be drawn.
            const Cell cell = screen_.cellAt(row, kPmodeCellCols[mode] + c);
            screen_.moveTo(row, kPmodeCellCols[mode] + c);
            screen_.writeCell(cell.ch, a);
        }
    }
}

void PrintMenu::repaint(int selected) {
    if (!named_) {
        // The target's name goes on the top frame row once the box is open.
        screen_.putStringAt(kTargetNameRow, kTargetNameCol, targetName().substr(0, kTargetNameMax),
                            settings_.normal());
        named_ = true;
    }
    drawSwitches();
    drawValues();
    paintPmodeCells(selected);
}

// ---------------------------------------------------------------- the menu

void PrintMenu::doOwnItem(int item, KeyCode k) {
    const std::uint8_t ch = key::charOf(k);
    switch (item) {
        case header:
            toggleHeader();
            mainScreen_.drawStatusLine();
            break;
        case pmode:
            // A digit key picks its mode directly. Any other way of choosing the item steps to the
            // next mode and wraps: 2 gives 3, and 3 or a larger stored value gives 0.
            settings_.setPmode(ch >= '0' && ch <= '3' ? static_cast<std::uint8_t>(ch - '0')
                               : settings_.pmode() >= 3
                                   ? 0
                                   : static_cast<std::uint8_t>(settings_.pmode() + 1));
            mainScreen_.drawStatusLine();
            break;
        case formFeed:
            output_.formFeedNow();
            break;
        default:
            break;
    }
}

bool PrintMenu::switchKey(KeyCode k) {
    // Lower-case letters work too. None of the four switch letters is also an item key in
    // kPrintMenu; a new one must not clash either.
    const std::uint8_t ch = Input::toUpper(key::charOf(k));
    for (const auto& s : kSwitches) {
        if (ch == s.key) {
            toggleSwitch(ch);
            return true;
        }
    }
    return false;
}

bool PrintMenu::click(int row, int col) {
    // The frame columns hand over to the neighbours on this row too.
    if (row != kSwitchRow || PullDownMenu::handoverColumn(kPrintMenu.box, col) != 0) {
        return false;
    }
    for (const auto& s : kSwitches) {
        if (col >= s.firstCol && col <= s.lastCol) {
            toggleSwitch(s.key);
        }
    }
    // The click counts as handled even when it fell between two switches, so true does not mean
    // that something was toggled.
    return true;
}

Refresh PrintMenu::run() {
    // Refreshed before the menu opens, because the first repaint writes the target's name on the
    // frame.
    output_.refreshOutputTarget();
    // The name is drawn once per opening, so the flag has to be cleared on each run.
    named_ = false;
    return menu_.run(kPrintMenu, {.own =
                                      [this](int item, KeyCode k) {
                                          doOwnItem(item, k);
                                          return false;
                                      },
                                  .keys = [this](KeyCode k) { return switchKey(k); },
                                  .repaint = [this](int selected) { repaint(selected); },
                                  .click = [this](int row, int col) { return click(row, col); },
                                  .closed = [this] { mainScreen_.drawMenuBar(); }});
}

}  // namespace qv
