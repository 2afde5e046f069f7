/*
 * Asks the user the questions of a print run, one modal box at a time. A question opens a framed
 * window, waits for a key, a click or a typed line, puts the answer into the shared PrintJob or
 * returns it, and closes its window on every way out. The page range and the copy count are typed
 * into the same input_.numberBuffer, so an answer has to be used before the next question is
 * asked. The not-ready report paints straight onto the screen instead and leaves its rows painted.
 */
#include "printing/print_dialogs.h"

#include <algorithm>

#include "printing/box_text.h"
#include "printing/printer_output.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr std::uint8_t kNotReadyAttr = 0x40;
// In hundredths of a second: the stop box stands for half a second before its first key is read.
constexpr unsigned kStopBoxPause = 50;
constexpr std::uint8_t kMaxCopies = 99;

struct TextAt {
    int row, col;
    const char* text;
};

// The second text starts at column 9 and leaves columns 21 to 27 blank for the sheet number that
// sheetPrompt writes at column 21.
constexpr TextAt kSheetTexts[] = {
    {9, 9, "S I N G L E   S H E E T   F E E D"},
    {12, 9, "Insert page:       and press a key."},
};

}  // namespace

bool isEsc(KeyCode k) {
    return key::charOf(k) == key::kEsc || key::scanOf(k) == key::scanEsc;
}

// ---------------------------------------------------------------- page range

bool PrintDialogs::askPageRange() {
    const std::uint8_t attr = settings_.highlite();
    screen_.openFramedWindow(10, 25, 15, 55, attr, attr);
    // Clears the row before each question, so that a rejected number does not show when the
    // question comes again. Both prompts are 14 characters long and end at column 40, just before
    // the entry at 41.
    auto ask = [&](int row, const char* text) {
        screen_.fillRect(row, 27, row, 46, attr);
        screen_.putStringAt(row, 27, text, attr);
        screen_.currentAttr = attr;
        screen_.moveTo(row, 41);
        screen_.showCursor();
        input_.readLine(input_.numberBuffer);
        screen_.hideCursor();
        return !input_.numberBuffer.cancelled();
    };
    for (;;) {
        if (!ask(11, "Start at page:")) {
            screen_.closeWindow();
            return false;
        }
        // An empty entry means page 1. Text that does not parse as a number falls through and is
        // asked again, and a typed 0 is raised to 1.
        if (input_.numberBuffer.length == 0) {
            job_.rangeFirst = 1;
            break;
        }
        if (const auto value = input_.parseNumber(input_.numberBuffer)) {
            job_.rangeFirst = std::max<std::uint16_t>(*value, 1);
            break;
        }
    }
    for (;;) {
        if (!ask(14, "Last page    :")) {
            screen_.closeWindow();
            return false;
        }
        // An empty entry prints the one page: first page 7 and no last page give 7 to 7.
        if (input_.numberBuffer.length == 0) {
            job_.rangeLast = job_.rangeFirst;
            break;
        }
        const auto value = input_.parseNumber(input_.numberBuffer);
        // The last page may not lie before the first, so with first page 5 a 3 is asked for again
        // and a 5 is taken.
        if (value && *value >= job_.rangeFirst) {
            job_.rangeLast = *value;
            break;
        }
    }
    // The range is switched on only when both answers are in; a cancel leaves rangeActive as it
    // was. pastRange is cleared so that the new range does not start out as already passed.
    job_.pastRange = false;
    job_.rangeActive = true;
    screen_.closeWindow();
    return true;
}

// ---------------------------------------------------------------- the single file

bool PrintDialogs::confirmSingleFile(int cursorRow, int cursorCol) {
    // The clamps leave room for the frame, one cell above, below and to the left, and 13 columns
    // to the right: the largest col, kScreenCols - 14, puts the right edge at kScreenCols - 1.
    const int row = std::clamp(cursorRow, 1, kScreenRows - 2);
    const int col = std::clamp(cursorCol, 1, kScreenCols - 14);
    const std::uint8_t attr = settings_.highlite();
    screen_.openFramedWindow(row - 1, col - 1, row + 1, col + 13, attr, attr);
    screen_.putStringAt(row, col, job_.fileName, attr);
    screen_.moveTo(row, col);
    screen_.showCursor();

    bool confirmed = false;
    std::optional<KeyCode> k = input_.waitKeyOrClick();
    // No key means a mouse click. The left button confirms and another one cancels; it is read
    // before the wait for its release.
    if (!k) {
        confirmed = mouse_.left != 0;
        mouse_.waitButtonsUp();
    } else if (key::charOf(*k) == key::kEnter) {
        confirmed = true;
    } else if (!isEsc(*k)) {
        // Typing starts a wider entry for another name or a path.
        screen_.openFramedWindow(row - 1, 1, row + 1, 69, attr, attr);
        screen_.moveTo(row, 2);
        LineBuffer line(static_cast<std::uint8_t>(kFileNameCapacity));
        // The key that led here has already been read, so it is passed along to readLine. Esc
        // inside this entry cancels the whole question and leaves job_.fileName unchanged.
        input_.readLine(line, *k);
        if (!line.cancelled()) {
            job_.fileName = line.str();
            confirmed = true;
        }
        screen_.closeWindow();
    }
    screen_.hideCursor();
    screen_.closeWindow();
    return confirmed;
}

// ---------------------------------------------------------------- sheets

bool PrintDialogs::sheetPrompt() {
    const std::uint8_t attr = settings_.highlite();
    screen_.openFramedWindow(7, 7, 18, 63, attr, attr);
    putRepeated(screen_, 8, 9, 176, 34);
    putRepeated(screen_, 10, 9, 176, 34);
    for (const TextAt& t : kSheetTexts)
        screen_.putStringAt(t.row, t.col, t.text, attr);
    // Counted up before it is shown, except for the first sheet: sheetNumber starts at 1, so the
    // first prompt shows 1 and the next one with firstSheet false shows 2.
    if (!job_.firstSheet)
        ++job_.sheetNumber;
    screen_.currentAttr = attr;
    putNumber(screen_, 12, 21, job_.sheetNumber, 5);

    bool refused = false;
    // Only Esc refuses; any other key, or a click with either button, goes on.
    if (const std::optional<KeyCode> k = input_.waitKeyOrClick()) {
        refused = isEsc(*k);
    } else {
        mouse_.waitButtonsUp();
    }
    if (refused)
        job_.stopRequest = StopRequest::sheetRefused;
    screen_.closeWindow();
    return refused;
}

// ---------------------------------------------------------------- stop, copies, not ready

void PrintDialogs::askStop() {
    screen_.openFramedWindow(11, 0, 13, 79, settings_.highlite(), settings_.highlite());
    screen_.putStringAt(12, 10, "[Esc] Abort ALL     [T]his file  or     [C]ontinue");
    input_.delayHundredths(kStopBoxPause);
    // Other keys are ignored until one of the three answers comes. C leaves stopRequest untouched,
    // while Esc and T set it for the run to act on.
    for (;;) {
        const KeyCode k = input_.readKey();
        if (isEsc(k)) {
            job_.stopRequest = StopRequest::abortAll;
            break;
        }
        const std::uint8_t ch = Input::toUpper(key::charOf(k));
        if (ch == 'C')
            break;
        if (ch == 'T') {
            job_.stopRequest = StopRequest::skipFile;
            input_.beep(BeepKind::error);
            break;
        }
    }
    screen_.closeWindow();
}

std::optional<std::uint8_t> PrintDialogs::askCopies() {
    const std::uint8_t attr = settings_.mark();
    screen_.openFramedWindow(1, 5, 3, 27, attr, attr);
    screen_.putStringAt(2, 6, "How many copies?", attr);
    screen_.currentAttr = attr;
    screen_.moveTo(2, 23);
    screen_.showCursor();
    input_.readLine(input_.numberBuffer);
    screen_.hideCursor();
    std::optional<std::uint8_t> copies;
    const LineBuffer& line = input_.numberBuffer;
    if (!line.cancelled() && line.length != 0) {
        // The limit is applied before the value is narrowed to 8 bits: 300 gives 99, where a bare
        // cast would give 44. A typed 0 comes back as 0, while text that does not parse gives
        // none, like an empty line.
        if (const auto value = input_.parseNumber(line))
            copies = static_cast<std::uint8_t>(std::min<std::uint16_t>(*value, kMaxCopies));
    }
    screen_.closeWindow();
    return copies;
}

// No window is opened, so nothing under rows 1 to 3 is saved or put back here; redrawing them is
// left to the caller.
void PrintDialogs::reportPrinterNotReady(PrinterOutput& output) {
    screen_.fillRect(1, 1, 3, 78, kNotReadyAttr);
    screen_.putStringAt(2, 2, " Printer not ready. Press a key", kNotReadyAttr);
    output.showFailureCause(3, 2, kNotReadyAttr);
    input_.beep(BeepKind::error);
    input_.readKey();
}

}  // namespace qv
