// The page of 114 slots on screen (19 rows by 6 columns), the list cursor and
// the slot operations. Tags and copy counts live in the slots' cells on screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qv {

class FileList;
class ListScreen;
class SettingsRecord;
class TextScreen;
class DateTime;
class Input;

inline constexpr int kSlotRows = 19;
inline constexpr int kSlotColumns = 6;
inline constexpr int kSlotCount = kSlotRows * kSlotColumns;
inline constexpr int kFirstSlotRow = 5;
inline constexpr int kLastSlotRow = 23;
inline constexpr int kFirstSlotCol = 1;
inline constexpr int kLastSlotCol = 66;
inline constexpr int kSlotWidth = 13;
inline constexpr int kNameCells = 12;

// The mark cell's character is the slot's tag state.
enum class SlotMark : std::uint8_t {
    plain = 0xB3,
    directory = 0xB4,
    today = 0xFD,
    tagged = 0x11,
    taggedToday = 0x1B,
    deleted = 0xB1,
};
inline constexpr std::uint8_t kDeletedAttr = 0x4E;

struct SlotPos {
    int row = kFirstSlotRow;
    int col = kFirstSlotCol;
    bool operator==(const SlotPos&) const = default;
};

class ListPage {
public:
    ListPage(FileList& list, ListScreen& listScreen, SettingsRecord& settings, TextScreen& screen,
             DosFiles& files, DateTime& dateTime, Input& input);

    SlotPos cursor{};
    SlotPos drawPos{};

    // Page drawing.
    void drawFirstPage();
    void drawNextEntries();
    void drawEntry();
    void nextSlotPosition();
    void nextPage();
    void resetCopies() { copies_.fill(1); }
    // The cursor onto the entry of that host name, turning pages as PgDn
    // does; false, on the first page again, when no page holds it.
    bool cursorToEntry(std::string_view hostName);

    // Slot operations on the cursor slot.
    std::string slotName() const { return slotNameAt(cursor); }
    std::string slotNameAt(SlotPos p) const;
    bool drawSlot(std::uint8_t colour) { return drawSlotAt(cursor, colour); }
    bool drawSlotAt(SlotPos p, std::uint8_t colour);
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
    bool paintSlot(SlotPos p, std::uint8_t colour, bool cursorBar);
    bool stepDown();  // the moves without painting
    void stepUp();
    bool stepRight();
    void stepLeft();

    FileList& list_;
    ListScreen& listScreen_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    DosFiles& files_;
    DateTime& dateTime_;
    Input& input_;
    std::array<std::uint8_t, kSlotCount> copies_{};
};

}  // namespace qv
