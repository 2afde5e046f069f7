// What the screens that act on the listed files (the print run, copy, move and
// delete) need of the list page: the walk over its tagged slots, the slot under
// the cursor, and the repaint afterwards. The file list implements it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv {

struct TaggedFile {
    std::string name;
    std::uint8_t copies = 1;
};

class TaggedSlots {
public:
    virtual ~TaggedSlots() = default;
    // The walk starts at the first slot (row 5, column 1); the cursor stays.
    virtual void startWalk() = 0;
    // The next tagged slot from the walk position in page order; the walk moves
    // past it. None once the walk reaches an empty slot or the end of the page.
    virtual std::optional<TaggedFile> nextTagged() = 0;
    // Untags the slot nextTagged found last (its copy count back to 1) and
    // repaints it in its own colour.
    virtual void untagFound() = 0;
    // The names of the tagged slots in page order; they stay tagged.
    virtual std::vector<std::string> taggedNames() = 0;

    virtual std::string nameUnderCursor() = 0;
    virtual int cursorRow() = 0;  // screen position of the cursor slot
    virtual int cursorCol() = 0;
    virtual void setCopiesUnderCursor(std::uint8_t copies) = 0;
    // The entry under the cursor is gone: its slot shows so and takes no tag.
    virtual void markDeletedUnderCursor() = 0;

    virtual void repaintSlots() = 0;  // every slot in the colour of its mark
    virtual void redrawList() = 0;    // the list header, the title row and the cursor bar
};

}  // namespace qv
