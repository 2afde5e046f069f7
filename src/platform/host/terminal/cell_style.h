// How an attribute byte looks on the terminal: a colour pair and SGR flags.
// Pure, so the mapping is tested without a terminal.
#pragma once

#include <cstdint>

namespace qv::term {

enum class DisplayKind {
    monochrome,  // no colour, or NO_COLOR: shown as a monochrome adapter would
    color8,      // eight colours: a bright foreground is bold
    color16,     // sixteen colours: bright foregrounds are colours 8 to 15
};

struct CellStyle {
    int pair = 0;  // colour pair number; 0 in monochrome
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool invisible = false;  // shown as a blank (monochrome 00h, 08h, 80h, 88h)
    bool operator==(const CellStyle&) const = default;
};

// The colours are BIOS numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey); the terminal numbers red and blue the other way round.
int biosToAnsi(int biosColor);

// Colour pairs: one per foreground (16 or 8) and background (8). pairBase is 1 when
// the terminal has a spare pair for every combination, else 0 (light grey on black
// then shares the terminal's pair 0).
int pairCount(DisplayKind kind);
struct PairColors {
    int foreground = 7;  // terminal colour numbers
    int background = 0;
};
PairColors pairColors(DisplayKind kind, int pair, int pairBase);

CellStyle styleFor(std::uint8_t attribute, DisplayKind kind, int pairBase);

}  // namespace qv::term
