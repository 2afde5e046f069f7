#include "filelist/list_keys.h"

#include <algorithm>

#include "filelist/drive_dirs.h"
#include "filelist/file_info.h"
#include "filelist/file_list.h"
#include "filelist/list_actions.h"
#include "filelist/list_page.h"
#include "filelist/list_screen.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/menu_bar.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr std::uint16_t kNumLockBit = 0x20;
constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kNone = 0;
constexpr int kStatusRow = 24;
constexpr int kLastBarRow = 3;
constexpr int kLabelRow = 4, kLabelFirstCol = 1, kLabelLastCol = 11;

// Control codes of the list's Ctrl keys.
constexpr std::uint8_t kCtrlA = 0x01, kCtrlB = 0x02, kCtrlF = 0x06, kCtrlN = 0x0E, kCtrlP = 0x10,
                       kCtrlR = 0x12, kCtrlS = 0x13, kCtrlX = 0x18;

// Status line click ranges, by column.
enum class StatusField {
    inspect,
    pmode,
    header,
    allTags,
    boxGraphics,
    blink,
    sound,
    autoTag,
    lineNumbers,
    filter,
    none
};
struct StatusRange {
    int first, last;
    StatusField field;
};
constexpr StatusRange kStatusRanges[] = {
    {0, 2, StatusField::inspect},       {4, 12, StatusField::pmode},
    {14, 26, StatusField::header},      {28, 40, StatusField::allTags},
    {42, 68, StatusField::boxGraphics}, {70, 70, StatusField::blink},
    {72, 72, StatusField::sound},       {74, 74, StatusField::autoTag},
    {76, 76, StatusField::lineNumbers}, {78, 78, StatusField::filter},
};

StatusField statusFieldAt(int col) {
    for (const auto& r : kStatusRanges) {
        if (col >= r.first && col <= r.last) {
            return r.field;
        }
    }
    return StatusField::none;
}

// The slot column a click at this screen column rounds down to.
int slotColumnFor(int col) {
    const int index = col < kFirstSlotCol + kSlotWidth ? 0 : std::min((col - 1) / kSlotWidth, 5);
    return kFirstSlotCol + index * kSlotWidth;
}

}  // namespace

ListKeys::ListKeys(FileList& list, ListPage& page, ListScreen& listScreen, FileInfo& info,
                   DriveDirs& driveDirs, ListActions& actions, SettingsRecord& settings,
                   TextScreen& screen, Input& input, Mouse& mouse, Keyboard& keyboard)
    : list_(list),
      page_(page),
      listScreen_(listScreen),
      info_(info),
      driveDirs_(driveDirs),
      actions_(actions),
      settings_(settings),
      screen_(screen),
      input_(input),
      mouse_(mouse),
      keyboard_(keyboard) {}

void ListKeys::startPass() {
    keyboard_.setShiftFlags(static_cast<std::uint16_t>(keyboard_.shiftFlags() & ~kNumLockBit));
    if (skipCursorRedraw) {
        skipCursorRedraw = false;
    } else {
        page_.drawCursor();
        listScreen_.drawTitle();
        if (page_.taggedAt(page_.cursor)) {
            actions_.showCopies(page_.copiesAt(page_.cursor));
        }
    }
    if (infoDisplay) {
        info_.showFileInfo();
        listScreen_.drawFreeSpace();
    }
    screen_.moveTo(1, 38);
    screen_.writeCell(0xBA, settings_.normal());
}

std::uint8_t ListKeys::listKeyHandler() {
    while (true) {
        startPass();
        Result r;
        while (true) {
            if (mouse_.present) {
                mouse_.pollMouse();
                if (mouse_.any != 0) {
                    r = handleMouse();
                    break;
                }
            }
            if (input_.keyWaiting()) {
                r = dispatchKey(input_.readKey());
                break;
            }
            input_.idle();
        }
        if (r) {
            return *r;
        }
    }
}

void ListKeys::afterAction(bool rebuild) {
    if (rebuild) {
        rereadRequested = true;
    }
}

// ---------------------------------------------------------------- mouse

ListKeys::Result ListKeys::handleMouse() {
    const int row = mouse_.row();
    const int col = mouse_.col();
    const bool select = mouse_.left == 1;
    const bool tag = !select && mouse_.right == 1;
    if (select && row <= kLastBarRow) {
        return menuBarClick(col);
    }
    if (select && row == kStatusRow) {
        statusLineClick(col);
        mouse_.waitButtonsUp();
        listScreen_.drawStatusLine();
        return std::nullopt;
    }
    if ((select || tag) && row > kLastBarRow && row < kStatusRow) {
        return listClick(tag, row, col);
    }
    mouse_.waitButtonsUp();
    return std::nullopt;
}

ListKeys::Result ListKeys::menuBarClick(int col) {
    const std::uint8_t command = menuBarCommandAt(col);
    if (command == 'M') {
        mouse_.waitButtonsUp();
        afterAction(actions_.runFormatOptions());
        listScreen_.drawMenuBar();
        return kNone;
    }
    if (command == kNone) {
        mouse_.waitButtonsUp();
        return std::nullopt;
    }
    return command;
}

void ListKeys::statusLineClick(int col) {
    switch (statusFieldAt(col)) {
        case StatusField::inspect:
            mouse_.waitButtonsUp();
            afterAction(actions_.inspectFile());
            break;
        case StatusField::pmode:
            setPmode(static_cast<std::uint8_t>(settings_.pmode() >= 3 ? 0 : settings_.pmode() + 1));
            break;
        case StatusField::header:
            settings_.setHeaderOff(settings_.headerOff() == 0 ? 1 : 0);
            break;
        case StatusField::allTags:
            page_.toggleAllTags();
            break;
        case StatusField::boxGraphics:
            afterAction(actions_.toggleBoxGraphics());
            break;
        case StatusField::blink:
            toggleCursorBlink();
            break;
        case StatusField::sound:
            toggleSetting(&SettingsRecord::soundOff, &SettingsRecord::setSoundOff);
            break;
        case StatusField::autoTag:
            toggleSetting(&SettingsRecord::autoTagAdvance, &SettingsRecord::setAutoTagAdvance);
            break;
        case StatusField::lineNumbers:
            mouse_.waitButtonsUp();
            afterAction(actions_.toggleLineNumbers());
            break;
        case StatusField::filter:
            toggleSetting(&SettingsRecord::filterControlChars,
                          &SettingsRecord::setFilterControlChars);
            break;
        case StatusField::none:
            break;
    }
}

bool ListKeys::moveCursorToCell(int row, int col) {
    if (row <= kLabelRow || row > kLastSlotRow) {
        return false;
    }
    const SlotPos target{row, slotColumnFor(col)};
    if (page_.slotEmpty(target)) {
        return false;
    }
    page_.repaintCursorSlot();
    page_.cursor = target;
    page_.drawCursor();
    return true;
}

ListKeys::Result ListKeys::listClick(bool tagButton, int row, int col) {
    if (tagButton) {
        if (settings_.autoTagAdvance() != 0) {
            scrollDelay(input_, settings_.mouseScrollSpeed());
        }
        moveCursorToCell(row, col);
        tagFromMouse_ = true;
        const Result r = tagKey();
        tagFromMouse_ = false;
        return r;
    }
    if (row == kLabelRow && col >= kLabelFirstCol && col <= kLabelLastCol) {
        mouse_.waitButtonsUp();
        return dispatchKey(key::PgDn);
    }
    const SlotPos before = page_.cursor;
    const SlotPos clicked{row, slotColumnFor(col)};
    moveCursorToCell(row, col);
    mouse_.waitButtonsUp();
    if (row > kLabelRow && clicked == before && !page_.slotEmpty(clicked)) {
        return key::kEnter;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- keys

ListKeys::Result ListKeys::tagKey() {
    if (!list_.hasEntries) {
        if (tagFromMouse_) {
            mouse_.waitButtonsUp();
        }
        return key::kSpace;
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
                mouse_.mouseMoveTo(Mouse::cellToPixel(page_.cursor.col),
                                   Mouse::cellToPixel(page_.cursor.row));
                input_.idle();
            }
        }
    } else if (tagFromMouse_) {
        mouse_.waitButtonsUp();
    }
    return std::nullopt;
}

void ListKeys::setPmode(std::uint8_t mode) {
    settings_.setPmode(mode);
    listScreen_.drawListHeader();
    listScreen_.drawTitleRow();
}

void ListKeys::toggleCursorBlink() {
    settings_.setCursor(static_cast<std::uint8_t>(settings_.cursor() ^ kBlinkBit));
    listScreen_.drawIndicators();
    page_.drawCursor();
}

void ListKeys::toggleSetting(std::uint8_t (SettingsRecord::*get)() const,
                             void (SettingsRecord::*set)(std::uint8_t)) {
    (settings_.*set)((settings_.*get)() == 0 ? 1 : 0);
    listScreen_.drawIndicators();
}

ListKeys::Result ListKeys::dispatchFirstGroup(KeyCode k, bool& matched) {
    const std::uint8_t ch = key::charOf(k);
    const std::uint8_t scan = key::scanOf(k);
    matched = true;
    if (ch == key::kEsc) {
        return key::kEsc;
    }
    switch (scan) {
        case key::scanF8:
            afterAction(actions_.inspectFile());
            return kNone;
        case key::scanAltU:
            if (ch != 0) {
                break;
            }
            afterAction(actions_.openPreferencesBox());
            return kNone;
        case key::scanPgDn:
            page_.nextPage();
            listScreen_.drawListHeader();
            listScreen_.drawTitleRow();
            return kNone;
        case key::scanRight:
            page_.cursorRight();
            return std::nullopt;
        case key::scanLeft:
            page_.cursorLeft();
            return std::nullopt;
        case key::scanUp:
            page_.cursorUp();
            return std::nullopt;
        case key::scanDown:
            page_.cursorDown();
            return std::nullopt;
        case key::scanHome:
            page_.cursorHome();
            return std::nullopt;
        case key::scanEnd:
            page_.cursorEnd();
            return std::nullopt;
        default:
            break;
    }
    matched = false;
    return std::nullopt;
}

ListKeys::Result ListKeys::dispatchCharacter(std::uint8_t ch, bool& matched) {
    matched = true;
    if (ch >= '0' && ch <= '3') {
        setPmode(static_cast<std::uint8_t>(ch - '0'));
        return std::nullopt;
    }
    switch (ch) {
        case '#':
            // Switched off and on again: a tagged slot's count goes back to 1.
            page_.toggleTag();
            if (page_.toggleTag()) {
                afterAction(actions_.askCopies());
            }
            return kNone;
        case kCtrlA:
            afterAction(actions_.showKeyList(KeyList::ctrlKeys));
            skipCursorRedraw = true;
            return kNone;
        case kCtrlX:
            list_.cycleSortMode();
            rereadRequested = true;
            return kNone;
        case kCtrlB:
            afterAction(actions_.toggleMouseButtons());
            return kNone;
        case kCtrlF:
            toggleSetting(&SettingsRecord::filterControlChars,
                          &SettingsRecord::setFilterControlChars);
            return kNone;
        case kCtrlN:
            afterAction(actions_.toggleLineNumbers());
            return kNone;
        case kCtrlS:
            afterAction(actions_.askMouseScrollSpeed());
            return kNone;
        case kCtrlP:
            printNowRequested = true;
            return kNone;
        case kCtrlR:
            rereadRequested = true;
            return kNone;
        case key::kSpace:
            return tagKey();
        case key::kTab:
            page_.toggleAllTags();
            return kNone;
        default:
            return Input::toUpper(ch);
    }
}

ListKeys::Result ListKeys::dispatchScanOnly(std::uint8_t scan) {
    switch (scan) {
        case key::scanF9:
            afterAction(actions_.showInfoScreen());
            return kNone;
        case key::scanF10:
            afterAction(actions_.showKeyList(KeyList::mouse));
            skipCursorRedraw = true;
            return kNone;
        case key::scanF5:
            afterAction(driveDirs_.makeDirectory());
            return kNone;
        case key::scanF4:
            afterAction(actions_.runPrinterPresetList());
            return kNone;
        case key::scanF2:
            afterAction(actions_.runFormatOptions());
            listScreen_.drawListHeader();
            return kNone;
        case key::scanAltP:
            afterAction(actions_.runPreview());
            return kNone;
        case key::scanAltA:
            afterAction(actions_.showKeyList(KeyList::altKeys));
            skipCursorRedraw = true;
            return std::nullopt;
        case key::scanAltM:
            toggleSetting(&SettingsRecord::autoTagAdvance, &SettingsRecord::setAutoTagAdvance);
            return kNone;
        case key::scanAltS:
            toggleSetting(&SettingsRecord::soundOff, &SettingsRecord::setSoundOff);
            return kNone;
        case key::scanAltB:
            afterAction(actions_.toggleBoxGraphics());
            return kNone;
        case key::scanF1:
            return static_cast<std::uint8_t>('H');
        case key::scanAltI:
            infoDisplay = !infoDisplay;
            if (!infoDisplay) {
                screen_.fillRect(1, 1, 1, 78, settings_.normal());
            }
            return std::nullopt;
        case key::scanAltF:
            toggleCursorBlink();
            return std::nullopt;
        case key::scanAltC:
            afterAction(actions_.runColorScreen());
            return kNone;
        case key::scanAltD:
            input_.beep(BeepKind::error);
            afterAction(actions_.deleteUnderCursor());
            return kNone;
        case key::scanAltR:
            afterAction(actions_.renameUnderCursor());
            return kNone;
        default:
            return std::nullopt;
    }
}

ListKeys::Result ListKeys::dispatchKey(KeyCode k) {
    std::uint8_t ch = Input::toUpper(key::charOf(k));
    if (ch == 'Q') {
        ch = key::kEsc;
    }
    const KeyCode upper = key::make(key::scanOf(k), ch);
    bool matched = false;
    Result r = dispatchFirstGroup(upper, matched);
    if (matched) {
        return r;
    }
    if (ch != 0) {
        return dispatchCharacter(ch, matched);
    }
    return dispatchScanOnly(key::scanOf(k));
}

}  // namespace qv
