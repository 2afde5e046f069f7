// The format options screen: both margin pairs, the page length and skip, and
// the four text options (smart mode, line feed strip, trimming leading spaces,
// deleting the left margin), with a reset to the built-in values.
#pragma once

#include <cstdint>

#include "printing/page_dialogs.h"
#include "screen/command.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
class Mouse;
class MainScreenParts;

class FormatOptions {
public:
    FormatOptions(SettingsRecord& settings, TextScreen& screen, Input& input, Mouse& mouse,
                  MainScreenParts& mainScreen)
        : settings_(settings),
          screen_(screen),
          input_(input),
          mouse_(mouse),
          mainScreen_(mainScreen),
          dialogs_(settings, screen, input) {}

    // fromHelp: the help screens write the list's margins again themselves.
    Refresh runFormatOptions(bool fromHelp);

private:
    void drawWindow();
    void drawValues();
    void putField(int row, int col, unsigned value, int width);
    // The key of the row or of the reset mark under a click; 0 for none.
    static std::uint8_t keyAtClick(int row, int col);
    void perform(std::uint8_t key);
    void toggleSwitch(std::uint8_t key);
    void resetToBuiltIn();

    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    MainScreenParts& mainScreen_;
    PageDialogs dialogs_;
};

}  // namespace qv
