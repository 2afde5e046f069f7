// A message that shows itself for a moment: a framed window with one text, an
// optional beep, a pause, and the screen and cursor back as they were.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/speaker.h"

namespace qv {

class TextScreen;
class Input;

struct MessageBox {
    int top, left, bottom, right;
    int row, col;  // where the text starts
    const char* text;
    std::uint8_t fill, frame;
    std::optional<BeepKind> beep = std::nullopt;
};

inline constexpr unsigned kMessagePause = 90;  // hundredths of a second

void flashMessage(TextScreen& screen, Input& input, const MessageBox& box,
                  unsigned hundredths = kMessagePause);

}  // namespace qv
