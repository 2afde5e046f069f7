// The switches that the list keys and the setup screens flip with a word on
// screen: the mouse buttons, line numbers and the box graphics.
#pragma once

#include "screen/command.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
class MainScreenParts;

class SettingToggles {
public:
    SettingToggles(SettingsRecord& settings, TextScreen& screen, Input& input,
                   MainScreenParts& mainScreen)
        : settings_(settings), screen_(screen), input_(input), mainScreen_(mainScreen) {}

    Refresh toggleMouseButtons();
    Refresh toggleLineNumbers();
    Refresh toggleBoxGraphics();

private:
    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    MainScreenParts& mainScreen_;
};

}  // namespace qv
