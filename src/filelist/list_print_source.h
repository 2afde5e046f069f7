// The print run's view of the list page: the walk over the tagged slots and the
// slot under the cursor.
#pragma once

#include "filelist/list_page.h"
#include "printing/print_file_source.h"

namespace qv {

class ListScreen;

class ListPrintSource : public PrintFileSource {
public:
    ListPrintSource(ListPage& page, ListScreen& listScreen)
        : page_(page), listScreen_(listScreen) {}

    void startWalk() override { walk_ = SlotPos{}; }
    bool nextTagged(std::string& name, std::uint8_t& copies) override;
    std::vector<std::string> taggedNames() override;
    std::string nameUnderCursor() override { return page_.slotName(); }
    int cursorRow() override { return page_.cursor.row; }
    int cursorCol() override { return page_.cursor.col; }
    bool cursorSlotTagged() override { return page_.taggedAt(page_.cursor); }
    void setCopiesUnderCursor(std::uint8_t copies) override {
        page_.setCopiesAt(page_.cursor, copies);
    }
    void redrawList() override;

private:
    ListPage& page_;
    ListScreen& listScreen_;
    SlotPos walk_{};
};

}  // namespace qv
