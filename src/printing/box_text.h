// The writes that the print run's boxes share: a character repeated along a
// row, and a number right-aligned in its field.
#pragma once

#include <cstdint>

#include "screen/number_text.h"
#include "screen/text_screen.h"

namespace qv {

inline void putRepeated(TextScreen& screen, int row, int col, std::uint8_t ch, int count) {
    screen.moveTo(row, col);
    for (int i = 0; i < count; ++i)
        screen.putChar(ch);
}

// In the screen's current attribute.
inline void putNumber(TextScreen& screen, int row, int col, std::uint16_t value, int width) {
    screen.moveTo(row, col);
    ScreenSink sink(screen);
    formatDecimal(value, width, false, sink);
}

}  // namespace qv
