/*
 * Maps a text attribute byte to a colour pair and flags, and maps a pair number back to the
 * colours it must be defined with. pairColors inverts the numbering styleFor uses, so both need
 * the same kind and pairBase. Monochrome uses no pairs and expresses everything through flags.
 */
#include "platform/host/terminal/cell_style.h"

#include <array>

namespace qv::term {
namespace {

constexpr std::array<int, 8> kBiosToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// Light grey on black gets index 0, so it can use pair 0 where pairs are scarce.
int pairIndex(int foreground, int background) {
    // Bright white on blue (15, 1) gives 8 * 8 + 1 = 65; the highest sixteen-colour index is 127.
    return (foreground ^ 7) * 8 + background;
}

CellStyle monochromeStyle(std::uint8_t attribute) {
    CellStyle style;
    const int fg = attribute & 0x07;
    const int bg = (attribute >> 4) & 0x07;
    style.bold = (attribute & 0x08) != 0;
    style.blink = (attribute & 0x80) != 0;
    // Only 0 on 7 reverses, so 70h does and 78h does too, with bold.
    if (fg == 0 && bg == 7) {
        style.reverse = true;
    } else if (fg == 0 && bg == 0) {
        style.invisible = true;
        style.bold = false;
    } else if (fg == 1) {
        style.underline = true;
    }
    return style;
}

}  // namespace

int biosToAnsi(int biosColor) {
    return kBiosToAnsi[static_cast<unsigned>(biosColor) & 7u];
}

int pairCount(DisplayKind kind) {
    switch (kind) {
        case DisplayKind::color16:
            return 128;
        case DisplayKind::color8:
            return 64;
        case DisplayKind::monochrome:
            break;
    }
    return 0;
}

PairColors pairColors(DisplayKind kind, int pair, int pairBase) {
    const int index = pair - pairBase;
    // XOR with 7 undoes itself: index 65 gives 8 ^ 7 = 15 and background 1.
    const int fg = (index / 8) ^ 7;
    const int bg = index % 8;
    PairColors colors;
    colors.foreground = biosToAnsi(fg & 7) + (kind == DisplayKind::color16 && (fg & 8) ? 8 : 0);
    colors.background = biosToAnsi(bg);
    return colors;
}

CellStyle styleFor(std::uint8_t attribute, DisplayKind kind, int pairBase) {
    if (kind == DisplayKind::monochrome) {
        return monochromeStyle(attribute);
    }
    CellStyle style;
    const int fg = attribute & 0x0F;
    const int bg = (attribute >> 4) & 0x07;
    style.blink = (attribute & 0x80) != 0;
    if (kind == DisplayKind::color16) {
        style.pair = pairBase + pairIndex(fg, bg);
    } else {
        // 1Fh becomes foreground 7 on background 1, pair index 1, with bold carrying the
        // brightness bit.
        style.pair = pairBase + pairIndex(fg & 7, bg);
        style.bold = (fg & 8) != 0;
    }
    return style;
}

}  // namespace qv::term
