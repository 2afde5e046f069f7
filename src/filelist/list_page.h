// The page of 114 slots on screen (19 rows by 6 columns), the list cursor and
// the slot operations. The slots' names, tags and copy counts live in the
// list's model; the page draws them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "filelist/list_model.h"
#include "platform/dos_files.h"

namespace qv {

class FileList;
class ListScreen;
class SettingsRecord;
class TextScreen;
class DateTime;
class Input;

inline constexpr int kFirstSlotRow = 5;
inline constexpr int kLastSlotRow = 23;
inline constexpr int kFirstSlotCol = 1;
inline constexpr int kLastSlotCol = 66;
inline constexpr int kSlotWidth = 13;
inline constexpr std::uint8_t kDeletedAttr = 0x4E;

struct SlotPos {
    int row = kFirstSlotRow;
    int col = kFirstSlotCol;
    bool operator==(const SlotPos&) const = default;
};

class ListPage {
public:
    ListPage(FileList& list, ListModel& model, ListScreen& listScreen, SettingsRecord& settings,
             TextScreen& screen, DosFiles& files, DateTime& dateTime, Input& input);

    SlotPos cursor{};

    // Page drawing.
    void drawFirstPage();
    bool nextPage();  // false when one page holds every entry
    // The cursor onto the entry of that host name, turning pages as PgDn
    // does; false, on the first page again, when no page holds it.
    bool cursorToEntry(std::string_view hostName);

    // Slot operations on the cursor slot.
    std::string slotName() const { return slotNameAt(cursor); }
    std::string slotNameAt(SlotPos p) const;
    bool toggleTag();
    void toggleAllTags();
    // From the cursor slot on in page order; the cursor is left on the hit (or
    // where the search ended).
    bool findNextTagged(std::string& name);
    SlotMark markAt(SlotPos p) const;
    void setMarkAt(SlotPos p, SlotMark m);
    bool taggedAt(SlotPos p) const;
    bool slotEmpty(SlotPos p) const;
    std::uint8_t copiesAt(SlotPos p) const;
    void setCopiesAt(SlotPos p, std::uint8_t n);
    static bool onPage(SlotPos p);
    // The slot after p down the columns (off the page after the last one).
    static SlotPos nextInPageOrder(SlotPos p);
    SlotPos lastSlot() const;  // the last slot drawn (the first on an empty page)

    // Cursor moves; each repaints the old slot and draws the bar on the new one.
    // The down and right moves answer false at the end of the page.
    bool cursorDown();
    void cursorUp();
    bool cursorRight();
    void cursorLeft();
    void cursorHome();
    void cursorEnd();
    void drawCursor();
    void repaintCursorSlot();  // the cursor slot in its own colour
    void repaintSlots();       // every slot in its own colour

private:
    static int slotIndex(SlotPos p);
    static SlotPos slotAt(int index);
    SlotMark markFor(const FileEntry& e);
    void drawNextEntries();
    void drawNewSlot(SlotPos p);
    void writeSlot(SlotPos p, std::uint8_t nameAttr, std::uint8_t markAttr);
    void writeMarkCell(SlotPos p);
    void paintSlot(SlotPos p, std::uint8_t colour, bool cursorBar);
    bool stepDown();  // the moves without painting
    void stepUp();
    bool stepRight();
    void stepLeft();

    FileList& list_;
    ListModel& model_;
    ListScreen& listScreen_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    DosFiles& files_;
    DateTime& dateTime_;
    Input& input_;
};

}  // namespace qv
