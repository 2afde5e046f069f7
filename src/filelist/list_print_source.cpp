/*
 * Feeds the tagged slots to a print run one at a time, untagging each as it is handed out, and
 * redraws the list's surroundings afterwards.
 */
#include "filelist/list_print_source.h"

#include "filelist/list_screen.h"

namespace qv {

bool ListPrintSource::nextTagged(std::string& name, std::uint8_t& copies) {
    if (!ListPage::onPage(walk_)) {
        return false;
    }
    // The walk uses the page's own search from the walk position; the list
    // cursor is put back afterwards.
    const SlotPos cursor = page_.cursor;
    page_.cursor = walk_;
    const bool found = page_.findNextTagged(name);
    if (found) {
        copies = page_.copiesAt(page_.cursor);
        // The copy count has to be read before this call, which resets it to 1. Untagging also
        // keeps a later walk from finding the file again.
        page_.toggleTag();
        page_.repaintCursorSlot();
        walk_ = ListPage::nextInPageOrder(page_.cursor);
    } else {
        // A position below the page makes further calls answer false until startWalk.
        walk_ = SlotPos{kLastSlotRow + 1, kFirstSlotCol};
    }
    page_.cursor = cursor;
    return found;
}

// Only reads the marks, leaving tags, cursor and walk position as they are.
std::vector<std::string> ListPrintSource::taggedNames() {
    std::vector<std::string> names;
    for (SlotPos p{}; ListPage::onPage(p);) {
        if (page_.taggedAt(p)) {
            names.push_back(page_.slotNameAt(p));
        }
        if (++p.row > kLastSlotRow) {
            p.row = kFirstSlotRow;
            p.col += kSlotWidth;
        }
    }
    return names;
}

void ListPrintSource::redrawList() {
    listScreen_.drawListHeader();
    listScreen_.drawTitleRow();
    page_.drawCursor();
}

}  // namespace qv
