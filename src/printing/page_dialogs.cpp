/*
 * Asks for margins or page measures in a boxed prompt and stores the results in the settings. Each
 * dialog opens its windows, calls ask for two values in turn, makes the pair agree and closes. The
 * first question is put once and keeps the old value unless a number is entered; the second
 * repeats until a number or Esc. Esc leaves only the question at hand, so an earlier answer still
 * counts.
 */
#include "printing/page_dialogs.h"

#include <algorithm>
#include <string>

#include "screen/input.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr int kTextCol = 25;
constexpr int kValueRow = 14, kValueCol = 33;
constexpr int kInputRow = 13, kInputCol = 34;
constexpr std::uint16_t kMaxLeftMargin = 50;
constexpr std::uint16_t kMaxRightMargin = 32768;
constexpr std::uint16_t kMaxPageLines = 255;
constexpr std::uint16_t kMarginGap = 20;

}  // namespace

void PageDialogs::openWindows() {
    screen_.openShadowedWindow({.left = 21, .top = 11, .right = 61, .bottom = 16}, settings_.mark(),
                               {.left = 20, .top = 10, .right = 60, .bottom = 15},
                               settings_.normal());
}

void PageDialogs::closeWindows() {
    // Two closes match the one openWindows call, which passes two rectangles.
    screen_.closeWindow();
    screen_.closeWindow();
}

// Writes value only when it returns Answer::value; otherwise the caller's variable keeps what it
// held.
PageDialogs::Answer PageDialogs::ask(const char* question, bool secondRow, unsigned current,
                                     int digits, std::uint16_t& value) {
    screen_.currentAttr = settings_.normal();
    screen_.clearWindow();
    screen_.drawFrame();
    screen_.putStringAt(secondRow ? 12 : 11, kTextCol, question);
    screen_.putStringAt(kValueRow, kTextCol, "Set at:");
    screen_.putStringAt(15, kTextCol, "[Esc] to leave");
    screen_.moveTo(kValueRow, kValueCol);
    if (current < 1000) {
        input_.putNumber3(current);
    } else {
        // Values of four or five digits are shown whole.
        ScreenSink sink(screen_);
        formatDecimal(static_cast<std::uint16_t>(current), 5, false, sink);
    }

    LineBuffer line(static_cast<std::uint8_t>(digits));
    screen_.moveTo(kInputRow, kInputCol);
    screen_.showCursor();
    input_.readLine(line);
    screen_.hideCursor();
    // Tested before the length, so digits typed before cancelling do not count.
    if (line.cancelled())
        return Answer::cancelled;
    if (line.length == 0)
        return Answer::empty;
    const auto number = input_.parseNumber(line);
    if (!number)
        return Answer::invalid;
    value = *number;
    return Answer::value;
}

void PageDialogs::askMargins(bool compress) {
    const bool c = compress;
    std::uint16_t left = c ? settings_.compressLeftMargin() : settings_.leftMargin();
    std::uint16_t right = c ? settings_.compressRightMargin() : settings_.rightMargin();
    openWindows();

    std::uint16_t value = 0;
    if (ask("Enter Left  Margin ( 0 for none )", false, left, 3, value) == Answer::value) {
        left = std::min(value, kMaxLeftMargin);
    }
    for (;;) {
        const Answer a = ask("Enter Right Margin ( 0 for none )", true, right, 5, value);
        if (a == Answer::cancelled)
            break;
        if (a == Answer::value) {
            right = std::min(value, kMaxRightMargin);
            break;
        }
    }
    // A right margin must reach at least 20 past the left: left 50 with right 60 gives least 70,
    // and right becomes 70. Right 0 means none and stays. The cap keeps the cast below within 16
    // bits, since a stored left margin is not clamped here.
    const unsigned least = std::min(static_cast<unsigned>(left) + kMarginGap, 0xFFFFu);
    if (right != 0 && right <= least)
        right = static_cast<std::uint16_t>(least);
    if (c) {
        settings_.setCompressLeftMargin(left);
        settings_.setCompressRightMargin(right);
    } else {
        settings_.setLeftMargin(left);
        settings_.setRightMargin(right);
    }
    closeWindows();
}

void PageDialogs::askPageLength() {
    openWindows();
    std::uint16_t value = 0;
    if (ask("Enter Printer's Lines per Page", false, settings_.pageLength(), 3, value) ==
        Answer::value) {
        settings_.setPageLength(std::min(value, kMaxPageLines));
    }
    for (;;) {
        const Answer a =
            ask("Enter lines to skip. (usually 8)", true, settings_.pageSkip(), 3, value);
        if (a == Answer::cancelled)
            break;
        if (a == Answer::value) {
            settings_.setPageSkip(std::min(value, kMaxPageLines));
            break;
        }
    }
    // Raising the length to the skip keeps the subtraction from going below zero. Length 66 and
    // skip 8 leave 58 lines; length 5 and skip 8 become length 8 with 0 lines, which PageLayout
    // takes as no page end.
    const std::uint16_t skip = settings_.pageSkip();
    if (skip > settings_.pageLength())
        settings_.setPageLength(skip);
    settings_.setLinesPerPage(static_cast<std::uint16_t>(settings_.pageLength() - skip));
    closeWindows();
}

}  // namespace qv
