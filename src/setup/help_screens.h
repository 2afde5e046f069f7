// The help screen with its key legend and function keys, and the three key
// lists (Alt keys, Ctrl keys, mouse).
#pragma once

#include "screen/command.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
class Mouse;
class MainScreenParts;
struct MenuBar;

enum class KeyList { alt, ctrl, mouse };

class HelpScreens {
public:
    HelpScreens(SettingsRecord& settings, TextScreen& screen, Input& input, Mouse& mouse,
                const MenuBar& bar, MainScreenParts& mainScreen, Commands& commands)
        : settings_(settings),
          screen_(screen),
          input_(input),
          mouse_(mouse),
          bar_(bar),
          mainScreen_(mainScreen),
          commands_(commands) {}

    // What the screens opened from it ask of the main loop (a new directory
    // is listed).
    Refresh showHelpScreen();
    Refresh showKeyList(KeyList which);

private:
    void drawHelpScreen();
    // The function keys of the help screen until one leaves it.
    Refresh runFunctionKeys();

    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    const MenuBar& bar_;
    MainScreenParts& mainScreen_;
    Commands& commands_;
};

}  // namespace qv
