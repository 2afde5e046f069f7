// What a key, a click or a menu item asks for, and what the main screen needs
// afterwards. Keys, clicks and menu items name a Command through their tables;
// the composition root binds every Command to the screen or operation that owns
// it, so a feature runs another's screen without knowing its classes.
#pragma once

#include <cstdint>

namespace qv {

enum class Command : std::uint8_t {
    none,
    // The menus of the bar.
    viewMenu,
    printMenu,
    fileMenu,
    driveMenu,
    dirMenu,
    setMenu,
    helpMenu,
    quitMenu,
    // The main loop's own work.
    enterEntry,      // Enter, or a second click on the cursor slot
    redirect,        // R, the Print menu's Redirect
    printTagged,     // the Print menu's Print
    printPageRange,  // Ctrl-P
    quit,            // the Quit menu's Yes
    // Screens and operations of the features.
    inspectFile,
    preferencesBox,
    askCopies,
    altKeyList,
    ctrlKeyList,
    mouseKeyList,
    toggleMouseButtons,
    toggleLineNumbers,
    mouseScrollSpeed,
    infoScreen,
    printerPresets,
    formatOptions,
    formatOptionsFromHelp,  // the same screen; the help screens redraw the margins
    preview,
    toggleBoxGraphics,
    colorScreen,
    deleteUnderCursor,
    renameUnderCursor,
    makeDirectory,  // F5 on the help screen (the list's F5 makes it itself)
    viewFile,
    copyTagged,
    moveTagged,
    deleteTagged,
    defaultSettings,
    helpScreen,
};
inline constexpr int kCommandCount = static_cast<int>(Command::helpScreen) + 1;

// What the main loop does once a command is done; the values combine.
enum class Refresh : std::uint8_t {
    none = 0,
    reread = 0x01,         // read the directory again and build the main screen anew
    keepMouse = 0x02,      // with reread: the pointer stays (a delete from the list)
    diskFull = 0x04,       // the " DISK FULL! Save not complete." notice
    titleRow = 0x08,       // the title row is drawn again
    quietNextRead = 0x10,  // the next directory read shows no sort-state window
    quit = 0x20,           // the Quit menu was answered Yes
    closeMenu = 0x40,      // the menu whose item ran the command closes as well
};

constexpr Refresh operator|(Refresh a, Refresh b) {
    return static_cast<Refresh>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Refresh& operator|=(Refresh& a, Refresh b) {
    return a = a | b;
}
constexpr bool has(Refresh set, Refresh flag) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) != 0;
}

class Commands {
public:
    virtual ~Commands() = default;
    virtual Refresh run(Command command) = 0;
};

}  // namespace qv
