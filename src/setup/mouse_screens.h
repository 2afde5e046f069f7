// The mouse's own screens: the scroll speed prompt (Ctrl-S) and the pointer
// screen, where the pointer's character and attribute are picked.
#pragma once

#include "screen/command.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
class Mouse;

class MouseScreens {
public:
    MouseScreens(SettingsRecord& settings, TextScreen& screen, Input& input, Mouse& mouse)
        : settings_(settings), screen_(screen), input_(input), mouse_(mouse) {}

    // Esc, the right button or an empty line keep the speed, as does a line
    // that is no number (after the error beep); above 100 is stored as 100.
    Refresh askMouseScrollSpeed();
    void runMousePointerScreen();

private:
    void drawPointerScreen();
    void showPointer();
    // A left click: false when it was on EXIT.
    bool pickAt(int row, int col);

    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
};

}  // namespace qv
