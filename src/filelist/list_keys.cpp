/*
 * Turns key presses and mouse events on the file list into cursor moves, tags, setting toggles and
 * commands. run() draws the cursor and title area, waits for one event and handles it; an empty
 * Result starts another pass, while a filled one ends run(). Keys are looked up in four tables,
 * tried in a fixed order, and the binding found names the action for perform() and where control
 * goes afterwards. Clicks reach the same actions through column ranges or through key codes passed
 * to dispatchKey(). What commands ask of the main loop gathers in pending_ until back() hands it
 * over.
 */
#include "filelist/list_keys.h"

#include <algorithm>

#include "filelist/file_info.h"
#include "filelist/file_list.h"
#include "filelist/list_page.h"
#include "filelist/list_screen.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/main_screen.h"
#include "screen/menu_bar.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr std::uint16_t kNumLockBit = 0x20;
constexpr std::uint8_t kBlinkBit = 0x80;
// Screen rows count from 0: rows 0 to 3 take menu bar clicks, rows 4 to 23 list clicks and row 24
// status line clicks.
constexpr int kStatusRow = 24;
constexpr int kLastBarRow = 3;
constexpr int kLabelRow = 4, kLabelFirstCol = 1, kLabelLastCol = 11;

// Control codes of the list's Ctrl keys.
constexpr std::uint8_t kCtrlA = 0x01, kCtrlB = 0x02, kCtrlF = 0x06, kCtrlN = 0x0E, kCtrlP = 0x10,
                       kCtrlR = 0x12, kCtrlS = 0x13, kCtrlX = 0x18;

// The slot column a click at this screen column rounds down to.
int slotColumnFor(int col) {
    // The index is held between 0 and 5, so a click left of the first slot or right of the last
    // one still gives a real column. Whether a name stands there is for the caller to check.
    const int index = col < kFirstSlotCol + kSlotWidth ? 0 : std::min((col - 1) / kSlotWidth, 5);
    return kFirstSlotCol + index * kSlotWidth;
}

// Where the handler goes once a key is done: on with its next pass, back to
// the main loop, or back with a command that the main loop's menus answer.
enum class End : std::uint8_t { stay, back, handBack };

// One row of a key table. With End::handBack the action is never performed, only the command
// counts; with the other two, perform() runs first and may give a Result of its own that overrides
// end.
struct KeyBinding {
    std::uint8_t code;  // scan code or character
    ListAction action = ListAction::command;
    Command command = Command::none;
    End end = End::back;
    // Makes the next startPass() leave out the cursor, the title and the copies display, once.
    bool skipsCursorRedraw = false;  // a key list was shown over the list
};

// Tested before all others, on the character.
constexpr KeyBinding kQuitKeys[] = {
    {.code = key::kEsc, .command = Command::quitMenu, .end = End::handBack},
    {.code = 'Q', .command = Command::quitMenu, .end = End::handBack},
};

// Tested next, on the scan code whatever the character.
constexpr KeyBinding kFirstGroup[] = {
    {.code = key::scanF8, .command = Command::inspectFile},
    {.code = key::scanAltU, .command = Command::preferencesBox},  // with character 0 only
    {.code = key::scanPgDn, .action = ListAction::nextPage},
    {.code = key::scanRight, .action = ListAction::cursorRight, .end = End::stay},
    {.code = key::scanLeft, .action = ListAction::cursorLeft, .end = End::stay},
    {.code = key::scanUp, .action = ListAction::cursorUp, .end = End::stay},
    {.code = key::scanDown, .action = ListAction::cursorDown, .end = End::stay},
    {.code = key::scanHome, .action = ListAction::cursorHome, .end = End::stay},
    {.code = key::scanEnd, .action = ListAction::cursorEnd, .end = End::stay},
};

// Searched with the character already in upper case, so one capital letter entry serves both
// cases. Control codes have entries here too, because they arrive as characters other than 0.
constexpr KeyBinding kCharacterKeys[] = {
    {.code = '0', .action = ListAction::pmode, .end = End::stay},
    {.code = '1', .action = ListAction::pmode, .end = End::stay},
    {.code = '2', .action = ListAction::pmode, .end = End::stay},
    {.code = '3', .action = ListAction::pmode, .end = End::stay},
    {.code = '#', .action = ListAction::copies, .command = Command::askCopies},
    {.code = kCtrlA, .command = Command::ctrlKeyList, .skipsCursorRedraw = true},
    {.code = kCtrlX, .action = ListAction::cycleSort},
    {.code = kCtrlB, .command = Command::toggleMouseButtons},
    {.code = kCtrlF, .action = ListAction::toggleFilter},
    {.code = kCtrlN, .command = Command::toggleLineNumbers},
    {.code = kCtrlS, .command = Command::mouseScrollSpeed},
    {.code = kCtrlP, .command = Command::printPageRange},
    {.code = kCtrlR, .action = ListAction::reread},
    {.code = key::kSpace, .action = ListAction::tag, .end = End::stay},
    {.code = key::kTab, .action = ListAction::allTags},
    // Any other character goes back to the main loop; these it acts on.
    {.code = 'V', .command = Command::viewMenu, .end = End::handBack},
    {.code = 'P', .command = Command::printMenu, .end = End::handBack},
    {.code = 'F', .command = Command::fileMenu, .end = End::handBack},
    {.code = 'X', .command = Command::driveMenu, .end = End::handBack},
    {.code = 'D', .command = Command::dirMenu, .end = End::handBack},
    {.code = 'S', .command = Command::setMenu, .end = End::handBack},
    {.code = 'H', .command = Command::helpMenu, .end = End::handBack},
    {.code = 'R', .command = Command::redirect, .end = End::handBack},
    {.code = key::kEnter, .command = Command::enterEntry, .end = End::handBack},
};

// Keys with character 0 that are not in the first group; any other is ignored.
constexpr KeyBinding kScanOnlyKeys[] = {
    {.code = key::scanF9, .command = Command::infoScreen},
    {.code = key::scanF10, .command = Command::mouseKeyList, .skipsCursorRedraw = true},
    {.code = key::scanF5, .command = Command::makeDirectory},
    {.code = key::scanF4, .command = Command::printerPresets},
    {.code = key::scanF2,
     .action = ListAction::commandThenHeader,
     .command = Command::formatOptions},
    {.code = key::scanAltP, .command = Command::preview},
    {.code = key::scanAltA,
     .command = Command::altKeyList,
     .end = End::stay,
     .skipsCursorRedraw = true},
    {.code = key::scanAltM, .action = ListAction::toggleAutoTag},
    {.code = key::scanAltS, .action = ListAction::toggleSound},
    {.code = key::scanAltB, .command = Command::toggleBoxGraphics},
    {.code = key::scanF1, .command = Command::helpMenu, .end = End::handBack},
    {.code = key::scanAltI, .action = ListAction::toggleInfo, .end = End::stay},
    {.code = key::scanAltN, .action = ListAction::toggleFullName, .end = End::stay},
    {.code = key::scanAltF, .action = ListAction::toggleBlink, .end = End::stay},
    {.code = key::scanAltC, .command = Command::colorScreen},
    {.code = key::scanAltD,
     .action = ListAction::beepThenCommand,
     .command = Command::deleteUnderCursor},
    {.code = key::scanAltR, .command = Command::renameUnderCursor},
};

// Select clicks on the status line, by column.
struct StatusRange {
    // Both ends belong to the range: 4 to 12 takes nine columns. A click in a gap, such as column
    // 3 or 13, performs nothing.
    int first, last;
    ListAction action;
    Command command = Command::none;
    bool releaseFirst = false;  // the button is let go before a screen opens
};
constexpr StatusRange kStatusRanges[] = {
    {0, 2, ListAction::command, Command::inspectFile, true},
    {4, 12, ListAction::nextPmode},
    {14, 26, ListAction::toggleHeader},
    {28, 40, ListAction::allTags},
    {42, 68, ListAction::command, Command::toggleBoxGraphics},
    {70, 70, ListAction::toggleBlink},
    {72, 72, ListAction::toggleSound},
    {74, 74, ListAction::toggleAutoTag},
    {76, 76, ListAction::command, Command::toggleLineNumbers, true},
    {78, 78, ListAction::toggleFilter},
};

// The first match wins and the answer points into the static table, so it stays valid. It is null
// when the code has no entry, which dispatchKey() uses to go on to the next table.
template <std::size_t N>
const KeyBinding* findBinding(const KeyBinding (&table)[N], std::uint8_t code) {
    for (const KeyBinding& b : table) {
        if (b.code == code) {
            return &b;
        }
    }
    return nullptr;
}

}  // namespace

// Only references are kept, so every object passed in must outlive the handler.
ListKeys::ListKeys(FileList& list, ListPage& page, ListScreen& listScreen, FileInfo& info,
                   Commands& commands, SettingsRecord& settings, TextScreen& screen, Input& input,
                   Mouse& mouse, Keyboard& keyboard)
    : list_(list),
      page_(page),
      listScreen_(listScreen),
      info_(info),
      commands_(commands),
      settings_(settings),
      screen_(screen),
      input_(input),
      mouse_(mouse),
      keyboard_(keyboard) {}

// Runs before each wait for an event, so actions that change the cursor slot or its tag need not
// redraw the title themselves.
void ListKeys::startPass() {
    // Num Lock is switched off again on every pass; the other shift flags keep their state.
    keyboard_.setShiftFlags(static_cast<std::uint16_t>(keyboard_.shiftFlags() & ~kNumLockBit));
    if (skipCursorRedraw_) {
        skipCursorRedraw_ = false;
    } else {
        // The copies display comes last because it belongs to the cursor slot and must not be
        // painted over by the title.
        page_.drawCursor();
        listScreen_.drawTitle();
        if (page_.taggedAt(page_.cursor)) {
            showCopies(screen_, settings_, page_.copiesAt(page_.cursor));
        }
    }
    if (infoDisplay) {
        info_.showFileInfo();
        listScreen_.drawFreeSpace();
    }
    // The cell at row 1, column 38 is put back on each pass unless a full name may be lying across
    // it, that is, unless the info display is on and shows full names.
    if (!infoDisplay || !info_.showsFullName()) {
        screen_.moveTo(1, 38);
        screen_.writeCell(0xBA, settings_.normal());  // a full name runs over it
    }
}

Refresh ListKeys::run() {
    while (true) {
        startPass();
        // Starts empty on each pass. The wheel branch leaves it so, which brings a redraw and
        // another wait instead of a return.
        Result r;
        while (true) {
            if (mouse_.present) {
                mouse_.pollMouse();
                // A pressed button goes before wheel and keyboard: while one is held, neither is
                // looked at until a handler has waited for its release or the user lets go.
                if (mouse_.any != 0) {
                    r = handleMouse();
                    break;
                }
                if (const int notches = mouse_.wheelNotches(); notches != 0) {
                    wheelMove(notches);
                    break;
                }
            }
            if (input_.keyWaiting()) {
                r = dispatchKey(input_.readKey());
                break;
            }
            // Reached only when neither mouse nor keyboard had anything, so the wait gives time
            // away between polls.
            input_.idle();
        }
        if (r) {
            return *r;
        }
    }
}

void ListKeys::runCommand(Command command) {
    // Added to what is already pending, not stored over it: a request from a command that stayed
    // in the handler survives until a later key goes back.
    pending_ |= commands_.run(command);
}

// Always gives a filled Result, even when nothing is pending: Refresh::none still ends run(),
// unlike std::nullopt. Clearing pending_ keeps a request from being answered twice.
ListKeys::Result ListKeys::back() {
    const Refresh r = pending_;
    pending_ = Refresh::none;
    return r;
}

ListKeys::Result ListKeys::handBack(Command command) {
    // With a re-read pending the command is neither run nor remembered. The caller gets the
    // pending refresh alone, and the user has to choose the command again.
    if (!has(pending_, Refresh::reread)) {
        runCommand(command);
    }
    return back();
}

// ---------------------------------------------------------------- mouse

ListKeys::Result ListKeys::handleMouse() {
    const int row = mouse_.row();
    const int col = mouse_.col();
    const bool select = mouse_.left == 1;
    // With both buttons down the left one wins, so a press is never a selection and a tag at once.
    const bool tag = !select && mouse_.right == 1;
    if (select && row <= kLastBarRow) {
        return menuBarClick(col);
    }
    // A status line click stays in the handler even where the same action's key goes back. For
    // example, Tab returns to the main loop after changing all tags, but a click on columns 28 to
    // 40 does not. Requests from commands wait in pending_.
    if (select && row == kStatusRow) {
        statusLineClick(col);
        mouse_.waitButtonsUp();
        listScreen_.drawStatusLine();
        return std::nullopt;
    }
    if ((select || tag) && row > kLastBarRow && row < kStatusRow) {
        return listClick(tag, row, col);
    }
    // Presses with no meaning here, such as the right button on the bar, are waited out so that
    // the next pass does not see them again.
    mouse_.waitButtonsUp();
    return std::nullopt;
}

ListKeys::Result ListKeys::menuBarClick(int col) {
    const Command command = menuBarCommandAt(col);
    // Run directly and not through handBack(), so a pending re-read does not hold it off. The bar
    // is drawn again afterwards because this command changes its margins cell.
    if (command == Command::formatOptions) {
        mouse_.waitButtonsUp();
        runCommand(command);
        listScreen_.drawMenuBar();
        return back();
    }
    if (command == Command::none) {
        mouse_.waitButtonsUp();
        return std::nullopt;
    }
    return handBack(command);
}

void ListKeys::statusLineClick(int col) {
    for (const StatusRange& r : kStatusRanges) {
        if (col >= r.first && col <= r.last) {
            if (r.releaseFirst) {
                mouse_.waitButtonsUp();
            }
            // The character is passed as 0 because no range uses ListAction::pmode, the one action
            // that reads it.
            perform(r.action, r.command, 0);
            return;
        }
    }
}

// One row of slots per notch, as Down and Up move the cursor.
void ListKeys::wheelMove(int notches) {
    // Positive notches move down and negative ones up, so only one of the two loops runs: -2 skips
    // this one and calls cursorUp() twice.
    for (int i = 0; i < notches; ++i) {
        page_.cursorDown();
    }
    for (int i = 0; i > notches; --i) {
        page_.cursorUp();
    }
}

// Answers false and leaves the cursor alone for the label row, rows below the last slot row and
// slots without a name.
bool ListKeys::moveCursorToCell(int row, int col) {
    if (row <= kLabelRow || row > kLastSlotRow) {
        return false;
    }
    const SlotPos target{row, slotColumnFor(col)};
    if (page_.slotEmpty(target)) {
        return false;
    }
    // Must come before the assignment: it takes no position and works on page_.cursor, so
    // afterwards it would repaint the new slot and leave the old one highlighted.
    page_.repaintCursorSlot();
    page_.cursor = target;
    page_.drawCursor();
    return true;
}

ListKeys::Result ListKeys::listClick(bool tagButton, int row, int col) {
    if (tagButton) {
        // With auto-advance a held button tags one slot per pass, and this delay sets the pace.
        if (settings_.autoTagAdvance() != 0) {
            scrollDelay(input_, settings_.mouseScrollSpeed());
        }
        // The answer is not used: if the cell holds no name the cursor stays, and the tag is
        // switched on the slot it is already on.
        moveCursorToCell(row, col);
        // Tells tagKey() that a button may still be down. It is cleared before returning so that a
        // later Space key does not wait for the mouse.
        tagFromMouse_ = true;
        const Result r = tagKey();
        tagFromMouse_ = false;
        return r;
    }
    if (row == kLabelRow && col >= kLabelFirstCol && col <= kLabelLastCol) {
        mouse_.waitButtonsUp();
        return dispatchKey(key::PgDn);
    }
    // Taken before the move, as the comparison below needs the old position. A click on another
    // slot only moves the cursor; a click on the slot that already had it counts as Enter, however
    // long ago it got there.
    const SlotPos before = page_.cursor;
    const SlotPos clicked{row, slotColumnFor(col)};
    moveCursorToCell(row, col);
    mouse_.waitButtonsUp();
    if (row > kLabelRow && clicked == before && !page_.slotEmpty(clicked)) {
        return dispatchKey(key::Enter);  // a second click on the cursor slot is Enter
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- keys

ListKeys::Result ListKeys::tagKey() {
    if (!list_.hasEntries()) {
        if (tagFromMouse_) {
            mouse_.waitButtonsUp();
        }
        return back();  // the main loop ignores it
    }
    page_.toggleTag();
    if (settings_.autoTagAdvance() != 0) {
        const SlotPos before = page_.cursor;
        page_.cursorDown();
        if (tagFromMouse_) {
            if (page_.cursor == before) {
                // Nowhere further to go: a held button must not flip this tag again.
                mouse_.waitButtonsUp();
            } else {
                // The pointer follows the cursor to the next slot. If the button is still down,
                // the next pass reads a click there and tags that slot, so holding it tags a run
                // of names.
                mouse_.mouseMoveTo(Mouse::cellToPixel(page_.cursor.col),
                                   Mouse::cellToPixel(page_.cursor.row));
                input_.idle();
            }
        }
    } else if (tagFromMouse_) {
        // Without auto-advance the cursor stays put, so the button must come up first or each pass
        // would flip the same tag.
        mouse_.waitButtonsUp();
    }
    return std::nullopt;
}

// Does not check the mode; both callers in perform() keep it from 0 to 3.
void ListKeys::setPmode(std::uint8_t mode) {
    settings_.setPmode(mode);
    listScreen_.drawListHeader();
    listScreen_.drawTitleRow();
}

void ListKeys::toggleCursorBlink() {
    // Exclusive-or flips bit 7 alone and keeps the other bits: 0x1F becomes 0x9F, and the next
    // call makes it 0x1F again.
    settings_.setCursor(static_cast<std::uint8_t>(settings_.cursor() ^ kBlinkBit));
    listScreen_.drawIndicators();
    page_.drawCursor();
}

// Takes the getter and setter of one setting as member pointers, so they must name the same
// setting. The indicators are redrawn after the store to show the new value.
void ListKeys::toggleSetting(std::uint8_t (SettingsRecord::*get)() const,
                             void (SettingsRecord::*set)(std::uint8_t)) {
    (settings_.*set)(flipped((settings_.*get)()));
    listScreen_.drawIndicators();
}

// Carries out one action for a key or a status line click. Only the tag action can give a filled
// Result; after the others the caller decides whether to stay or go back.
ListKeys::Result ListKeys::perform(ListAction action, Command command, std::uint8_t ch) {
    switch (action) {
        case ListAction::command:
            runCommand(command);
            break;
        case ListAction::commandThenHeader:
            runCommand(command);
            listScreen_.drawListHeader();
            break;
        case ListAction::beepThenCommand:
            input_.beep(BeepKind::error);
            runCommand(command);
            break;
        case ListAction::nextPage:
            page_.nextPage();
            listScreen_.drawListHeader();
            listScreen_.drawTitleRow();
            break;
        case ListAction::cursorRight:
            page_.cursorRight();
            break;
        case ListAction::cursorLeft:
            page_.cursorLeft();
            break;
        case ListAction::cursorUp:
            page_.cursorUp();
            break;
        case ListAction::cursorDown:
            page_.cursorDown();
            break;
        case ListAction::cursorHome:
            page_.cursorHome();
            break;
        case ListAction::cursorEnd:
            page_.cursorEnd();
            break;
        case ListAction::pmode:
            // The bindings allow only '0' to '3' here, so '2' gives mode 2 and the subtraction
            // cannot go below 0.
            setPmode(static_cast<std::uint8_t>(ch - '0'));
            break;
        case ListAction::nextPmode:
            // Steps 0, 1, 2, 3 and round to 0; a stored value above 3 also goes to 0.
            setPmode(static_cast<std::uint8_t>(settings_.pmode() >= 3 ? 0 : settings_.pmode() + 1));
            break;
        case ListAction::toggleHeader:
            settings_.setHeaderOff(flipped(settings_.headerOff()));
            break;
        case ListAction::copies:
            // Switched off and on again: a tagged slot's count goes back to 1.
            page_.toggleTag();
            // A slot that was tagged ends up tagged again and its count is asked for. One that was
            // not tagged ends up untagged, and the command is left out.
            if (page_.toggleTag()) {
                runCommand(command);
            }
            break;
        case ListAction::cycleSort:
            list_.cycleSortMode();
            // Changing the mode does not reorder the names already on the page; they have to be
            // read again to appear in the new order.
            pending_ |= Refresh::reread;
            break;
        case ListAction::toggleFilter:
            toggleSetting(&SettingsRecord::filterControlChars,
                          &SettingsRecord::setFilterControlChars);
            break;
        case ListAction::reread:
            pending_ |= Refresh::reread;
            break;
        case ListAction::tag:
            return tagKey();
        case ListAction::allTags:
            page_.toggleAllTags();
            break;
        case ListAction::toggleAutoTag:
            toggleSetting(&SettingsRecord::autoTagAdvance, &SettingsRecord::setAutoTagAdvance);
            break;
        case ListAction::toggleSound:
            toggleSetting(&SettingsRecord::soundOff, &SettingsRecord::setSoundOff);
            break;
        case ListAction::toggleInfo:
            infoDisplay = !infoDisplay;
            if (!infoDisplay) {
                // Clears the info row, including the cell at column 38, which the next startPass()
                // draws again now that the display is off.
                screen_.fillRect(1, 1, 1, 78, settings_.normal());
            }
            break;
        case ListAction::toggleFullName:
            info_.toggleFullName();
            break;
        case ListAction::toggleBlink:
            toggleCursorBlink();
            break;
    }
    return std::nullopt;
}

// Also called by listClick() with made-up PgDn and Enter codes, so those clicks follow the same
// path as the keys.
ListKeys::Result ListKeys::dispatchKey(KeyCode k) {
    const std::uint8_t ch = Input::toUpper(key::charOf(k));
    const std::uint8_t scan = key::scanOf(k);
    const KeyBinding* b = findBinding(kQuitKeys, ch);
    if (b == nullptr) {
        // Goes before the character table: a '3' that arrives with the PgDn scan code turns the
        // page and does not set the mode.
        b = findBinding(kFirstGroup, scan);
        // Alt-U and the plain letter share a scan code, and only the character tells them apart.
        // The letter then falls through to the character table.
        if (b != nullptr && b->code == key::scanAltU && ch != 0) {
            b = nullptr;  // the letter U
        }
    }
    if (b == nullptr && ch != 0) {
        b = findBinding(kCharacterKeys, ch);
        if (b == nullptr) {
            // An unknown character ends run(), whereas an unknown key with character 0 further
            // down stays in the handler.
            return back();  // a character the main loop ignores
        }
    }
    if (b == nullptr) {
        b = findBinding(kScanOnlyKeys, scan);
        if (b == nullptr) {
            return std::nullopt;
        }
    }
    if (b->end == End::handBack) {
        return handBack(b->command);
    }
    // An action's own Result goes before the binding's end: Space is bound to stay, yet on an
    // empty list it goes back.
    if (const Result own = perform(b->action, b->command, ch); own) {
        return own;
    }
    if (b->skipsCursorRedraw) {
        // Set before the choice between staying and going back, so it also holds for the first
        // pass of the next run().
        skipCursorRedraw_ = true;
    }
    if (b->end == End::stay) {
        return std::nullopt;
    }
    return back();
}

}  // namespace qv
