/*
 * Walks through the twelve replacement characters in a small window, one question at a time. run
 * goes from entry 0 to 11; askEntry shows what the entry stands for and its present replacement,
 * then reads a new one straight into the settings record.
 */
#include "setup/box_char_editor.h"

#include "screen/input.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"
#include "setup/setup_screen.h"

namespace qv {

namespace {

constexpr int kShownRow = 13, kAnswerRow = 15, kValueCol = 30;
constexpr PlacedText kPrompts[] = {
    {13, 7, "Change IBM Character"},
    {15, 7, "                 to:"},
};

}  // namespace

bool BoxCharEditor::askEntry(std::size_t entry) {
    const std::uint8_t n = settings_.normal();
    if (entry < kBoxEntryChars.size()) {
        screen_.moveTo(kShownRow, kValueCol);
        screen_.writeCell(kBoxEntryChars[entry], n);
    } else {
        // Entry 11 stands for no single character, so words are written over the cell that the
        // earlier entries used.
        screen_.putStringAt(kShownRow, kValueCol, "Other characters", n);
        screen_.putStringAt(kShownRow + 1, kValueCol, "       above 127", n);
    }
    auto chars = settings_.userBoxChars();
    screen_.moveTo(kAnswerRow, kValueCol);
    screen_.writeCell(chars[entry], n);
    LineBuffer line(1);
    input_.readLine(line);
    if (line.cancelled()) {
        return false;
    }
    // An empty answer keeps the old character and still goes on to the next entry.
    if (line.length == 1) {
        chars[entry] = line.text[0];
    }
    return true;
}

void BoxCharEditor::run() {
    const std::uint8_t n = settings_.normal();
    screen_.openFramedWindow(12, 5, 17, 50, n, n);
    putTexts(screen_, kPrompts, n);
    screen_.showCursor();
    for (std::size_t entry = 0; entry <= kOtherCharsEntry; ++entry) {
        if (!askEntry(entry)) {
            break;
        }
    }
    screen_.closeWindow();
    screen_.hideCursor();
}

}  // namespace qv
