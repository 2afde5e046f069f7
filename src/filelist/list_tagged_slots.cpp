#include "filelist/list_tagged_slots.h"

#include <utility>

#include "filelist/list_screen.h"

namespace qv {

// The page's own search runs from the walk position, repainting the slots it
// passes; the list cursor is put back afterwards.
std::optional<TaggedFile> ListTaggedSlots::nextTagged() {
    if (!ListPage::onPage(walk_)) {
        return std::nullopt;
    }
    const SlotPos cursor = std::exchange(page_.cursor, walk_);
    std::optional<TaggedFile> found;
    if (std::string name; page_.findNextTagged(name)) {
        found_ = page_.cursor;
        found = TaggedFile{std::move(name), page_.copiesAt(found_)};
        walk_ = ListPage::nextInPageOrder(found_);
    } else {
        walk_ = SlotPos{kLastSlotRow + 1, kFirstSlotCol};
    }
    page_.cursor = cursor;
    return found;
}

void ListTaggedSlots::untagFound() {
    const SlotPos cursor = std::exchange(page_.cursor, found_);
    page_.toggleTag();
    page_.repaintCursorSlot();
    page_.cursor = cursor;
}

std::vector<std::string> ListTaggedSlots::taggedNames() {
    std::vector<std::string> names;
    for (SlotPos p{}; ListPage::onPage(p); p = ListPage::nextInPageOrder(p)) {
        if (page_.taggedAt(p)) {
            names.push_back(page_.slotNameAt(p));
        }
    }
    return names;
}

// The cursor bar goes last: over the root label too.
void ListTaggedSlots::redrawList() {
    listScreen_.drawListHeader();
    listScreen_.drawTitleRow();
    page_.drawCursor();
}

}  // namespace qv
