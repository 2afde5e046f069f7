/*
 * Checks how a text-mode cell, a character byte and an attribute byte, becomes something a
 * terminal can show. The glyph tests run all 256 bytes through the Unicode and ASCII lookups, then
 * try the reverse lookup for typed characters. The colour tests pass attributes to styleFor and
 * hand the pair number it returns to pairColors, with the same display kind and base, to get the
 * colours back.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/host/terminal/cell_style.h"
#include "platform/host/terminal/cp437_glyphs.h"

namespace qv::term {
namespace {

TEST(TerminalGlyphs, EveryByteIsAPrintableGlyph) {
    std::set<char32_t> seen;
    // The counter is an int because a uint8_t would wrap at 255 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = cp437ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << "byte " << b;
        const char ascii = cp437ToAscii(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "byte " << b;
        // Bytes 0 and 32 both show as a blank, so they stay out of the uniqueness check. FFh stays
        // in: its glyph is the no-break space, a different code point.
        if (b != 0 && b != 32) {
            EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " shares its glyph";
        }
    }
    EXPECT_EQ(cp437ToUnicode(0), U' ');
    EXPECT_EQ(cp437ToUnicode(32), U' ');
    EXPECT_EQ(cp437ToUnicode('A'), U'A');
    EXPECT_EQ(cp437ToUnicode(0x01), U'\u263A');
    EXPECT_EQ(cp437ToUnicode(0x1B), U'\u2190');
    EXPECT_EQ(cp437ToUnicode(0x7F), U'\u2302');
    EXPECT_EQ(cp437ToUnicode(0x80), U'\u00C7');
    EXPECT_EQ(cp437ToUnicode(0xB3), U'\u2502');
    EXPECT_EQ(cp437ToUnicode(0xC9), U'\u2554');
    EXPECT_EQ(cp437ToUnicode(0xDB), U'\u2588');
    EXPECT_EQ(cp437ToUnicode(0xE1), U'\u00DF');
    EXPECT_EQ(cp437ToUnicode(0xFE), U'\u25A0');
    EXPECT_EQ(cp437ToAscii(0xC9), '+');
    EXPECT_EQ(cp437ToAscii(0xCD), '=');
    EXPECT_EQ(cp437ToAscii(0xC4), '-');
    EXPECT_EQ(cp437ToAscii(0xBA), '|');
    EXPECT_EQ(cp437ToAscii(0xDB), '#');
    EXPECT_EQ(cp437ToAscii(0x82), 'e');
    EXPECT_EQ(cp437ToAscii(0), ' ');
}

// The round trip works only while no two high bytes share a glyph. Glyphs of control bytes, such
// as U+263A for 01h, give -1 like characters the code page lacks.
TEST(TerminalGlyphs, TypedCharactersMapBackOnlyAbove7F) {
    for (int b = 0x80; b < 256; ++b) {
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(b))), b);
    }
    EXPECT_EQ(unicodeToCp437(U'\u263A'), -1);
    EXPECT_EQ(unicodeToCp437(U'A'), -1);
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);
}

TEST(TerminalColors, BiosOrderSwapsRedAndBlue) {
    // Bits 0 and 2 trade places and bit 1 stays: 1 (blue) becomes 4, 3 (cyan) becomes 6.
    const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(biosToAnsi(c), expected[c]);
    }
}

TEST(TerminalColors, PairsCoverEveryCombinationOnce) {
    for (DisplayKind kind : {DisplayKind::color16, DisplayKind::color8}) {
        for (int base : {0, 1}) {
            std::set<int> pairs;
            for (int a = 0; a < 256; ++a) {
                // Blink must not use up pairs: 16 foregrounds on 8 backgrounds already need 128,
                // and 8 on 8 need 64.
                const CellStyle s = styleFor(static_cast<std::uint8_t>(a), kind, base);
                EXPECT_GE(s.pair, base);
                EXPECT_LT(s.pair, base + pairCount(kind));
                pairs.insert(s.pair);
                const PairColors colors = pairColors(kind, s.pair, base);
                EXPECT_EQ(colors.background, biosToAnsi((a >> 4) & 7));
                const int fg = kind == DisplayKind::color16 ? a & 15 : a & 7;
                // Only the low three bits are reordered; the intensity bit adds 8 afterwards.
                // Attribute 4Ch has foreground 12, so color16 expects 1 + 8 = 9, while color8
                // expects 1 and bold.
                EXPECT_EQ(colors.foreground, biosToAnsi(fg & 7) + (fg & 8 ? 8 : 0));
                EXPECT_EQ(s.blink, (a & 0x80) != 0);
                EXPECT_EQ(s.bold, kind == DisplayKind::color8 && (a & 0x08) != 0);
            }
            EXPECT_EQ(static_cast<int>(pairs.size()), pairCount(kind));
            // Light grey on black is the pair the terminal has anyway when pairs are few.
            EXPECT_EQ(styleFor(0x07, kind, 0).pair, 0);
        }
    }
    // 1Fh: bright white on blue: foreground colour 15, background ANSI blue (4).
    const CellStyle s = styleFor(0x1F, DisplayKind::color16, 1);
    EXPECT_EQ(pairColors(DisplayKind::color16, s.pair, 1).foreground, 15);
    EXPECT_EQ(pairColors(DisplayKind::color16, s.pair, 1).background, 4);
}

TEST(TerminalColors, MonochromeAsTheAdapterShowsIt) {
    struct Case {
        std::uint8_t attr;
        CellStyle style;
    };
    auto style = [](bool bold, bool blink, bool reverse, bool underline, bool invisible) {
        CellStyle s;
        s.bold = bold;
        s.blink = blink;
        s.reverse = reverse;
        s.underline = underline;
        s.invisible = invisible;
        return s;
    };
    // Reverse needs background 7 with foreground 0, so 6Eh is merely bold. Foreground 1 underlines
    // even on background 3 (31h). With both colours 0 the cell is invisible, and 88h then blinks
    // but is not bold.
    const Case cases[] = {
        {0x07, style(false, false, false, false, false)},
        {0x0F, style(true, false, false, false, false)},
        {0x70, style(false, false, true, false, false)},
        {0xF0, style(false, true, true, false, false)},
        {0x78, style(true, false, true, false, false)},
        {0x01, style(false, false, false, true, false)},
        {0x09, style(true, false, false, true, false)},
        {0x31, style(false, false, false, true, false)},
        {0x00, style(false, false, false, false, true)},
        {0x88, style(false, true, false, false, true)},
        {0x1F, style(true, false, false, false, false)},
        {0x6E, style(true, false, false, false, false)},
        {0x87, style(false, true, false, false, false)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(styleFor(c.attr, DisplayKind::monochrome, 0), c.style)
            << "attribute " << int(c.attr);
    }
}

}  // namespace
}  // namespace qv::term
