/*
 * Runs a modal screen that edits the print format settings: a toggle or a reset goes straight into
 * the settings record, so leaving the screen takes neither back. The loop in runFormatOptions
 * turns a key press or a mouse click into one key letter, and perform sends it on to a dialog, the
 * reset or a switch. What is shown is read back from the record after each change. One table of
 * rows serves the drawing, the clicks and the switches, so these cannot drift apart.
 */
#include "printing/format_options.h"

#include <string>

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/main_screen.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr WindowBox kShadowBox{.left = 14, .top = 7, .right = 52, .bottom = 24};
constexpr WindowBox kWindowBox{.left = 15, .top = 8, .right = 51, .bottom = 23};
constexpr int kTextCol = 17;
constexpr int kResetCol = 25;
// Follows from kResetCol and the text written there: the mark is 11 characters into it, and 25 +
// 11 = 36. Moving or rewording the text means changing this too.
constexpr int kResetMarkCol = 36;  // the character 254 on the top frame row
constexpr int kSwitchCol = 41;

using Getter = std::uint8_t (SettingsRecord::*)() const;
using Setter = void (SettingsRecord::*)(std::uint8_t);

// A row of the screen and its key; the four text options show ON or OFF, and
// turning one on turns `excludes` off.
struct OptionRow {
    int row;
    std::uint8_t key;
    const char* text;
    Getter get = nullptr;
    Setter set = nullptr;
    Setter excludes = nullptr;
};
// C, M and P have no getter, which is how drawValues and toggleSwitch pass over them. T and D name
// each other's setter; both entries are needed for the exclusion to work in either direction.
constexpr OptionRow kRows[] = {
    {10, 'C', "[C]ompress Marg.L:    R:    "},
    {12, 'M', "[M]argins       L:    R:    "},
    {14, 'P', "[P]age     length:    Skip:    "},
    {16, 'S', "[S]mart mode", &SettingsRecord::smartMode, &SettingsRecord::setSmartMode},
    {18, 'L', "[L]inefeed strip", &SettingsRecord::linefeedStrip,
     &SettingsRecord::setLinefeedStrip},
    {20, 'T', "[T]rim leading spaces", &SettingsRecord::trimLeadingSpaces,
     &SettingsRecord::setTrimLeadingSpaces, &SettingsRecord::setDeleteLeftMargin},
    {22, 'D', "[D]elete left margin", &SettingsRecord::deleteLeftMargin,
     &SettingsRecord::setDeleteLeftMargin, &SettingsRecord::setTrimLeadingSpaces},
};

// Right-aligned; a value wider than its field shows its last digits.
std::string fieldText(unsigned value, int width) {
    std::string digits = std::to_string(value);
    const auto w = static_cast<std::size_t>(width);
    if (digits.size() > w) {
        return digits.substr(digits.size() - w);
    }
    return std::string(w - digits.size(), ' ') + digits;
}

}  // namespace

void FormatOptions::putField(int row, int col, unsigned value, int width) {
    screen_.putStringAt(row, col, fieldText(value, width), settings_.highlite());
}

// The columns are the gaps left in the row texts: these start at column 17, "L:" ends at 34, and
// its value begins at 35. A changed text needs its columns checked here.
void FormatOptions::drawValues() {
    const SettingsRecord& s = settings_;
    putField(10, 35, s.compressLeftMargin(), 3);
    putField(10, 41, s.compressRightMargin(), 5);
    putField(12, 35, s.leftMargin(), 3);
    putField(12, 41, s.rightMargin(), 5);
    putField(14, 35, s.pageLength(), 3);
    putField(14, 44, s.pageSkip(), 3);
    for (const OptionRow& option : kRows) {
        if (option.get != nullptr) {
            // Both words are five characters wide, so either one fully covers the other.
            screen_.putStringAt(option.row, kSwitchCol, (s.*option.get)() != 0 ? " ON  " : " OFF ",
                                s.normal());
        }
    }
}

void FormatOptions::drawWindow() {
    const std::uint8_t attr = settings_.highlite();
    screen_.windowBox = kWindowBox;
    screen_.currentAttr = attr;
    screen_.clearWindow();
    screen_.drawFrame();
    for (const OptionRow& line : kRows) {
        screen_.putStringAt(line.row, kTextCol, line.text, attr);
    }
    screen_.putStringAt(kWindowBox.top, kResetCol, " [R]eset  (\xFE) ", settings_.mark());
    drawValues();
}

std::uint8_t FormatOptions::keyAtClick(int row, int col) {
    if (row == kWindowBox.top && col == kResetMarkCol) {
        return 'R';
    }
    // The column does not matter here: a click anywhere on an option's row counts.
    for (const OptionRow& line : kRows) {
        if (line.row == row) {
            return line.key;
        }
    }
    return 0;
}

void FormatOptions::toggleSwitch(std::uint8_t key) {
    for (const OptionRow& option : kRows) {
        if (option.key != key || option.get == nullptr) {
            continue;
        }
        // Any nonzero value counts as on and goes to 0; turning an option off leaves the excluded
        // one as it is.
        const bool on = (settings_.*option.get)() == 0;
        (settings_.*option.set)(on ? 1 : 0);
        if (on && option.excludes != nullptr) {
            (settings_.*option.excludes)(0);
        }
        drawValues();
    }
}

void FormatOptions::resetToBuiltIn() {
    SettingsRecord& s = settings_;
    s.setLeftMargin(0);
    s.setCompressLeftMargin(0);
    s.setRightMargin(80);
    s.setCompressRightMargin(132);
    s.setSmartMode(1);
    s.setLinefeedStrip(0);
    s.setPageLength(66);
    s.setPageSkip(8);
    // The page length less the skip, 66 - 8 = 58; this screen does not show it, so it has to be
    // kept in step here.
    s.setLinesPerPage(58);
    s.setDeleteLeftMargin(0);
    s.setTrimLeadingSpaces(0);
}

void FormatOptions::perform(std::uint8_t key) {
    switch (key) {
        case 'C':
        case 'M':
            dialogs_.askMargins(key == 'C');
            break;
        case 'P':
            dialogs_.askPageLength();
            break;
        case 'R':
            resetToBuiltIn();
            break;
        default:
            // Unknown keys and the 0 of a click beside the rows end here too, match no row and
            // change nothing.
            toggleSwitch(key);
            return;
    }
    drawWindow();
}

Refresh FormatOptions::runFormatOptions(bool fromHelp) {
    const MouseArea area = mouse_.area;
    const WindowBox box = screen_.windowBox;
    const std::uint8_t attr = screen_.currentAttr;
    screen_.openShadowedWindow(kShadowBox, settings_.mark(), kWindowBox, settings_.highlite());
    mouse_.confineToCells(kWindowBox.left, kWindowBox.top, kWindowBox.right, kWindowBox.bottom);
    drawWindow();
    for (;;) {
        std::uint8_t key = 0;
        if (const auto k = input_.waitKeyOrClick()) {
            key = Input::toUpper(key::charOf(*k));
            if (key == key::kEsc) {
                break;
            }
        } else {
            // Button and position are read before the wait for the release, so the click counts
            // where it was made.
            const bool left = mouse_.left != 0;
            const int row = mouse_.row();
            const int col = mouse_.col();
            mouse_.waitButtonsUp();
            if (!left) {
                break;  // the right button leaves
            }
            key = keyAtClick(row, col);
        }
        perform(key);
    }
    screen_.closeWindow();
    screen_.closeWindow();
    screen_.windowBox = box;
    screen_.currentAttr = attr;
    // The saved area is in mouse units, eight to a cell, while the call takes cells.
    mouse_.confineToCells(area.x1 / 8, area.y1 / 8, area.x2 / 8, area.y2 / 8);
    if (!fromHelp) {
        mainScreen_.drawMargins();
    }
    return Refresh::none;
}

}  // namespace qv
