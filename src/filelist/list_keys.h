// The list key handler: cursor keys, tags, pages, the small toggles of the
// status line, the mouse on the bar, the status line and the list. Everything
// else is a command, run through the command table.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"
#include "screen/command.h"

namespace qv {

class FileList;
class ListPage;
class ListScreen;
class FileInfo;
class SettingsRecord;
class TextScreen;
class Input;
class Mouse;

// What a key does in the list itself; the actions with "command" in their
// name hand the binding's command to its owner.
enum class ListAction : std::uint8_t {
    command,
    commandThenHeader,  // the header is drawn again (the margins)
    beepThenCommand,    // a warning first (a delete)
    nextPage,
    cursorRight,
    cursorLeft,
    cursorUp,
    cursorDown,
    cursorHome,
    cursorEnd,
    pmode,
    nextPmode,
    toggleHeader,
    copies,  // the slot is tagged afresh, and a tagged slot's count asked for by the command
    cycleSort,
    toggleFilter,
    reread,
    tag,
    allTags,
    toggleAutoTag,
    toggleSound,
    toggleInfo,
    toggleFullName,
    toggleBlink,
};

class ListKeys {
public:
    ListKeys(FileList& list, ListPage& page, ListScreen& listScreen, FileInfo& info,
             Commands& commands, SettingsRecord& settings, TextScreen& screen, Input& input,
             Mouse& mouse, Keyboard& keyboard);

    bool infoDisplay = true;

    // Runs passes until a key or click goes back to the main loop; answers what
    // the main loop must do then.
    Refresh run();

    using Result = std::optional<Refresh>;  // empty: stay in the handler
    Result dispatchKey(KeyCode k);

private:
    void startPass();
    Result handleMouse();
    Result menuBarClick(int col);
    void statusLineClick(int col);
    Result listClick(bool tagButton, int row, int col);
    bool moveCursorToCell(int row, int col);
    void wheelMove(int notches);
    Result perform(ListAction action, Command command, std::uint8_t ch);
    // Runs a command for its owner; what it asks of the main loop is kept
    // until the handler goes back there.
    void runCommand(Command command);
    // Back to the main loop with a command for it. A re-read asked for earlier
    // wins: the main loop reads the directory before it acts on a command.
    Result handBack(Command command);
    Result back();
    Result tagKey();
    void setPmode(std::uint8_t mode);
    void toggleCursorBlink();
    void toggleSetting(std::uint8_t (SettingsRecord::*get)() const,
                       void (SettingsRecord::*set)(std::uint8_t));

    FileList& list_;
    ListPage& page_;
    ListScreen& listScreen_;
    FileInfo& info_;
    Commands& commands_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    Keyboard& keyboard_;
    Refresh pending_ = Refresh::none;
    bool skipCursorRedraw_ = false;
    bool tagFromMouse_ = false;
};

}  // namespace qv
