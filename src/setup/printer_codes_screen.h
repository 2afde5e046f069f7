// The printer codes screen: the seven code sequences typed in as decimal
// numbers, one entry box per slot.
#pragma once

#include <cstdint>

#include "settings/settings_record.h"

namespace qv {

// Ends a slot's codes; as the first code it leaves the slot empty.
inline constexpr std::uint8_t kSlotEndMark = 255;

class TextScreen;
class Input;
class Mouse;

class PrinterCodesScreen {
public:
    PrinterCodesScreen(SettingsRecord& settings, TextScreen& screen, Input& input, Mouse& mouse)
        : settings_(settings), screen_(screen), input_(input), mouse_(mouse) {}

    void run();
    // The codes of every slot on rows 10 to 16, seven at most per row.
    void showCodeList();
    // The entry box for one slot, its top row one below the slot's line.
    void editCodeSlot(PrinterCode slot, int top);

private:
    enum class Entry { code, done, cancelled };
    // Reads one code number; a line that is no number is asked for again.
    Entry readCode(int top, std::uint8_t& code);
    void writeCodes(PrinterCode slot, int row, int col, int lastStartCol);

    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
};

}  // namespace qv
