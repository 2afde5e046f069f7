#include "filelist/list_page.h"

#include "filelist/file_list.h"
#include "filelist/list_screen.h"
#include "screen/input.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr std::uint8_t kBlank = 0x20;
constexpr int kPageDnThreshold = 113;  // shownCount below this: one page holds all

}  // namespace

SlotPos ListPage::nextInPageOrder(SlotPos p) {
    if (++p.row > kLastSlotRow) {
        p.row = kFirstSlotRow;
        p.col += kSlotWidth;
    }
    return p;
}

ListPage::ListPage(FileList& list, ListScreen& listScreen, SettingsRecord& settings,
                   TextScreen& screen, DosFiles& files, DateTime& dateTime, Input& input)
    : list_(list),
      listScreen_(listScreen),
      settings_(settings),
      screen_(screen),
      files_(files),
      dateTime_(dateTime),
      input_(input) {
    copies_.fill(1);
}

bool ListPage::onPage(SlotPos p) {
    return p.row >= kFirstSlotRow && p.row <= kLastSlotRow && p.col >= kFirstSlotCol &&
           p.col <= kLastSlotCol && (p.col - kFirstSlotCol) % kSlotWidth == 0;
}

int ListPage::slotIndex(SlotPos p) {
    return ((p.col - kFirstSlotCol) / kSlotWidth) * kSlotRows + (p.row - kFirstSlotRow);
}

std::string ListPage::slotNameAt(SlotPos p) const {
    std::string name;
    if (!onPage(p)) {
        return name;
    }
    for (int i = 0; i < kNameCells; ++i) {
        const std::uint8_t ch = screen_.cellAt(p.row, p.col + i).ch;
        if (ch <= kBlank) {
            break;
        }
        name.push_back(static_cast<char>(ch));
    }
    return name;
}

bool ListPage::slotEmpty(SlotPos p) const {
    return !onPage(p) || screen_.cellAt(p.row, p.col).ch <= kBlank;
}

SlotMark ListPage::markAt(SlotPos p) const {
    return static_cast<SlotMark>(screen_.cellAt(p.row, p.col + kNameCells).ch);
}

void ListPage::setMarkAt(SlotPos p, SlotMark m) {
    if (!onPage(p)) {
        return;
    }
    const Cell c = screen_.cellAt(p.row, p.col + kNameCells);
    screen_.moveTo(p.row, p.col + kNameCells);
    screen_.writeCell(static_cast<std::uint8_t>(m), c.attr);
}

bool ListPage::taggedAt(SlotPos p) const {
    const SlotMark m = markAt(p);
    return onPage(p) && (m == SlotMark::tagged || m == SlotMark::taggedToday);
}

std::uint8_t ListPage::copiesAt(SlotPos p) const {
    return onPage(p) ? copies_[static_cast<std::size_t>(slotIndex(p))] : 1;
}

void ListPage::setCopiesAt(SlotPos p, std::uint8_t n) {
    if (onPage(p)) {
        copies_[static_cast<std::size_t>(slotIndex(p))] = n;
    }
}

bool ListPage::drawSlotAt(SlotPos p, std::uint8_t colour) {
    return paintSlot(p, colour, colour == settings_.cursor());
}

bool ListPage::paintSlot(SlotPos p, std::uint8_t colour, bool cursorBar) {
    if (!onPage(p)) {
        return false;
    }
    std::uint8_t a = colour;
    if (!cursorBar) {
        switch (markAt(p)) {
            case SlotMark::tagged:
            case SlotMark::taggedToday:
                a = settings_.mark();
                break;
            case SlotMark::directory:
                a = settings_.highlite();
                break;
            case SlotMark::today:
                a = settings_.today();
                break;
            case SlotMark::deleted:
                a = kDeletedAttr;
                break;
            default:
                break;
        }
    }
    for (int i = 0; i < kSlotWidth; ++i) {
        const Cell c = screen_.cellAt(p.row, p.col + i);
        screen_.moveTo(p.row, p.col + i);
        screen_.writeCell(c.ch, a);
    }
    return taggedAt(p);
}

void ListPage::repaintSlots() {
    for (SlotPos p{}; onPage(p); p = nextInPageOrder(p)) {
        if (!slotEmpty(p)) {
            paintSlot(p, settings_.normal(), false);
        }
    }
}

void ListPage::drawCursor() {
    drawSlotAt(cursor, settings_.cursor());
}

// The slot's own colour, even when NORMAL and CURSOR happen to be equal.
void ListPage::repaintCursorSlot() {
    paintSlot(cursor, settings_.normal(), false);
}

bool ListPage::toggleTag() {
    if (slotEmpty(cursor)) {
        return false;
    }
    SlotMark m = markAt(cursor);
    switch (m) {
        case SlotMark::directory:
        case SlotMark::deleted:
            break;
        case SlotMark::tagged:
            m = SlotMark::plain;
            break;
        case SlotMark::taggedToday:
            m = SlotMark::today;
            break;
        case SlotMark::today:
            m = SlotMark::taggedToday;
            break;
        default:
            m = SlotMark::tagged;
            break;
    }
    setMarkAt(cursor, m);
    setCopiesAt(cursor, 1);
    return taggedAt(cursor);
}

void ListPage::toggleAllTags() {
    const SlotPos saved = cursor;
    const SlotPos last{list_.lastSlotRow, list_.lastSlotCol};
    SlotPos p{};
    for (int step = 0; step < kSlotCount && onPage(p); ++step) {
        cursor = p;
        toggleTag();
        repaintCursorSlot();
        if (p == last) {
            break;
        }
        p = nextInPageOrder(p);
    }
    cursor = saved;
    drawCursor();
}

bool ListPage::findNextTagged(std::string& name) {
    const SlotPos last{list_.lastSlotRow, list_.lastSlotCol};
    for (int step = 0; step < kSlotCount && onPage(cursor) && !slotEmpty(cursor); ++step) {
        repaintCursorSlot();
        if (taggedAt(cursor)) {
            name = slotName();
            return true;
        }
        if (cursor == last) {
            break;
        }
        cursor = nextInPageOrder(cursor);
    }
    return false;
}

// ---------------------------------------------------------------- drawing

void ListPage::drawEntry() {
    if (list_.nextToShow >= list_.entryCount || !onPage(drawPos)) {
        return;
    }
    const FileEntry& e = list_.entries[list_.nextToShow];
    const std::uint8_t normal = settings_.normal();
    for (int i = 0; i < kNameCells; ++i) {
        const std::uint8_t b = e.name[static_cast<std::size_t>(i)];
        screen_.moveTo(drawPos.row, drawPos.col + i);
        screen_.writeCell(b <= kBlank ? 0 : b, normal);
    }
    screen_.moveTo(drawPos.row, drawPos.col + kNameCells);
    screen_.writeCell(static_cast<std::uint8_t>(SlotMark::plain), normal);
    ++list_.shownCount;
    ++list_.nextToShow;
    list_.hasEntries = true;
    list_.lastSlotRow = drawPos.row;
    list_.lastSlotCol = drawPos.col;

    const std::string name = e.str();
    std::uint16_t attributes = 0;
    if (files_.getAttributes(name, attributes) && attributes == attr::directory) {
        setMarkAt(drawPos, SlotMark::directory);
        for (int i = 0; i < kNameCells; ++i) {
            const Cell c = screen_.cellAt(drawPos.row, drawPos.col + i);
            screen_.moveTo(drawPos.row, drawPos.col + i);
            screen_.writeCell(c.ch, settings_.highlite());
        }
        return;
    }
    FileHandle h = kNoHandle;
    if (!files_.open(name, OpenMode::read, h)) {
        return;
    }
    std::uint16_t date = 0, time = 0;
    const bool stamped = static_cast<bool>(files_.getFileTime(h, date, time));
    static_cast<void>(files_.close(h));  // only read from
    if (stamped && date == dateTime_.packToday()) {
        setMarkAt(drawPos, SlotMark::today);
        for (int i = 0; i <= kNameCells; ++i) {
            const Cell c = screen_.cellAt(drawPos.row, drawPos.col + i);
            screen_.moveTo(drawPos.row, drawPos.col + i);
            screen_.writeCell(c.ch, settings_.today());
        }
    }
}

void ListPage::nextSlotPosition() {
    const SlotPos next = nextInPageOrder(drawPos);
    if (next.col > kLastSlotCol) {
        list_.pageFull = true;
        return;
    }
    drawPos = next;
}

void ListPage::drawNextEntries() {
    while (list_.shownCount <= list_.entryCount && !list_.pageFull) {
        drawEntry();
        nextSlotPosition();
    }
    list_.suppressSortState = false;
    screen_.fillRect(1, 29, 3, 51, settings_.normal());
    input_.flushKeys();
}

void ListPage::drawFirstPage() {
    list_.pageFull = false;
    list_.nextToShow = 0;
    list_.shownCount = 1;
    list_.onFirstPage = true;
    list_.lastSlotRow = kFirstSlotRow;
    list_.lastSlotCol = kFirstSlotCol;
    drawPos = SlotPos{};
    drawNextEntries();
}

void ListPage::nextPage() {
    if (list_.shownCount < kPageDnThreshold) {
        return;
    }
    screen_.fillRect(1, 0, 23, 79, settings_.normal());
    listScreen_.drawFrame();
    listScreen_.drawTitleRow();
    drawPos = SlotPos{};
    list_.pageFull = false;
    list_.onFirstPage = false;
    if (list_.shownCount > list_.entryCount) {
        list_.nextToShow = 0;
        list_.shownCount = 1;
        list_.onFirstPage = true;
    }
    list_.lastSlotRow = kFirstSlotRow;
    list_.lastSlotCol = kFirstSlotCol;
    copies_.fill(1);
    drawNextEntries();
    cursor = SlotPos{};
    listScreen_.drawPageDnLabel();
}

bool ListPage::cursorToEntry(std::string_view hostName) {
    do {
        for (SlotPos p{}; onPage(p) && !slotEmpty(p); p = nextInPageOrder(p)) {
            std::string host;
            if (files_.hostName(slotNameAt(p), host) && host == hostName) {
                repaintCursorSlot();
                cursor = p;
                drawCursor();
                return true;
            }
        }
        if (list_.shownCount < kPageDnThreshold) {
            return false;  // one page holds every entry
        }
        nextPage();
    } while (!list_.onFirstPage);
    drawCursor();
    return false;
}

// ---------------------------------------------------------------- cursor

bool ListPage::stepDown() {
    if (cursor.row < kLastSlotRow) {
        const SlotPos next{cursor.row + 1, cursor.col};
        if (!slotEmpty(next)) {
            cursor = next;
        }
        return true;
    }
    if (cursor.col >= kLastSlotCol) {
        return false;
    }
    cursor.row = kFirstSlotRow;
    return stepRight();
}

bool ListPage::stepRight() {
    SlotPos next{cursor.row, cursor.col + kSlotWidth};
    if (next.col > kLastSlotCol) {
        next = SlotPos{cursor.row + 1, kFirstSlotCol};
    }
    if (next.row > kLastSlotRow) {
        return false;  // stays on the last slot of the page
    }
    if (slotEmpty(next)) {
        cursor = SlotPos{next.row, kFirstSlotCol};
        return stepDown();
    }
    cursor = next;
    return true;
}

void ListPage::stepUp() {
    if (cursor.row > kFirstSlotRow) {
        --cursor.row;
        return;
    }
    if (cursor.col == kFirstSlotCol) {
        return;
    }
    cursor = SlotPos{kLastSlotRow, cursor.col - kSlotWidth};
    while (cursor.col > kFirstSlotCol && slotEmpty(cursor)) {
        cursor.col -= kSlotWidth;
    }
}

void ListPage::stepLeft() {
    if (cursor.col == kFirstSlotCol) {
        if (cursor.row == kFirstSlotRow) {
            return;
        }
        cursor = SlotPos{cursor.row - 1, kLastSlotCol};
    } else {
        cursor.col -= kSlotWidth;
    }
    while (cursor.col > kFirstSlotCol && slotEmpty(cursor)) {
        cursor.col -= kSlotWidth;
    }
}

bool ListPage::cursorDown() {
    repaintCursorSlot();
    const bool more = stepDown();
    drawCursor();
    return more;
}

bool ListPage::cursorRight() {
    repaintCursorSlot();
    const bool more = stepRight();
    drawCursor();
    return more;
}

void ListPage::cursorUp() {
    repaintCursorSlot();
    stepUp();
    drawCursor();
}

void ListPage::cursorLeft() {
    repaintCursorSlot();
    stepLeft();
    drawCursor();
}

void ListPage::cursorHome() {
    repaintCursorSlot();
    cursor = SlotPos{};
    drawCursor();
}

void ListPage::cursorEnd() {
    repaintCursorSlot();
    cursor = SlotPos{list_.lastSlotRow, list_.lastSlotCol};
    drawCursor();
}

}  // namespace qv
