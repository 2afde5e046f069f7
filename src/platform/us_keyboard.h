// The key words a US keyboard gives through the BIOS: scan code in the high
// byte, character code in the low byte. Both backends type through this one
// table, so a test script and a real terminal deliver the same words.
#pragma once

#include <array>
#include <cstdint>

#include "platform/keyboard.h"

namespace qv::usKeyboard {

// Modifier bits; xterm's "ESC [ 1 ; m X" carries the same bits as m - 1.
inline constexpr unsigned kModShift = 1, kModAlt = 2, kModCtrl = 4;

// A character typed on the terminal that code page 437 has no form for: no
// keyboard gives this word, and the program beeps for it and takes nothing.
inline constexpr KeyCode kNoFormKey = 0xFF00;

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

namespace detail {

constexpr KeyCode make(unsigned scan, unsigned ch) {
    return static_cast<KeyCode>(scan << 8 | ch);
}

// Scan codes of 20h to 7Eh.
inline constexpr std::array<std::uint8_t, 95> kPrintableScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

constexpr unsigned printableScan(std::uint8_t ch) {
    return kPrintableScan[ch - 0x20u];
}

// Scan codes per key: plain (Shift gives the same), Ctrl, Alt.
struct NamedScans {
    std::uint8_t plain, ctrl, alt;
};
inline constexpr std::array<NamedScans, 10> kCursorScans = {{
    {0x48, 0x8D, 0x98},  // up
    {0x50, 0x91, 0xA0},  // down
    {0x4B, 0x73, 0x9B},  // left
    {0x4D, 0x74, 0x9D},  // right
    {0x47, 0x77, 0x97},  // home
    {0x4F, 0x75, 0x9F},  // end
    {0x49, 0x84, 0x99},  // page up
    {0x51, 0x76, 0xA1},  // page down
    {0x52, 0x92, 0xA2},  // insert
    {0x53, 0x93, 0xA3},  // delete
}};

// F1 to F10 sit in four blocks of ten (plain, Shift, Ctrl, Alt); F11 and F12
// in pairs from 85h.
inline constexpr std::array<unsigned, 4> kFunctionBase = {0x3B, 0x54, 0x5E, 0x68};

constexpr KeyCode functionKey(unsigned n, unsigned modifiers) {
    unsigned block = 0;
    if (modifiers & kModCtrl) {
        block = 2;
    } else if (modifiers & kModAlt) {
        block = 3;
    } else if (modifiers & kModShift) {
        block = 1;
    }
    if (n <= 10) {
        return make(kFunctionBase[block] + n - 1, 0);
    }
    return make(0x85 + block * 2 + (n - 11), 0);
}

}  // namespace detail

// A byte typed on its own: printable ASCII and the control codes (Ctrl+letter,
// Enter, Tab, Esc, Backspace as 7Fh or 08h, Ctrl+2 as 00h); 80h to FFh, which
// have no key of their own, come with scan code 0.
constexpr KeyCode keyOfByte(std::uint8_t ch) {
    using detail::make;
    if (ch >= 0x20 && ch < 0x7F) {
        return make(detail::printableScan(ch), ch);
    }
    switch (ch) {
        case 0x00:
            return make(0x03, 0x00);  // Ctrl+2 / Ctrl+Space
        case 0x08:
        case 0x7F:
            return make(0x0E, 0x08);  // Backspace, whichever byte the terminal sends
        case 0x09:
            return make(0x0F, 0x09);
        case 0x0D:
            return make(0x1C, 0x0D);
        case 0x1B:
            return make(0x01, 0x1B);
        case 0x1C:
            return make(0x2B, 0x1C);
        case 0x1D:
            return make(0x1B, 0x1D);
        case 0x1E:
            return make(0x07, 0x1E);
        case 0x1F:
            return make(0x0C, 0x1F);
        default:
            break;
    }
    if (ch >= 0x01 && ch <= 0x1A) {
        return make(detail::printableScan(static_cast<std::uint8_t>('a' + ch - 1)), ch);
    }
    return make(0, ch);
}

// Alt with the key that gives the byte: character 0 and the key's scan code.
constexpr KeyCode altKeyOfByte(std::uint8_t ch) {
    using detail::make;
    if (ch >= '1' && ch <= '9') {
        return make(0x78 + (ch - '1'), 0);
    }
    switch (ch) {
        case '0':
            return make(0x81, 0);
        case '-':
            return make(0x82, 0);
        case '=':
            return make(0x83, 0);
        case ' ':
            return make(0x39, 0x20);  // Alt+Space keeps its character
        case 0x08:
        case 0x7F:
            return make(0x0E, 0);
        case 0x09:
            return make(0xA5, 0);
        case 0x0D:
            return make(0x1C, 0);
        default:
            break;
    }
    if (ch > 0x20 && ch < 0x7F) {
        return make(detail::printableScan(ch), 0);
    }
    return keyOfByte(ch);  // Ctrl+Alt+letter: the Ctrl key
}

// A cursor, editing or function key with modifiers; Ctrl wins over Alt over Shift.
constexpr KeyCode namedKey(NamedKey key, unsigned modifiers) {
    const auto index = static_cast<unsigned>(key);
    if (key >= NamedKey::f1) {
        return detail::functionKey(index - static_cast<unsigned>(NamedKey::f1) + 1, modifiers);
    }
    const detail::NamedScans& scans = detail::kCursorScans[index];
    if (modifiers & kModCtrl) {
        return detail::make(scans.ctrl, 0);
    }
    if (modifiers & kModAlt) {
        return detail::make(scans.alt, 0);
    }
    return detail::make(scans.plain, 0);
}

}  // namespace qv::usKeyboard
