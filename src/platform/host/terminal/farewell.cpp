/*
 * Builds the closing screen as one string and leaves writing it to the caller. Each row is cut
 * after its last cell worth drawing, style sequences are added where the attribute changes, and
 * the bytes go through the CP437 tables as UTF-8 or ASCII. No style carries over from one row to
 * the next.
 */
#include "platform/host/terminal/farewell.h"

#include <algorithm>
#include <utility>

#include "platform/host/terminal/cp437_glyphs.h"

namespace qv::term {
namespace {

constexpr std::uint8_t kPlainAttr = 0x07;

// The attribute counts too: a space on a coloured background is visible and has to be drawn.
bool plainBlank(Cell cell) {
    return (cell.ch == ' ' || cell.ch == 0) && cell.attr == kPlainAttr;
}

std::string styleCodes(std::uint8_t attribute, const FarewellStyle& how,
                       const TerminalCodes& codes) {
    const CellStyle style = styleFor(attribute, how.kind, how.pairBase);
    // The reset comes first because the codes after it only switch things on; without it, bold
    // from the cell before would stay on.
    std::string out = codes.reset;
    // Light grey on black is the pair at pairBase: the terminal's own colours.
    if (how.kind != DisplayKind::monochrome && style.pair != how.pairBase) {
        const PairColors colors = pairColors(how.kind, style.pair, how.pairBase);
        out += codes.foreground(colors.foreground);
        out += codes.background(colors.background);
    }
    const std::pair<bool, const std::string*> flags[] = {{style.bold, &codes.bold},
                                                         {style.blink, &codes.blink},
                                                         {style.reverse, &codes.reverse},
                                                         {style.underline, &codes.underline}};
    for (const auto& [on, code] : flags) {
        if (on) {
            out += *code;
        }
    }
    return out;
}

// The last column of the row worth drawing, or -1 for a row of plain blanks.
int lastDrawnCol(const VideoBuffer& video, int row) {
    // The bottom-right cell is left out: writing it would scroll some terminals.
    int col = row == kScreenRows - 1 ? kScreenCols - 2 : kScreenCols - 1;
    while (col >= 0 && plainBlank(video.at(row, col))) {
        --col;
    }
    return col;
}

}  // namespace

std::string farewellText(const VideoBuffer& video, const FarewellStyle& how,
                         const TerminalCodes& codes) {
    std::string out = codes.clear;
    for (int row = 0; row < kScreenRows; ++row) {
        const int last = lastDrawnCol(video, row);
        if (last < 0) {
            continue;
        }
        out += codes.moveTo(row, 0);
        // No attribute byte equals -1, so the first cell drawn in a row always emits its style,
        // which the reset ending the row before has cleared.
        int shownAttr = -1;
        for (int col = 0; col <= last; ++col) {
            const Cell cell = video.at(row, col);
            if (cell.attr != shownAttr) {
                out += styleCodes(cell.attr, how, codes);
                shownAttr = cell.attr;
            }
            // An invisible cell becomes a space but keeps its place, so the cells after it stay in
            // their columns.
            const std::uint8_t ch =
                styleFor(cell.attr, how.kind, how.pairBase).invisible ? std::uint8_t{' '} : cell.ch;
            if (how.utf8) {
                appendUtf8(out, cp437ToUnicode(ch));
            } else {
                out += cp437ToAscii(ch);
            }
        }
        out += codes.reset;
    }
    // A cursor outside the screen lands on the nearest edge: row -1 becomes 0.
    out += codes.moveTo(std::clamp(video.cursorRow, 0, kScreenRows - 1),
                        std::clamp(video.cursorCol, 0, kScreenCols - 1));
    return out;
}

}  // namespace qv::term
