// What start-up captures and shutdown gives back.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

struct StartupState {
    int startupDrive = 2;          // 0 = A
    std::string startupDirectory;  // no drive, no leading backslash
    std::uint16_t savedShiftFlags = 0;
    std::string settingsPath;
    // The user's config folder the settings go to, made at exit when missing;
    // empty with MIRVDATA.
    std::string settingsFolder;
    // The host name of the file the list's cursor starts on (the command line's FILE).
    std::string startFile;
    bool settingsSaveFailed = false;
    std::uint8_t dosMajor = 0;
    std::uint8_t dosMinor = 0;
    int videoColors = 0;  // the display's colours, 0 for none
    int driveCount = 5;   // logical drives, from the last drive selection
};

}  // namespace qv
