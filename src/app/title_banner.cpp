/*
 * Builds the title banner as one string from a table of letter patterns. titleBannerText appends
 * two lines of letters through appendLine, which centres each in a fixed width; the code that
 * draws the text chooses fill character and colour.
 */
#include "app/title_banner.h"

#include <array>
#include <string_view>

namespace qv {

namespace {

// Each pattern row must be exactly seven characters, since appendLine counts on that width; a
// shorter one would pull the letters after it to the left.
constexpr int kLetterRows = 7;
using Glyph = std::array<std::string_view, kLetterRows>;

// '#' is a full block; every letter is seven columns wide.
constexpr Glyph kQ = {" ##### ", "##   ##", "##   ##", "##   ##", "## # ##", "##  ## ", " #### #"};
constexpr Glyph kU = {"##   ##", "##   ##", "##   ##", "##   ##", "##   ##", "##   ##", " ##### "};
constexpr Glyph kE = {"#######", "##     ", "##     ", "#####  ", "##     ", "##     ", "#######"};
constexpr Glyph kN = {"##   ##", "###  ##", "#### ##", "## ####", "##  ###", "##   ##", "##   ##"};
constexpr Glyph kV = {"##   ##", "##   ##", "##   ##", "##   ##", " ## ## ", "  ###  ", "   #   "};
constexpr Glyph kA = {"  ###  ", " ## ## ", "##   ##", "##   ##", "#######", "##   ##", "##   ##"};
constexpr Glyph kR = {"###### ", "##   ##", "##   ##", "###### ", "## ##  ", "##  ## ", "##   ##"};
constexpr Glyph kI = {"#######", "  ###  ", "  ###  ", "  ###  ", "  ###  ", "  ###  ", "#######"};
constexpr Glyph kL = {"##     ", "##     ", "##     ", "##     ", "##     ", "##     ", "#######"};

constexpr int kLetterGap = 2;
constexpr int kBannerWidth = 54;

// Four letters take 4 * 9 - 2 = 34 columns and get an indent of 10; five take 43 and get 5,
// rounded down. Six still fit, but seven would need 61 and make the indent negative.
void appendLine(std::string& out, std::initializer_list<const Glyph*> letters) {
    const int width = static_cast<int>(letters.size()) * (7 + kLetterGap) - kLetterGap;
    const std::string indent(static_cast<std::size_t>((kBannerWidth - width) / 2), ' ');
    for (int row = 0; row < kLetterRows; ++row) {
        out += indent;
        bool first = true;
        for (const Glyph* glyph : letters) {
            if (!first) {
                out.append(kLetterGap, ' ');
            }
            first = false;
            for (char c : (*glyph)[static_cast<std::size_t>(row)]) {
                out += c == '#' ? '\xDB' : ' ';
            }
        }
        out += '\r';
    }
}

}  // namespace

std::string titleBannerText() {
    std::string text;
    appendLine(text, {&kQ, &kU, &kE, &kN});
    text += "\r\r";  // rows 11 and 12 stay free between the two lines
    appendLine(text, {&kV, &kA, &kR, &kI, &kL});
    return text;
}

}  // namespace qv
