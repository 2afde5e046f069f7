// Every setup screen, built once with what they share: the composition root
// holds one of these and binds their commands.
#pragma once

#include "setup/box_char_editor.h"
#include "setup/color_screen.h"
#include "setup/default_settings.h"
#include "setup/help_screens.h"
#include "setup/info_screen.h"
#include "setup/mouse_screens.h"
#include "setup/printer_codes_screen.h"
#include "setup/printer_presets.h"

namespace qv {

// Hands the same settings, screen and input to all eight screens, so a setting changed in one lies
// in the record that the others were given. Nothing runs here beyond the constructors, and
// PrinterCodesScreen and PrinterPresetList keep plain references, so the arguments must outlive
// this object.
struct SetupScreens {
    SetupScreens(SettingsRecord& settings, TextScreen& screen, Input& input, Mouse& mouse,
                 const MenuBar& bar, MainScreenParts& mainScreen, const StartupState& startup,
                 PrintSettings& print, Commands& commands)
        : colors(settings, screen, input, mouse),
          boxChars(settings, screen, input),
          printerCodes(settings, screen, input, mouse),
          presets(settings, screen, input),
          mouseScreens(settings, screen, input, mouse),
          info(settings, screen, input, mouse, startup),
          help(settings, screen, input, mouse, bar, mainScreen, commands),
          defaults(settings, screen, input, mouse, bar, mainScreen, print,
                   {boxChars, printerCodes, mouseScreens}, commands) {}

    ColorScreen colors;
    BoxCharEditor boxChars;
    PrinterCodesScreen printerCodes;
    PrinterPresetList presets;
    MouseScreens mouseScreens;
    InfoScreen info;
    HelpScreens help;
    // Stays below boxChars, printerCodes and mouseScreens: members are built in the order they are
    // declared, whatever the initializer list says, and this one is given those three.
    DefaultSettingsScreen defaults;
};

}  // namespace qv
