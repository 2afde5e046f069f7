// The keyboard service: BIOS key words and the shift flags.
#pragma once

#include <cstdint>

namespace qv {

// BIOS key word: character code in the low byte, scan code in the high byte.
using KeyCode = std::uint16_t;

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Whether a key is waiting. Never blocks for long and never ends a script:
    // the print run asks this after every character.
    virtual bool keyWaiting() = 0;
    // Takes the waiting key; only called after keyWaiting() answered true.
    virtual KeyCode takeKey() = 0;
    // How many characters a print run may take between two keyWaiting()
    // questions. A keyboard that reads its device only every few milliseconds
    // gains nothing from being asked after every character; an exact one says 1.
    virtual unsigned keyCheckInterval() const { return 1; }
    // The BIOS shift and toggle flags word (bit 5 Num Lock).
    virtual std::uint16_t shiftFlags() = 0;
    virtual void setShiftFlags(std::uint16_t flags) = 0;
    // While a line input runs, the key it takes as a character (Ctrl-Z, 1Ah)
    // reaches it instead of suspending the program.
    virtual void setLineInput(bool active) { (void)active; }
};

}  // namespace qv
