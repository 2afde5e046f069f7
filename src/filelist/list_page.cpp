/*
 * Draws the list model's slots as six columns of names, moves the cursor among them and changes
 * their marks and tags. Screen positions are turned into slot indexes, the model is changed first,
 * and the cells are then written from it. Drawing a page takes entries from the model until it has
 * none to give; turning a page clears the screen before that. The public cursor is shared state:
 * the tag and search operations work on its slot, so an outside walk lends it a position and puts
 * the old one back.
 */
#include "filelist/list_page.h"

#include "filelist/file_list.h"
#include "filelist/list_screen.h"
#include "screen/input.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

// After row 23 the walk goes on at row 5, 13 columns to the right. From the last slot (23, 66) it
// gives (5, 79), which onPage rejects; loops over the page rely on that to end.
SlotPos ListPage::nextInPageOrder(SlotPos p) {
    if (++p.row > kLastSlotRow) {
        p.row = kFirstSlotRow;
        p.col += kSlotWidth;
    }
    return p;
}

ListPage::ListPage(FileList& list, ListModel& model, ListScreen& listScreen,
                   SettingsRecord& settings, TextScreen& screen, DosFiles& files,
                   DateTime& dateTime, Input& input)
    : list_(list),
      model_(model),
      listScreen_(listScreen),
      settings_(settings),
      screen_(screen),
      files_(files),
      dateTime_(dateTime),
      input_(input) {}

// Only the left cell of a slot counts: columns 1, 14, 27, 40, 53 and 66. Column 15 is refused
// because 14 % 13 is 1. Test this before slotIndex, which does no range check.
bool ListPage::onPage(SlotPos p) {
    return p.row >= kFirstSlotRow && p.row <= kLastSlotRow && p.col >= kFirstSlotCol &&
           p.col <= kLastSlotCol && (p.col - kFirstSlotCol) % kSlotWidth == 0;
}

// The slot at (7, 27) gives 26 / 13 = 2 whole columns and 2 rows: 2 * 19 + 2 = 40. slotAt is the
// inverse: 40 % 19 = 2 leads to row 7, 40 / 19 = 2 to column 27.
int ListPage::slotIndex(SlotPos p) {
    return ((p.col - kFirstSlotCol) / kSlotWidth) * kSlotRows + (p.row - kFirstSlotRow);
}

SlotPos ListPage::slotAt(int index) {
    return SlotPos{kFirstSlotRow + index % kSlotRows,
                   kFirstSlotCol + index / kSlotRows * kSlotWidth};
}

SlotPos ListPage::lastSlot() const {
    return slotAt(model_.lastFilled());
}

std::string ListPage::slotNameAt(SlotPos p) const {
    return onPage(p) ? model_.name(slotIndex(p)) : std::string{};
}

// A position off the page counts as empty, so a walk that stops at an empty slot stops there too.
bool ListPage::slotEmpty(SlotPos p) const {
    return !onPage(p) || model_.empty(slotIndex(p));
}

SlotMark ListPage::markAt(SlotPos p) const {
    return onPage(p) ? model_.mark(slotIndex(p)) : SlotMark::blank;
}

void ListPage::setMarkAt(SlotPos p, SlotMark m) {
    if (!onPage(p)) {
        return;
    }
    // The model has to change first, as writeMarkCell takes the character from it.
    model_.setMark(slotIndex(p), m);
    writeMarkCell(p);
}

bool ListPage::taggedAt(SlotPos p) const {
    return onPage(p) && model_.tagged(slotIndex(p));
}

std::uint8_t ListPage::copiesAt(SlotPos p) const {
    return onPage(p) ? model_.copies(slotIndex(p)) : 1;
}

void ListPage::setCopiesAt(SlotPos p, std::uint8_t n) {
    if (onPage(p)) {
        model_.setCopies(slotIndex(p), n);
    }
}

// ---------------------------------------------------------------- painting

void ListPage::writeSlot(SlotPos p, std::uint8_t nameAttr, std::uint8_t markAttr) {
    // The position must be on the page. Twelve name cells and the mark cell fill the slot's 13
    // columns, so nothing of the old text stays.
    const int slot = slotIndex(p);
    for (int i = 0; i < kNameCells; ++i) {
        screen_.moveTo(p.row, p.col + i);
        screen_.writeCell(model_.nameCell(slot, i), nameAttr);
    }
    screen_.moveTo(p.row, p.col + kNameCells);
    screen_.writeCell(static_cast<std::uint8_t>(model_.mark(slot)), markAttr);
}

// A new mark keeps the cell's colour until the slot is painted again.
void ListPage::writeMarkCell(SlotPos p) {
    const Cell c = screen_.cellAt(p.row, p.col + kNameCells);
    screen_.moveTo(p.row, p.col + kNameCells);
    screen_.writeCell(static_cast<std::uint8_t>(model_.mark(slotIndex(p))), c.attr);
}

void ListPage::paintSlot(SlotPos p, std::uint8_t colour, bool cursorBar) {
    if (!onPage(p)) {
        return;
    }
    // The cursor bar keeps the colour passed in. Otherwise a mark with a colour of its own
    // overrides it, for the name and the mark cell alike.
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
    writeSlot(p, a, a);
}

void ListPage::repaintSlots() {
    // This paints over the cursor bar as well, so drawCursor has to follow where the bar should
    // stay.
    for (SlotPos p{}; onPage(p); p = nextInPageOrder(p)) {
        if (!slotEmpty(p)) {
            paintSlot(p, settings_.normal(), false);
        }
    }
}

void ListPage::drawCursor() {
    paintSlot(cursor, settings_.cursor(), true);
}

// The slot's own colour, even when NORMAL and CURSOR happen to be equal.
void ListPage::repaintCursorSlot() {
    paintSlot(cursor, settings_.normal(), false);
}

// ---------------------------------------------------------------- tags

bool ListPage::toggleTag() {
    if (slotEmpty(cursor)) {
        return false;
    }
    // The model leaves directories and deleted entries untagged, so the answer is the tag state
    // after the call, not whether something changed.
    model_.toggleTag(slotIndex(cursor));
    writeMarkCell(cursor);
    return taggedAt(cursor);
}

// Each slot is flipped on its own: a tagged one loses its tag while an untagged neighbour gains
// one. The cursor is moved along because toggleTag and repaintCursorSlot work on it. On an empty
// page lastSlot is the first slot, so the loop ends there.
void ListPage::toggleAllTags() {
    const SlotPos saved = cursor;
    const SlotPos last = lastSlot();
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

// The search begins on the cursor slot itself, so a caller must step past one hit to find the
// next. Without a hit, name is left as it was.
bool ListPage::findNextTagged(std::string& name) {
    const SlotPos last = lastSlot();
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

// Directories and the files written today have marks of their own.
SlotMark ListPage::markFor(const FileEntry& e) {
    const std::string name = e.str();
    std::uint16_t attributes = 0;
    if (files_.getAttributes(name, attributes) && attributes == attr::directory) {
        return SlotMark::directory;
    }
    FileHandle h = kNoHandle;
    if (!files_.open(name, OpenMode::read, h)) {
        return SlotMark::plain;
    }
    std::uint16_t date = 0, time = 0;
    const bool stamped = static_cast<bool>(files_.getFileTime(h, date, time));
    static_cast<void>(files_.close(h));  // only read from
    // Only the packed date is compared; the time comes with it and is ignored. A file whose stamp
    // cannot be read is plain.
    return stamped && date == dateTime_.packToday() ? SlotMark::today : SlotMark::plain;
}

// A directory's mark cell stays in NORMAL.
void ListPage::drawNewSlot(SlotPos p) {
    const std::uint8_t normal = settings_.normal();
    switch (markAt(p)) {
        case SlotMark::directory:
            writeSlot(p, settings_.highlite(), normal);
            break;
        case SlotMark::today:
            writeSlot(p, settings_.today(), settings_.today());
            break;
        default:
            writeSlot(p, normal, normal);
            break;
    }
}

void ListPage::drawNextEntries() {
    while (const FileEntry* e = model_.nextEntry()) {
        // The mark is settled before placeNext, which moves nextEntry on to the following entry.
        const SlotMark mark = markFor(*e);
        drawNewSlot(slotAt(model_.placeNext(mark)));
    }
    list_.setSortStateQuiet(false);
    screen_.fillRect(1, 29, 3, 51, settings_.normal());
    // Keys pressed while the files were being looked at are dropped, so they do not act on the new
    // page.
    input_.flushKeys();
}

void ListPage::drawFirstPage() {
    model_.startFirstPage();
    drawNextEntries();
}

bool ListPage::nextPage() {
    // The model is asked first, so a refusal leaves the screen and the cursor as they were.
    if (!model_.startNextPage()) {
        return false;
    }
    // This takes the menu bar, margins and free space with it; drawListHeader brings them back.
    // The frame comes before the title row because both write row 0.
    screen_.fillRect(1, 0, 23, 79, settings_.normal());
    listScreen_.drawFrame();
    listScreen_.drawTitleRow();
    drawNextEntries();
    // The cursor goes to the first slot without its bar, which is left to the caller.
    cursor = SlotPos{};
    listScreen_.drawPageDnLabel();
    return true;
}

// Scans the page shown, then turns pages until the first one comes round, which ends the search.
// Begin on the first page to cover the whole table.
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
        if (!nextPage()) {
            return false;  // one page holds every entry
        }
    } while (!model_.onFirstPage());
    drawCursor();
    return false;
}

// ---------------------------------------------------------------- cursor

bool ListPage::stepDown() {
    if (cursor.row < kLastSlotRow) {
        const SlotPos next{cursor.row + 1, cursor.col};
        // An empty slot below keeps the cursor in place and still answers true, so true does not
        // mean that it moved.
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
    // With nothing to the right the move goes on in the row below. From (7, 14) with (7, 27)
    // empty, the cursor is set to (7, 1) and stepDown takes it to (8, 1), or leaves it at (7, 1)
    // if that slot is empty.
    if (slotEmpty(next)) {
        cursor = SlotPos{next.row, kFirstSlotCol};
        return stepDown();
    }
    cursor = next;
    return true;
}

void ListPage::stepUp() {
    // Slots fill down the columns without gaps, so the one above a filled slot is filled too.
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
    // The row may end before the last column. With 40 entries, going left from (8, 1) tries (7,
    // 66) and walks back to (7, 14), since (7, 27) would be the 41st slot.
    while (cursor.col > kFirstSlotCol && slotEmpty(cursor)) {
        cursor.col -= kSlotWidth;
    }
}

bool ListPage::cursorDown() {
    // The repaint works on the cursor slot, so it must run before the step changes the cursor. The
    // bar is drawn again even when the step stays put, because the repaint has removed it.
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
    cursor = lastSlot();
    drawCursor();
}

}  // namespace qv
