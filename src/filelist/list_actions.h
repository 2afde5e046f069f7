// The screens that keys of the file list open and that other parts of the
// program own. Each operation answers true when the main screen must be built
// again afterwards (the directory or the colours may have changed).
#pragma once

#include <cstdint>

namespace qv {

enum class KeyList { altKeys, ctrlKeys, mouse };

class ListActions {
public:
    virtual ~ListActions() = default;

    virtual bool inspectFile() = 0;                    // F8; status line columns 0 to 2
    virtual bool openPreferencesBox() = 0;             // Alt-U
    virtual bool askCopies() = 0;                      // "#" on a tagged slot
    virtual void showCopies(std::uint8_t copies) = 0;  // over the title, cursor slot tagged
    virtual bool showKeyList(KeyList which) = 0;       // Ctrl-A, Alt-A, F10
    virtual bool toggleMouseButtons() = 0;             // Ctrl-B
    virtual bool toggleLineNumbers() = 0;              // Ctrl-N; status line column 76
    virtual bool askMouseScrollSpeed() = 0;            // Ctrl-S
    virtual bool showInfoScreen() = 0;                 // F9
    virtual bool runPrinterPresetList() = 0;           // F4
    virtual bool runFormatOptions() = 0;               // F2; the margins cell of the bar
    virtual bool runPreview() = 0;                     // Alt-P
    virtual bool toggleBoxGraphics() = 0;              // Alt-B; status line columns 42 to 68
    virtual bool runColorScreen() = 0;                 // Alt-C
    virtual bool deleteUnderCursor() = 0;              // Alt-D
    virtual bool renameUnderCursor() = 0;              // Alt-R
};

}  // namespace qv
