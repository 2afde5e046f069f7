/*
 * Carries out list key actions by changing a setting and showing the result, or by passing the
 * call to the screen's owner. Toggles write the setting first and draw afterwards, so the messages
 * and indicators show the new state. The forwarding methods go through entry points that may be
 * empty, and an empty one counts as a call that needs no rebuild. Messages block for a fixed pause
 * and then put the text cursor back.
 */
#include "app/hot_key_actions.h"

#include "app/app.h"
#include "app/startup.h"
#include "filelist/list_screen.h"
#include "printing/print_run.h"

namespace qv {

namespace {
// Shared by flashMessage and the line numbering message, so both stay up equally long.
constexpr unsigned kMessagePause = 90;
}

// Only references are kept, so the three objects must outlive this one; the entry points start out
// empty.
HotKeyActions::HotKeyActions(App& app, PrintRun& printRun, ListScreen& listScreen)
    : app_(app), printRun_(printRun), listScreen_(listScreen) {}

void HotKeyActions::flashMessage(int top, int left, int bottom, int right, int row, int col,
                                 const char* text, std::uint8_t attribute) {
    TextScreen& s = app_.screen;
    // The cursor is noted before the window and its text move it, and is put back after the window
    // has closed.
    const int savedRow = s.cursorRow, savedCol = s.cursorCol;
    s.openFramedWindow(top, left, bottom, right, attribute, attribute);
    s.putStringAt(row, col, text, attribute);
    app_.input.delayHundredths(kMessagePause);
    s.closeWindow();
    s.moveTo(savedRow, savedCol);
}

bool HotKeyActions::openPreferencesBox() {
    Startup(app_).openPreferencesBox();
    return false;
}

bool HotKeyActions::askCopies() {
    printRun_.askCopies();
    return false;
}

void HotKeyActions::showCopies(std::uint8_t copies) {
    printRun_.showCopies(copies);
}

bool HotKeyActions::toggleMouseButtons() {
    SettingsRecord& st = app_.settings;
    // Any value other than zero counts as on and becomes 0; zero becomes 1.
    st.setSwapButtons(st.swapButtons() == 0 ? 1 : 0);
    flashMessage(10, 25, 14, 55, 12, 27,
                 st.swapButtons() != 0 ? " MOUSE BUTTONS REVERSE" : "MOUSE BUTTONS SET NORMAL",
                 st.normal());
    return false;
}

bool HotKeyActions::toggleLineNumbers() {
    SettingsRecord& st = app_.settings;
    st.setLineNumbers(st.lineNumbers() == 0 ? 1 : 0);
    // Comes after the setting is stored, so that the redraw reads the new value.
    listScreen_.drawIndicators();
    const bool on = st.lineNumbers() != 0;
    const std::uint8_t a = on ? st.cursor() : st.highlite();
    // Does by hand what flashMessage does, because the beep has to sound between the text and the
    // pause.
    TextScreen& s = app_.screen;
    const int savedRow = s.cursorRow, savedCol = s.cursorCol;
    s.openFramedWindow(20, 40, 22, 64, a, a);
    s.putStringAt(21, 43, on ? "Line numbering on:" : "Line numbering off:", a);
    app_.input.beep(BeepKind::done);
    app_.input.delayHundredths(kMessagePause);
    s.closeWindow();
    s.moveTo(savedRow, savedCol);
    return false;
}

bool HotKeyActions::toggleBoxGraphics() {
    SettingsRecord& st = app_.settings;
    st.setBoxTranslation(st.boxTranslation() == 0 ? 1 : 0);
    // Drawing the text would otherwise leave the cursor there instead of in the list.
    const int savedRow = app_.screen.cursorRow, savedCol = app_.screen.cursorCol;
    listScreen_.drawBoxGraphicsText();
    app_.screen.moveTo(savedRow, savedCol);
    return false;
}

bool HotKeyActions::inspectFile() {
    // Calling an empty std::function throws, so call() checks first and answers false.
    return call(later.inspectFile);
}
bool HotKeyActions::showKeyList(KeyList which) {
    // Has its own check because call() takes only entry points without an argument.
    return later.showKeyList ? later.showKeyList(which) : false;
}
bool HotKeyActions::askMouseScrollSpeed() {
    return call(later.askMouseScrollSpeed);
}
bool HotKeyActions::showInfoScreen() {
    return call(later.showInfoScreen);
}
bool HotKeyActions::runPrinterPresetList() {
    return call(later.runPrinterPresetList);
}
bool HotKeyActions::runFormatOptions() {
    return call(later.runFormatOptions);
}
bool HotKeyActions::runPreview() {
    return call(later.runPreview);
}
bool HotKeyActions::runColorScreen() {
    return call(later.runColorScreen);
}
bool HotKeyActions::deleteUnderCursor() {
    return call(later.deleteUnderCursor);
}
bool HotKeyActions::renameUnderCursor() {
    return call(later.renameUnderCursor);
}

}  // namespace qv
