// The list key handler: cursor keys, tags, pages, the small toggles of the
// status line, the mouse on the bar, the status line and the list; every other
// key goes back to the main loop as a command.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace qv {

class FileList;
class ListPage;
class ListScreen;
class FileInfo;
class DriveDirs;
class ListActions;
class SettingsRecord;
class TextScreen;
class Input;
class Mouse;

class ListKeys {
public:
    ListKeys(FileList& list, ListPage& page, ListScreen& listScreen, FileInfo& info,
             DriveDirs& driveDirs, ListActions& actions, SettingsRecord& settings,
             TextScreen& screen, Input& input, Mouse& mouse, Keyboard& keyboard);

    bool infoDisplay = true;
    bool skipCursorRedraw = false;
    bool printNowRequested = false;
    bool rereadRequested = false;

    // Runs passes until a key or click needs the main loop: an upper-case
    // letter, Enter (0Dh), Esc (1Bh), or 0 for none.
    std::uint8_t listKeyHandler();

    using Result = std::optional<std::uint8_t>;  // empty: stay in the handler
    Result dispatchKey(KeyCode k);

private:
    void startPass();
    Result handleMouse();
    Result menuBarClick(int col);
    void statusLineClick(int col);
    Result listClick(bool tagButton, int row, int col);
    bool moveCursorToCell(int row, int col);
    Result tagKey();
    Result dispatchFirstGroup(KeyCode k, bool& matched);
    Result dispatchCharacter(std::uint8_t ch, bool& matched);
    Result dispatchScanOnly(std::uint8_t scan);
    void afterAction(bool rebuild);
    void setPmode(std::uint8_t mode);
    void toggleCursorBlink();
    void toggleSetting(std::uint8_t (SettingsRecord::*get)() const,
                       void (SettingsRecord::*set)(std::uint8_t));

    FileList& list_;
    ListPage& page_;
    ListScreen& listScreen_;
    FileInfo& info_;
    DriveDirs& driveDirs_;
    ListActions& actions_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    Keyboard& keyboard_;
    bool tagFromMouse_ = false;
};

}  // namespace qv
