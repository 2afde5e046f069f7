// The information screen (F9): the mouse, the system's version, the display
// and the directory to give MIRVDATA, as start-up found them.
#pragma once

#include <string>

#include "screen/command.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
class Mouse;
struct StartupState;

// The video card field: the display's colours ("256 Col", "16M Col"), or
// "Mono" for a display without colour.
std::string videoCardText(int colors);

class InfoScreen {
public:
    InfoScreen(SettingsRecord& settings, TextScreen& screen, Input& input, Mouse& mouse,
               const StartupState& startup)
        : settings_(settings), screen_(screen), input_(input), mouse_(mouse), startup_(startup) {}

    Refresh show();

private:
    void drawValues();

    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    const StartupState& startup_;
};

}  // namespace qv
