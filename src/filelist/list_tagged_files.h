// The file operations' view of the list page: the walk over the tagged slots
// and the slot under the cursor.
#pragma once

#include "filelist/list_page.h"
#include "fileops/tagged_files.h"

namespace qv {

class ListScreen;

class ListTaggedFiles : public TaggedFiles {
public:
    ListTaggedFiles(ListPage& page, ListScreen& listScreen)
        : page_(page), listScreen_(listScreen) {}

    void startWalk() override { walk_ = SlotPos{}; }
    bool nextTagged(std::string& name) override;
    void untagFound() override;
    std::string nameUnderCursor() override { return page_.slotName(); }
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
