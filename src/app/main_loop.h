// The main loop: builds the main screen, runs the list key handler, opens the
// menus of the bar and follows their handovers, and does what the commands ask
// of the main screen afterwards.
#pragma once

#include <string_view>

#include "screen/command.h"
#include "screen/menu_bar.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
class Mouse;
class FileList;
class ListScreen;
class ListPage;
class ListKeys;
class FileInfo;
class TaggedSlots;
class PrintRun;
class PrintMenu;
class DriveDirs;
class PullDownMenu;

class MainLoop {
public:
    MainLoop(SettingsRecord& settings, TextScreen& screen, Input& input, Mouse& mouse,
             MenuBar& menuBar, FileList& fileList, ListScreen& listScreen, ListPage& listPage,
             ListKeys& listKeys, FileInfo& fileInfo, DriveDirs& driveDirs, PullDownMenu& menu,
             PrintMenu& printMenu, PrintRun& printRun, TaggedSlots& listFiles, Commands& commands);

    // Returns when the Quit menu is answered Yes. The cursor starts on the
    // entry of the host name startFile, when one is given and listed.
    void run(std::string_view startFile = {});

    // One rebuild of the whole main screen (read, first page, header).
    void rebuild();

    // The main loop's own commands.
    Refresh openMenus(MenuId first);
    Refresh enterEntry();
    Refresh redirect();
    Refresh print(bool withPageRange);

private:
    void idle();
    // Answers true when the program is to end.
    bool apply(Refresh refresh);
    Refresh runMenu(MenuId id);
    void notValidTextFileBox();
    void diskFullBox();

    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    MenuBar& menuBar_;
    FileList& fileList_;
    ListScreen& listScreen_;
    ListPage& listPage_;
    ListKeys& listKeys_;
    FileInfo& fileInfo_;
    DriveDirs& driveDirs_;
    PullDownMenu& menu_;
    PrintMenu& printMenu_;
    PrintRun& printRun_;
    TaggedSlots& listFiles_;
    Commands& commands_;
    bool rereadDue_ = false;
    // The rebuild after a delete from the list keeps the mouse where it is.
    bool keepMouse_ = false;
    MenuId lastMenu_ = MenuId::view;
    bool anyMenuYet_ = false;
    int mouseX_ = 0, mouseY_ = 0;
};

}  // namespace qv
