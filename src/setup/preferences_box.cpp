/*
 * Waits for a key and, if it is an R, asks two yes/no questions in a window and stores both
 * answers; otherwise no setting changes.
 */
#include "setup/preferences_box.h"

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

Refresh PreferencesBox::open() {
    const int row = screen_.cursorRow;
    const int col = screen_.cursorCol;
    auto restore = [&] {
        screen_.moveTo(row, col);
        screen_.hideCursor();
    };
    input_.flushKeys();
    const auto first = input_.waitKeyOrClickReleased();
    if (!first || Input::toUpper(key::charOf(*first)) != 'R') {
        restore();
        return Refresh::none;
    }
    SettingsRecord& s = settings_;
    screen_.openFramedWindow(7, 7, 18, 73, s.highlite(), s.highlite());
    screen_.showCursor();
    auto ask = [&](const char* question) {
        screen_.putStringAt(17, 9, question, s.highlite());
        return Input::toUpper(key::charOf(input_.readKey()));
    };
    // The defaults differ: a key other than N stores 1 for the title pause, while one other than Y
    // stores 0 for clearing, so Esc twice gives 1 and 0.
    s.setTitlePreference(ask("Pause at Title screen? (Y/N)") == 'N' ? 0 : 1);
    s.setClearOnExit(ask("Clear screen at program exit? (Y/N)") == 'Y' ? 1 : 0);
    screen_.closeWindow();
    restore();
    return Refresh::none;
}

}  // namespace qv
