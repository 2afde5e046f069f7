// The list's state: which entries of the directory table the page shows, and
// each slot's name, mark (its tag state) and copy count, slot by slot in page
// order (down the columns). The page is drawn from it; nothing is read back
// from the screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

class FileList;
struct FileEntry;

inline constexpr int kSlotRows = 19;
inline constexpr int kSlotColumns = 6;
inline constexpr int kSlotCount = kSlotRows * kSlotColumns;
inline constexpr int kNameCells = 12;

// The mark cell's character is the slot's tag state.
enum class SlotMark : std::uint8_t {
    blank = 0x20,  // an empty slot
    plain = 0xB3,
    directory = 0xB4,
    today = 0xFD,
    tagged = 0x11,
    taggedToday = 0x1B,
    deleted = 0xB1,
};

class ListModel {
public:
    explicit ListModel(const FileList& list);

    // Paging over the table.
    void startFirstPage();  // from the table's first entry; every slot empty
    // PgDn: the page after this one, or the first again after the last. While
    // fewer than 112 entries have been shown it answers false and keeps the page.
    bool startNextPage();
    bool onFirstPage() const { return onFirstPage_; }
    // More entries shown than 112: the "[~Page Dn~]" label goes with the page.
    bool showsPageDnLabel() const { return shown_ > kPageDnLabelAfter; }
    // The entry the next free slot takes; null once the table or the page is full.
    const FileEntry* nextEntry() const;
    // Puts nextEntry() into the next free slot under mark; answers the slot.
    int placeNext(SlotMark mark);
    int lastFilled() const { return filled_ > 0 ? filled_ - 1 : 0; }  // the first when empty

    // The slots, by their index in page order.
    std::string name(int slot) const;  // up to the first byte of 20h or below
    // The name cells as shown: 0 after the name, blanks in an empty slot.
    std::uint8_t nameCell(int slot, int cell) const;
    bool empty(int slot) const { return nameCell(slot, 0) <= kBlank; }
    SlotMark mark(int slot) const { return slots_[index(slot)].mark; }
    void setMark(int slot, SlotMark mark) { slots_[index(slot)].mark = mark; }
    bool tagged(int slot) const;
    // Tags an untagged slot and untags a tagged one; directories and deleted
    // entries take no tag. The copy count goes back to 1. False on an empty slot.
    bool toggleTag(int slot);
    std::uint8_t copies(int slot) const { return slots_[index(slot)].copies; }
    void setCopies(int slot, std::uint8_t n) { slots_[index(slot)].copies = n; }
    // The root label drawn over the first slot's name cells: the slot reads as it.
    void coverFirstSlot(std::string_view label);

private:
    static constexpr std::uint8_t kBlank = 0x20;
    static constexpr std::size_t kPagingFrom = 112;
    static constexpr std::size_t kPageDnLabelAfter = 112;

    struct Slot {
        std::array<std::uint8_t, kNameCells> name{};
        SlotMark mark = SlotMark::blank;
        std::uint8_t copies = 1;
    };
    static std::size_t index(int slot) { return static_cast<std::size_t>(slot); }
    void clearSlots();

    const FileList& list_;
    std::array<Slot, kSlotCount> slots_{};
    std::size_t shown_ = 0;  // the table's entries drawn, on this page and those before
    int filled_ = 0;         // slots filled on this page
    bool onFirstPage_ = true;
};

}  // namespace qv
