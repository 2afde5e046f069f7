/*
 * Runs the settings panel as a loop: draw the present values, wait for a key or click that means
 * something, carry it out, draw again. The labels are drawn once, while the values are read afresh
 * from the settings record in each round, so an action only has to change the record. Keys and
 * clicks are both turned into an Action through the same item table. Refresh answers from the
 * command runner are gathered and handed to the caller when the panel closes.
 */
#include "setup/default_settings.h"

#include <array>
#include <string>
#include <string_view>

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/main_screen.h"
#include "screen/menu_bar.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"
#include "setup/box_char_editor.h"
#include "setup/mouse_screens.h"
#include "setup/print_settings.h"
#include "setup/printer_codes_screen.h"
#include "setup/setup_screen.h"

namespace qv {

namespace {

using Action = DefaultSettingsScreen::Action;

constexpr int kTop = 7, kLeft = 1, kBottom = 18, kRight = 72;
// The title starts in column 3 and its "[" falls in column 25, so the letters of Esc are columns
// 26 to 28. These change with the title text.
constexpr int kTitleRow = 7, kTitleCol = 3, kEscFirstCol = 26, kEscLastCol = 28;
constexpr int kFirstPointerRow = 12, kFirstPointerCol = 40;

// Each item's text carries its hot letter, which is also its key and the cell
// a click acts on.
struct Item {
    int row, col;
    const char* text;
    Action action;
};
// Each text needs one hot mark with an upper-case letter after it, different from the other items'
// letters: keys are compared in upper case and the first match is taken. The mark is a three-digit
// octal escape because a hexadecimal one would run on into letters such as B, E, C and F.
constexpr Item kItems[] = {
    {9, 3, "\001Box Characters :", Action::boxGraphics},
    {9, 54, "\001Pmode", Action::pmode},
    {11, 3, "\001Edit user defined characters", Action::editBoxChars},
    {11, 54, "\001Header", Action::header},
    {13, 3, "\001Change colors", Action::colors},
    {13, 30, "mo\001Use ptr", Action::mousePointer},
    {13, 54, "\001T-printer", Action::target},
    {15, 3, "Printer \001Setup", Action::printerSetup},
    {15, 30, "sn\001Ow", Action::snow},
    {15, 54, "\001New copy date", Action::newCopyDate},
    {17, 3, "single sheet \001Feed", Action::singleSheet},
    {17, 30, "\001R-control codes", Action::redirectCodes},
    {17, 54, "\001Margins", Action::margins},
};

std::size_t hotOffset(const Item& item) {
    return std::string_view(item.text).find(kMarkHot);
}
std::uint8_t hotLetter(const Item& item) {
    return static_cast<std::uint8_t>(item.text[hotOffset(item) + 1]);
}
// The mark itself takes up no cell, so its offset in the text is also the letter's offset on
// screen: "mo", mark, "Use ptr" at column 30 has its mark at offset 2 and its U in column 32.
int hotCol(const Item& item) {
    return item.col + static_cast<int>(hotOffset(item));
}

// The sample box: a single-line box divided in four, from rows 9 to 13.
constexpr int kSampleTop = 9, kSampleLeft = 44, kOtherCharsRow = 15;
constexpr std::array<std::array<std::uint8_t, 5>, 5> kSampleBox = {{
    {218, 196, 194, 196, 191},
    {179, 32, 179, 32, 179},
    {195, 196, 197, 196, 180},
    {179, 32, 179, 32, 179},
    {192, 196, 193, 196, 217},
}};

// The user's replacement for one of the sample's line characters.
std::uint8_t userChar(const SettingsRecord& settings, std::uint8_t ibm) {
    // The position in kBoxEntryChars is the position in the user's table: 218 is entry 0, 193 is
    // entry 10.
    for (std::size_t i = 0; i < kBoxEntryChars.size(); ++i) {
        if (kBoxEntryChars[i] == ibm) {
            return settings.userBoxChars()[i];
        }
    }
    // The blanks (32) inside the sample box have no entry and stay as they are.
    return ibm;
}

constexpr int kTargetRow = 13, kTargetCol = 64, kTargetCells = 7;
// A passing value between off (0) and on (1): perform stores it, and the next drawValues sees it
// and asks for confirmation, which settles it to 0 or 1.
constexpr std::uint8_t kCopyDateUnconfirmed = 2;

std::string targetText(const SettingsRecord& s) {
    switch (s.outputTarget()) {
        case 0:
            return "Lpt1";
        case 1:
            return "Lpt2";
        default:
            break;
    }
    // A cancelled name entry leaves the length 255: that shows as Spec too.
    if (s.deviceNameLength() > kTargetCells) {
        return "Spec";
    }
    const auto name = s.deviceName();
    std::string text;
    // The stored length is an upper limit; a NUL before it ends the name earlier.
    for (std::size_t i = 0; i < s.deviceNameLength() && name[i] != 0; ++i) {
        text += static_cast<char>(name[i]);
    }
    return text;
}

}  // namespace

DefaultSettingsScreen::DefaultSettingsScreen(SettingsRecord& settings, TextScreen& screen,
                                             Input& input, Mouse& mouse, const MenuBar& bar,
                                             MainScreenParts& mainScreen, PrintSettings& print,
                                             SettingsScreens screens, Commands& commands)
    : settings_(settings),
      screen_(screen),
      input_(input),
      mouse_(mouse),
      bar_(bar),
      mainScreen_(mainScreen),
      print_(print),
      screens_(screens),
      commands_(commands),
      pointerX_(Mouse::cellToPixel(kFirstPointerCol)),
      pointerY_(Mouse::cellToPixel(kFirstPointerRow)) {}

void DefaultSettingsScreen::drawPanel() {
    const std::uint8_t mc = bar_.menuColour;
    screen_.openFramedWindow(kTop, kLeft, kBottom, kRight, mc, settings_.highlite());
    screen_.putStringAt(kTitleRow, kTitleCol, "DEFAULT SETTINGS  ::: [Esc] to leave", mc);
    for (const Item& item : kItems) {
        screen_.putStringAt(item.row, item.col, item.text, mc);
    }
}

void DefaultSettingsScreen::drawSample() {
    const std::uint8_t mc = bar_.menuColour;
    const bool user = settings_.boxTranslation() != 0;
    for (std::size_t r = 0; r < kSampleBox.size(); ++r) {
        for (std::size_t c = 0; c < kSampleBox[r].size(); ++c) {
            const std::uint8_t ibm = kSampleBox[r][c];
            screen_.moveTo(kSampleTop + static_cast<int>(r), kSampleLeft + static_cast<int>(c));
            screen_.writeCell(user ? userChar(settings_, ibm) : ibm, mc);
        }
    }
    // With the IBM characters in use the five cells are blanked, which also wipes the user's
    // character shown there before.
    const std::uint8_t other = user ? settings_.userBoxChars()[kOtherCharsEntry] : ' ';
    for (int c = 0; c < 5; ++c) {
        screen_.moveTo(kOtherCharsRow, kSampleLeft + c);
        screen_.writeCell(other, mc);
    }
}

// Draws over the previous values without clearing the panel, so each text must cover the one it
// replaces. That is why the IBM text is padded to the 21 characters of "User Defined Graphics".
void DefaultSettingsScreen::drawValues() {
    const SettingsRecord& s = settings_;
    const std::uint8_t mc = bar_.menuColour;
    mainScreen_.drawStatusLine();
    drawSample();
    screen_.putStringAt(
        9, 20, s.boxTranslation() != 0 ? "User Defined Graphics" : "IBM Box Graphics     ", mc);
    // A mode above 3 from the settings file shows as PM0, and the digit stays a single character.
    const char pmode[] = {'P', 'M', static_cast<char>('0' + (s.pmode() <= 3 ? s.pmode() : 0)), 0};
    screen_.putStringAt(9, 65, pmode, mc);
    screen_.putStringAt(11, 64, onOffText(s.headerOff() == 0), mc);
    // Blanks columns 64 to 70 first, as a name shorter than the last one would leave its tail
    // behind.
    screen_.fillRect(kTargetRow, kTargetCol, kTargetRow, kTargetCol + kTargetCells - 1, mc);
    // The name comes from the record and may hold bytes 1 or 13, which putStringAt would take as
    // markup.
    putPlainText(screen_, kTargetRow, kTargetCol, targetText(s), mc, kTargetCol + kTargetCells - 1);
    screen_.putStringAt(15, 35, onOffText(s.retraceWait() != 0), mc);
    screen_.putStringAt(15, 67, onOffText(s.newCopyDate() != 0), mc);
    screen_.putStringAt(17, 20, onOffText(s.singleSheet() != 0), mc);
    screen_.putStringAt(17, 45, onOffText(s.redirectCodesOff() == 0), mc);
    // Asked last, so that the question opens over a finished panel. A record that already holds 2
    // when the panel opens brings up the question at once.
    if (s.newCopyDate() == kCopyDateUnconfirmed) {
        confirmNewCopyDate();
    }
}

void DefaultSettingsScreen::confirmNewCopyDate() {
    const std::uint8_t c = settings_.cursor();
    screen_.openFramedWindow(20, 20, 22, 67, c, c);
    screen_.putStringAt(21, 22, "CAUTION: unconventional setup. Press a key.", c);
    const auto k = input_.waitKeyOrClick();
    screen_.closeWindow();
    // Only N or the right button refuses; another key, Esc included, or a left click accepts.
    const bool refused = k ? Input::toUpper(key::charOf(*k)) == 'N' : mouse_.right == 1;
    settings_.setNewCopyDate(refused ? 0 : 1);
    if (refused) {
        // The value 2 was already drawn as on, so only a refusal needs the cell written again.
        screen_.putStringAt(15, 67, onOffText(false), bar_.menuColour);
    }
    // Otherwise the press that answered could be taken as a click on the panel below.
    mouse_.waitButtonsUp();
}

std::optional<Action> DefaultSettingsScreen::actionForKey(KeyCode k) const {
    const std::uint8_t ch = Input::toUpper(key::charOf(k));
    if (ch == key::kEsc) {
        return Action::leave;
    }
    // Keys without a character are told apart by scan code. Alt-S is the one way to the device
    // name, which has no item on the panel; plain S is the printer setup.
    if (ch == 0) {
        return key::scanOf(k) == key::scanAltS ? std::optional(Action::deviceName) : std::nullopt;
    }
    for (const Item& item : kItems) {
        if (hotLetter(item) == ch) {
            return item.action;
        }
    }
    return std::nullopt;
}

// Only the hot letter's own cell acts, not the whole label: for "Printer Setup" at column 3 that
// is the S in column 11.
std::optional<Action> DefaultSettingsScreen::actionForClick(int row, int col) const {
    if (row == kTitleRow && col >= kEscFirstCol && col <= kEscLastCol) {
        return Action::leave;
    }
    for (const Item& item : kItems) {
        if (row == item.row && col == hotCol(item)) {
            return item.action;
        }
    }
    return std::nullopt;
}

DefaultSettingsScreen::Action DefaultSettingsScreen::waitForAction() {
    while (true) {
        std::optional<Action> action;
        if (const auto k = input_.waitKeyOrClick()) {
            action = actionForKey(*k);
        } else {
            // Buttons and position are copied before the wait for release, which may change them.
            // With both buttons down the right one wins and leaves the panel.
            const bool left = mouse_.left == 1, right = mouse_.right == 1;
            const int row = mouse_.row(), col = mouse_.col();
            mouse_.waitButtonsUp();  // one action per press
            if (right) {
                action = Action::leave;
            } else if (left) {
                action = actionForClick(row, col);
            }
        }
        if (action) {
            return *action;
        }
    }
}

// Only the three actions that go through commands_ can ask for a refresh; the others answer none,
// since the next drawValues shows what they changed.
Refresh DefaultSettingsScreen::perform(Action action) {
    SettingsRecord& s = settings_;
    switch (action) {
        case Action::boxGraphics:
            return commands_.run(Command::toggleBoxGraphics);
        case Action::pmode:
            // Steps 0, 1, 2, 3 and back to 0; a value above 3 also goes to 0.
            s.setPmode(static_cast<std::uint8_t>(s.pmode() >= 3 ? 0 : s.pmode() + 1));
            break;
        case Action::editBoxChars:
            screens_.boxChars.run();
            break;
        case Action::header:
            print_.toggleHeader();
            break;
        case Action::colors:
            return commands_.run(Command::colorScreen);
        case Action::mousePointer:
            screens_.mouse.runMousePointerScreen();
            break;
        case Action::target:
            print_.cycleOutputTarget();
            break;
        case Action::printerSetup:
            screens_.printerCodes.run();
            break;
        case Action::snow:
            s.setRetraceWait(flipped(s.retraceWait()));
            break;
        case Action::newCopyDate:
            // Switching on goes through the question, switching off takes effect directly.
            s.setNewCopyDate(s.newCopyDate() == 0 ? kCopyDateUnconfirmed : 0);
            break;
        case Action::singleSheet:
            s.setSingleSheet(flipped(s.singleSheet()));
            break;
        case Action::redirectCodes:
            s.setRedirectCodesOff(flipped(s.redirectCodesOff()));
            break;
        case Action::margins:
            return commands_.run(Command::formatOptions);
        case Action::deviceName:
            print_.editDeviceName();
            break;
        case Action::leave:
            break;
    }
    return Refresh::none;
}

Refresh DefaultSettingsScreen::run() {
    // Cursor and mouse area are taken before the panel is drawn, because drawing and confining
    // change them.
    const SavedCursor cursor = SavedCursor::of(screen_);
    const MouseArea area = mouse_.area;
    drawPanel();
    mouse_.confineToCells(kLeft, kTop, kRight, kBottom);
    mouse_.mouseMoveTo(pointerX_, pointerY_);
    Refresh refresh = Refresh::none;
    while (true) {
        drawValues();
        const Action action = waitForAction();
        if (action == Action::leave) {
            break;
        }
        // Gathered rather than replaced, so a refresh asked for by one action survives later
        // actions that need none.
        refresh |= perform(action);
    }
    mouse_.waitButtonsUp();
    // Taken before the area under the panel comes back and moves the pointer into it.
    mouse_.pollMouse();
    // Kept in the object, so the next use of the panel starts with the pointer where this one left
    // it.
    pointerX_ = mouse_.x;
    pointerY_ = mouse_.y;
    screen_.closeWindow();
    cursor.restore(screen_);
    mouse_.confineTo(area);
    return refresh;
}

}  // namespace qv
