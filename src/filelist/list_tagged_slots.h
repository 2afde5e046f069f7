// The list page as the print run and the file operations reach it: the walk
// over its tagged slots and the slot under the cursor.
#pragma once

#include "filelist/list_page.h"
#include "screen/tagged_slots.h"

namespace qv {

class ListScreen;

class ListTaggedSlots : public TaggedSlots {
public:
    ListTaggedSlots(ListPage& page, ListScreen& listScreen)
        : page_(page), listScreen_(listScreen) {}

    void startWalk() override { walk_ = SlotPos{}; }
    std::optional<TaggedFile> nextTagged() override;
    void untagFound() override;
    std::vector<std::string> taggedNames() override;
    std::string nameUnderCursor() override { return page_.slotName(); }
    int cursorRow() override { return page_.cursor.row; }
    int cursorCol() override { return page_.cursor.col; }
    void setCopiesUnderCursor(std::uint8_t copies) override {
        page_.setCopiesAt(page_.cursor, copies);
    }
    void markDeletedUnderCursor() override { page_.setMarkAt(page_.cursor, SlotMark::deleted); }
    void repaintSlots() override { page_.repaintSlots(); }
    void redrawList() override;

private:
    ListPage& page_;
    ListScreen& listScreen_;
    SlotPos walk_{};
    SlotPos found_{};
};

}  // namespace qv
