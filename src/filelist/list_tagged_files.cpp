#include "filelist/list_tagged_files.h"

#include <utility>

#include "filelist/list_screen.h"

namespace qv {

// The page's own search runs from the walk position; the list cursor is put
// back afterwards.
bool ListTaggedFiles::nextTagged(std::string& name) {
    if (!ListPage::onPage(walk_)) {
        return false;
    }
    const SlotPos cursor = std::exchange(page_.cursor, walk_);
    const bool found = page_.findNextTagged(name);
    found_ = page_.cursor;
    walk_ = found ? ListPage::nextInPageOrder(found_) : SlotPos{kLastSlotRow + 1, kFirstSlotCol};
    page_.cursor = cursor;
    return found;
}

void ListTaggedFiles::untagFound() {
    const SlotPos cursor = std::exchange(page_.cursor, found_);
    page_.toggleTag();
    page_.repaintCursorSlot();
    page_.cursor = cursor;
}

void ListTaggedFiles::redrawList() {
    page_.drawCursor();
    listScreen_.drawListHeader();
    listScreen_.drawTitleRow();
}

}  // namespace qv
