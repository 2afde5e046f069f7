// BIOS key words the program tests.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"
#include "platform/us_keyboard.h"

namespace qv::key {

constexpr std::uint8_t charOf(KeyCode k) {
    return static_cast<std::uint8_t>(k & 0xFF);
}
constexpr std::uint8_t scanOf(KeyCode k) {
    return static_cast<std::uint8_t>(k >> 8);
}
constexpr KeyCode make(std::uint8_t scan, std::uint8_t ch) {
    return static_cast<KeyCode>((scan << 8) | ch);
}

inline constexpr std::uint8_t kEnter = 0x0D, kEsc = 0x1B, kBackspace = 0x08, kTab = 0x09,
                              kSpace = 0x20;

// Scan codes.
inline constexpr std::uint8_t scanEsc = 0x01, scanBackspace = 0x0E, scanTab = 0x0F,
                              scanEnter = 0x1C, scanSpace = 0x39;
inline constexpr std::uint8_t scanUp = 0x48, scanDown = 0x50, scanLeft = 0x4B, scanRight = 0x4D,
                              scanHome = 0x47, scanEnd = 0x4F, scanPgUp = 0x49, scanPgDn = 0x51;
inline constexpr std::uint8_t scanF1 = 0x3B, scanF2 = 0x3C, scanF3 = 0x3D, scanF4 = 0x3E,
                              scanF5 = 0x3F, scanF6 = 0x40, scanF7 = 0x41, scanF8 = 0x42,
                              scanF9 = 0x43, scanF10 = 0x44;
inline constexpr std::uint8_t scanAltR = 0x13, scanAltU = 0x16, scanAltI = 0x17, scanAltP = 0x19,
                              scanAltA = 0x1E, scanAltS = 0x1F, scanAltD = 0x20, scanAltF = 0x21,
                              scanAltC = 0x2E, scanAltV = 0x2F, scanAltB = 0x30, scanAltN = 0x31,
                              scanAltM = 0x32;

inline constexpr KeyCode noForm = usKeyboard::kNoFormKey;

inline constexpr KeyCode Enter = make(scanEnter, kEnter);
inline constexpr KeyCode Esc = make(scanEsc, kEsc);
inline constexpr KeyCode Backspace = make(scanBackspace, kBackspace);
inline constexpr KeyCode Tab = make(scanTab, kTab);
inline constexpr KeyCode Space = make(scanSpace, kSpace);
inline constexpr KeyCode Up = make(scanUp, 0), Down = make(scanDown, 0), Left = make(scanLeft, 0),
                         Right = make(scanRight, 0), Home = make(scanHome, 0),
                         End = make(scanEnd, 0), PgUp = make(scanPgUp, 0), PgDn = make(scanPgDn, 0);
constexpr KeyCode F(int n) {
    return make(static_cast<std::uint8_t>(n <= 10 ? scanF1 + n - 1 : 0x85 + n - 11), 0);
}

// The key word a US keyboard gives for a character (letters, digits, punctuation,
// Enter, Esc, Tab, Backspace, Ctrl+letter codes 01h to 1Ah); the platform's one
// table, so a test script types what a terminal sends.
constexpr KeyCode ofChar(std::uint8_t ch) {
    return usKeyboard::keyOfByte(ch);
}
// Alt+letter: character 0 and the letter's scan code.
constexpr KeyCode alt(char letter) {
    return usKeyboard::altKeyOfByte(static_cast<std::uint8_t>(letter | 0x20));
}
constexpr KeyCode ctrl(char letter) {
    return ofChar(static_cast<std::uint8_t>((letter | 0x20) - 'a' + 1));
}

}  // namespace qv::key
