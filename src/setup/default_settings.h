// The default settings screen (Set menu): most preferences on one panel, each
// changed with one key or a click on its hot letter; the larger ones open
// their own screens.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"
#include "screen/command.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
class Mouse;
class MainScreenParts;
class PrintSettings;
class BoxCharEditor;
class PrinterCodesScreen;
class MouseScreens;
struct MenuBar;

// The screens the panel opens.
struct SettingsScreens {
    BoxCharEditor& boxChars;
    PrinterCodesScreen& printerCodes;
    MouseScreens& mouse;
};

class DefaultSettingsScreen {
public:
    DefaultSettingsScreen(SettingsRecord& settings, TextScreen& screen, Input& input, Mouse& mouse,
                          const MenuBar& bar, MainScreenParts& mainScreen, PrintSettings& print,
                          SettingsScreens screens, Commands& commands);

    // reread when the colour screen was opened: the Set menu closes and the
    // main screen is built again in the new colours.
    Refresh run();

    enum class Action : std::uint8_t {
        boxGraphics,
        pmode,
        editBoxChars,
        header,
        colors,
        mousePointer,
        target,
        printerSetup,
        snow,
        newCopyDate,
        singleSheet,
        redirectCodes,
        margins,
        deviceName,
        leave,
    };

private:
    void drawPanel();
    void drawValues();
    void drawSample();
    void confirmNewCopyDate();
    // The next action from a key or a left click.
    Action waitForAction();
    std::optional<Action> actionForKey(KeyCode k) const;
    std::optional<Action> actionForClick(int row, int col) const;
    Refresh perform(Action action);

    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    const MenuBar& bar_;
    MainScreenParts& mainScreen_;
    PrintSettings& print_;
    SettingsScreens screens_;
    Commands& commands_;
    int pointerX_, pointerY_;  // where the pointer was when the panel was last left
};

}  // namespace qv
