// What the file operations need of the list page on screen: the walk over its
// tagged slots, the slot under the cursor, and the repaint afterwards.
#pragma once

#include <string>

namespace qv {

class TaggedFiles {
public:
    virtual ~TaggedFiles() = default;
    // The walk starts at the first slot (row 5, column 1); the cursor stays.
    virtual void startWalk() = 0;
    // The next tagged slot from the walk position in page order (findNextTagged):
    // its name; the walk moves past it. False once the walk reaches an empty
    // slot or the end of the page.
    virtual bool nextTagged(std::string& name) = 0;
    // Untags the slot nextTagged found last and repaints it in its own colour.
    virtual void untagFound() = 0;
    virtual std::string nameUnderCursor() = 0;  // slotName()
    // The entry under the cursor is gone: its slot shows so and takes no tag.
    virtual void markDeletedUnderCursor() = 0;
    virtual void repaintSlots() = 0;  // every slot in the colour of its mark
    virtual void redrawList() = 0;    // the cursor bar, the list header and the title
};

}  // namespace qv
