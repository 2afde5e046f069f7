// What the terminal's normal screen shows once the program has ended: the last
// frame as the program left it, in its colours, with the cursor where the
// program put it. The program's own screen goes with the alternate screen, so
// this is written again after it. Pure, so the text is tested without a terminal.
#pragma once

#include <functional>
#include <string>

#include "platform/host/terminal/cell_style.h"
#include "platform/platform.h"

namespace qv::term {

// The terminal's own sequences, from its terminfo entry.
struct TerminalCodes {
    std::string clear;  // home and erase the screen
    std::string reset;  // all attributes off, default colours
    std::string bold, blink, reverse, underline;
    std::function<std::string(int)> foreground, background;  // terminal colour numbers
    std::function<std::string(int, int)> moveTo;             // row, column from 0
};

struct FarewellStyle {
    DisplayKind kind = DisplayKind::monochrome;
    int pairBase = 0;
    bool utf8 = true;
};

// The screen cleared, every row that holds more than blanks in light grey on
// black drawn (that colour is the terminal's default), the cursor placed.
std::string farewellText(const VideoBuffer& video, const FarewellStyle& style,
                         const TerminalCodes& codes);

}  // namespace qv::term
