// Alt-U in the list: after an R, whether to pause at the title screen and
// whether to clear the screen at exit.
#pragma once

#include "screen/command.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;

class PreferencesBox {
public:
    PreferencesBox(SettingsRecord& settings, TextScreen& screen, Input& input)
        : settings_(settings), screen_(screen), input_(input) {}

    Refresh open();

private:
    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
};

}  // namespace qv
