// The key words a US keyboard gives through the BIOS: character code in the low
// byte, scan code in the high byte.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace qv::term {

// Modifier bits as xterm numbers them in "ESC [ 1 ; m X" (m - 1).
inline constexpr unsigned kModShift = 1, kModAlt = 2, kModCtrl = 4;

enum class NamedKey : std::uint8_t {
    up,
    down,
    left,
    right,
    home,
    end,
    pageUp,
    pageDown,
    insert,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};

// A byte typed on its own: printable ASCII, control codes (Ctrl+letter, Enter, Tab,
// Backspace as 7Fh or 08h, Esc).
KeyCode keyOfByte(std::uint8_t ch);
// ESC followed by the byte: Alt+key (character 0 and the key's scan code).
KeyCode altKeyOfByte(std::uint8_t ch);
// A cursor, editing or function key with modifiers; Ctrl wins over Alt over Shift.
KeyCode namedKey(NamedKey key, unsigned modifiers);
// A character typed that exists only in code page 437 (80h to FFh).
inline KeyCode keyOfCp437(std::uint8_t ch) {
    return ch;
}

}  // namespace qv::term
