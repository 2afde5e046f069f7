/*
 * Translates between CP437 bytes and Unicode, and gives bytes an ASCII or UTF-8 form. Both forward
 * lookups split the byte the same way: a table below 20h, a table from 80h, a special case for
 * 7Fh, and the byte itself in between. The reverse table is computed from the forward one at
 * compile time, so the two directions cannot disagree. UTF-8 text comes from chaining the forward
 * lookup with the encoder.
 */
#include "platform/host/terminal/cp437_glyphs.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qv::term {
namespace {

// 00h to 1Fh: blank for 0, then the pictographs the PC shows for control codes.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by the byte less 80h, so the order is the mapping: E1h is entry 97, U+00DF.
constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Printable ASCII stand-ins, 00h to 1Fh, then 80h to FFh (7Fh is '^').
constexpr char kAsciiLow[] = " oo****.#o#mfdd*><|!PS_|^v><L-^v";
constexpr char kAsciiHigh[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";

static_assert(sizeof(kAsciiLow) == 33);
static_assert(sizeof(kAsciiHigh) == 129);

struct ReverseEntry {
    char32_t cp;
    std::uint8_t ch;
};

// Each entry carries its byte because sorting by code point, which the binary search needs, loses
// the position that stood for it.
constexpr std::array<ReverseEntry, 128> makeReverse() {
    std::array<ReverseEntry, 128> table{};
    for (std::size_t i = 0; i < 128; ++i) {
        table[i] = {kHigh[i], static_cast<std::uint8_t>(0x80 + i)};
    }
    std::sort(table.begin(), table.end(),
              [](const ReverseEntry& a, const ReverseEntry& b) { return a.cp < b.cp; });
    return table;
}

constexpr std::array<ReverseEntry, 128> kReverse = makeReverse();

}  // namespace

char32_t cp437ToUnicode(std::uint8_t ch) {
    if (ch < 0x20) {
        return kLow[ch];
    }
    if (ch == 0x7F) {
        return 0x2302;
    }
    if (ch >= 0x80) {
        return kHigh[ch - 0x80u];
    }
    // 20h to 7Eh have the same numbers in ASCII and Unicode.
    return ch;
}

char cp437ToAscii(std::uint8_t ch) {
    if (ch < 0x20) {
        return kAsciiLow[ch];
    }
    if (ch == 0x7F) {
        return '^';
    }
    if (ch >= 0x80) {
        return kAsciiHigh[ch - 0x80u];
    }
    return static_cast<char>(ch);
}

int unicodeToCp437(char32_t cp) {
    // lower_bound gives the first entry not below cp, which may be a larger one or the end, so
    // both are checked. U+00E9 finds 82h; 'A' gives -1, as the table holds only the upper half.
    const auto* it =
        std::lower_bound(kReverse.begin(), kReverse.end(), cp,
                         [](const ReverseEntry& e, char32_t value) { return e.cp < value; });
    if (it != kReverse.end() && it->cp == cp) {
        return it->ch;
    }
    return -1;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Two bytes hold 11 bits: U+00E9 becomes C3h A9h.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Three bytes hold 16 bits: U+2502 becomes E2h 94h 82h. A code point above FFFFh would
        // spill into the lead byte's marker bits.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp437ToUtf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
    return out;
}

}  // namespace qv::term
