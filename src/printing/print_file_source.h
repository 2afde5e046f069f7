// What a print run needs from the file list: the walk over the tagged slots of
// the page on screen and the slot under the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

class PrintFileSource {
public:
    virtual ~PrintFileSource() = default;
    virtual void startWalk() = 0;  // walk position to the first slot (row 5, column 1)
    // The next tagged slot from the walk position in page order: its name and copy
    // count; untags it (copy count back to 1), repaints it, moves the walk past it.
    virtual bool nextTagged(std::string& name, std::uint8_t& copies) = 0;
    // The names of the tagged slots in page order; they stay tagged.
    virtual std::vector<std::string> taggedNames() = 0;
    virtual std::string nameUnderCursor() = 0;  // slotName() of the cursor slot
    virtual int cursorRow() = 0;                // screen position of the cursor slot
    virtual int cursorCol() = 0;
    virtual bool cursorSlotTagged() = 0;
    virtual void setCopiesUnderCursor(std::uint8_t copies) = 0;
    virtual void redrawList() = 0;  // the file list again after a run
};

}  // namespace qv
