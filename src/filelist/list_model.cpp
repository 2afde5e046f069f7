/*
 * Keeps the names, marks and copy counts of the page on screen, copied slot by slot from the file
 * list. A page is begun with startFirstPage() or startNextPage(), then filled by calling
 * placeNext() for as long as nextEntry() gives an entry. shown_ counts the list entries used so
 * far over all pages, filled_ the slots used on this one.
 */
#include "filelist/list_model.h"

#include <algorithm>

#include "filelist/file_list.h"

namespace qv {

ListModel::ListModel(const FileList& list) : list_(list) {
    clearSlots();
}

// Marks and tags live only in the slots, so beginning a page drops them.
void ListModel::clearSlots() {
    Slot empty;
    empty.name.fill(kBlank);
    slots_.fill(empty);
    filled_ = 0;
}

void ListModel::startFirstPage() {
    shown_ = 0;
    onFirstPage_ = true;
    clearSlots();
}

bool ListModel::startNextPage() {
    // Answers false with the page untouched. Otherwise, once all entries have been shown, paging
    // wraps to the first page.
    if (shown_ < kPagingFrom) {
        return false;
    }
    onFirstPage_ = false;
    if (shown_ >= list_.entryCount()) {
        shown_ = 0;
        onFirstPage_ = true;
    }
    clearSlots();
    return true;
}

const FileEntry* ListModel::nextEntry() const {
    return filled_ < kSlotCount && shown_ < list_.entryCount() ? &list_.entry(shown_) : nullptr;
}

// Checks no bounds: call it only after nextEntry() gave an entry.
int ListModel::placeNext(SlotMark mark) {
    Slot& s = slots_[index(filled_)];
    const FileEntry& e = list_.entry(shown_++);
    std::transform(e.name.begin(), e.name.end(), s.name.begin(),
                   [](std::uint8_t b) { return b <= kBlank ? std::uint8_t{0} : b; });
    s.mark = mark;
    return filled_++;
}

std::string ListModel::name(int slot) const {
    std::string text;
    for (std::uint8_t b : slots_[index(slot)].name) {
        if (b <= kBlank) {
            break;
        }
        text.push_back(static_cast<char>(b));
    }
    return text;
}

std::uint8_t ListModel::nameCell(int slot, int cell) const {
    return slots_[index(slot)].name[static_cast<std::size_t>(cell)];
}

bool ListModel::tagged(int slot) const {
    const SlotMark m = mark(slot);
    return m == SlotMark::tagged || m == SlotMark::taggedToday;
}

// Today's mark survives tagging and untagging. Directories and deleted names keep their mark, but
// the count still returns to 1.
bool ListModel::toggleTag(int slot) {
    if (empty(slot)) {
        return false;
    }
    SlotMark& m = slots_[index(slot)].mark;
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
    setCopies(slot, 1);
    return tagged(slot);
}

// Overwrites name cells only, cutting a long label; name(0) then reads the label.
void ListModel::coverFirstSlot(std::string_view label) {
    std::array<std::uint8_t, kNameCells>& cells = slots_[0].name;
    const std::size_t n = std::min(label.size(), cells.size());
    for (std::size_t i = 0; i < n; ++i) {
        cells[i] = static_cast<std::uint8_t>(label[i]);
    }
}

}  // namespace qv
