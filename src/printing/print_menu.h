// The Print menu of the bar: redirect and print, the header and Pmode, the
// preview, a form feed, the box graphics, the margins, and the switch row with
// pica, NLQ, compressed and special print.
#pragma once

#include <string>

#include "screen/command.h"
#include "screen/pull_down_menu.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class PrinterOutput;
class MainScreenParts;

extern const MenuSpec kPrintMenu;

class PrintMenu {
public:
    PrintMenu(SettingsRecord& settings, TextScreen& screen, PullDownMenu& menu, MenuBar& bar,
              PrinterOutput& output, MainScreenParts& mainScreen);

    Refresh run();

    // The switches; the default settings screen flips them too.
    void togglePica();
    void toggleNlq();
    void toggleCompress();
    void toggleSpecial();
    void toggleHeader();

private:
    // The header, Pmode and form feed items.
    void doOwnItem(int item, KeyCode k);
    bool switchKey(KeyCode k);
    bool click(int row, int col);
    void repaint(int selected);
    void toggleSwitch(std::uint8_t key);
    void drawSwitches();
    void drawValues();
    void paintPmodeCells(int selected);
    std::string targetName() const;

    SettingsRecord& settings_;
    TextScreen& screen_;
    PullDownMenu& menu_;
    MenuBar& bar_;
    PrinterOutput& output_;
    MainScreenParts& mainScreen_;
    bool named_ = false;
};

}  // namespace qv
