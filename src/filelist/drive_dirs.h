// Changing drive and directory: the X Drive menu, the Dir menu with the path
// prompt, making a directory (F5), and the way back to the start-up directory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"
#include "screen/command.h"

namespace qv {

class ListPage;
class SettingsRecord;
class TextScreen;
class Input;
class Mouse;
class PullDownMenu;
struct StartupState;
struct MenuBar;

inline constexpr int kMaxDriveRows = 17;
inline constexpr std::uint8_t kPathCapacity = 65;
inline constexpr std::uint8_t kDirNameCapacity = 20;

class DriveDirs {
public:
    DriveDirs(DosFiles& files, SettingsRecord& settings, TextScreen& screen, Input& input,
              Mouse& mouse, StartupState& startup, ListPage& page, MenuBar& bar,
              PullDownMenu& menu);

    bool changeFailed = false;

    // Both read the directory again after a change; a handover to a neighbour
    // is left in the bar's chain value.
    Refresh driveMenu();
    Refresh dirMenu();
    // The Dir menu's change item for the name read when the menu opened.
    void enterDirectoryUnderCursor(const std::string& name);
    // F5; true when a directory was made (the list is then read again).
    bool makeDirectory();
    bool returnToStartupDirectory();

    // The path the path prompt's text stands for: root-relative, no trailing "\".
    static std::string rootedPath(const std::string& typed);
    // Where ".." leads from the current directory (no leading "\").
    static std::string parentPath(const std::string& current);

private:
    class DriveMenu;

    int driveCount() const;
    bool changeTo(const std::string& path);
    void askForPath();
    void selectDrive(int drive);

    DosFiles& files_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    StartupState& startup_;
    ListPage& page_;
    MenuBar& bar_;
    PullDownMenu& menu_;
};

}  // namespace qv
