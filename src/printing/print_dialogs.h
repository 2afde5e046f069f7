// The boxes a print run opens on its way: the page range, the file to print
// when none is tagged, the next single sheet, the stop box, the copy count,
// and the printer that is not ready.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"
#include "printing/print_job.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
class Mouse;
class PrinterOutput;

// Esc by its character or by its key.
bool isEsc(KeyCode k);

class PrintDialogs {
public:
    PrintDialogs(SettingsRecord& settings, PrintJob& job, TextScreen& screen, Input& input,
                 Mouse& mouse)
        : settings_(settings), job_(job), screen_(screen), input_(input), mouse_(mouse) {}

    // Into job.rangeFirst and rangeLast; false when cancelled with Esc.
    bool askPageRange();
    // Shows job.fileName over the cursor slot at (cursorRow, cursorCol): Enter
    // or a click prints it, typing another name prints that. False on Esc.
    bool confirmSingleFile(int cursorRow, int cursorCol);
    // The next sheet's number, a key to go on; true when refused (Esc), which
    // sets job.stopRequest.
    bool sheetPrompt();
    // After Esc during a run: abort all, this file, or continue, into
    // job.stopRequest.
    void askStop();
    // The copy count typed, at most 99; none when cancelled or left empty.
    std::optional<std::uint8_t> askCopies();
    // With the cause the output knows, if any, on the line below; waits for a key.
    void reportPrinterNotReady(PrinterOutput& output);

private:
    SettingsRecord& settings_;
    PrintJob& job_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
};

}  // namespace qv
