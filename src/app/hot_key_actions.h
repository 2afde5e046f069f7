// The list keys and menu items whose screens other parts of the program own.
// HotKeyActions forwards to the owners that exist (the print run's copy count,
// the preferences box) and carries small toggles itself; the screens still to
// come are entry points in LaterScreens, filled in by their owners when the App
// is built. An entry point left empty does nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "filelist/list_actions.h"

namespace qv {

class App;
class PrintRun;
class ListScreen;

struct CopyOutcome {
    bool diskFull = false;
    bool reread = false;
};

struct LaterScreens {
    // List keys (each answers true when the main screen must be built again).
    std::function<bool()> inspectFile;           // file inspection
    std::function<bool(KeyList)> showKeyList;    // help screens
    std::function<bool()> askMouseScrollSpeed;   // help screens
    std::function<bool()> showInfoScreen;        // help screens
    std::function<bool()> runPrinterPresetList;  // printer presets
    std::function<bool()> runFormatOptions;      // format options
    std::function<bool()> runPreview;            // page-count preview
    std::function<bool()> runColorScreen;        // colours
    std::function<bool()> deleteUnderCursor;     // delete
    std::function<bool()> renameUnderCursor;     // rename
    // Menu items.
    std::function<void()> runViewer;                             // View menu, View
    std::function<CopyOutcome(bool moveMode)> copyOrMoveTagged;  // File menu, Copy and Move
    std::function<bool()> deleteTagged;                          // File menu, Delete
    // Set menu: true when the colour screen was opened (the menu then closes
    // and the main screen is built again).
    std::function<bool()> runDefaultSettingsScreen;
    std::function<void()> showHelpScreen;  // Help menu, Help screen
};

class HotKeyActions : public ListActions {
public:
    HotKeyActions(App& app, PrintRun& printRun, ListScreen& listScreen);

    LaterScreens later;

    bool inspectFile() override;
    bool openPreferencesBox() override;
    bool askCopies() override;
    void showCopies(std::uint8_t copies) override;
    bool showKeyList(KeyList which) override;
    bool toggleMouseButtons() override;
    bool toggleLineNumbers() override;
    bool askMouseScrollSpeed() override;
    bool showInfoScreen() override;
    bool runPrinterPresetList() override;
    bool runFormatOptions() override;
    bool runPreview() override;
    bool toggleBoxGraphics() override;
    bool runColorScreen() override;
    bool deleteUnderCursor() override;
    bool renameUnderCursor() override;

private:
    static bool call(const std::function<bool()>& f) { return f ? f() : false; }
    // A message in a framed window for 90 hundredths of a second.
    void flashMessage(int top, int left, int bottom, int right, int row, int col, const char* text,
                      std::uint8_t attribute);

    App& app_;
    PrintRun& printRun_;
    ListScreen& listScreen_;
};

}  // namespace qv
