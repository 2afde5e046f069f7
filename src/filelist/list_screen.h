// The fixed parts of the main screen around the list page: the title row with
// the path, the free space, the menu bar with the margins, the "[~Page Dn~]" and
// root labels and the status line with its indicators.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"
#include "screen/main_screen.h"

namespace qv {

class ListModel;
class SettingsRecord;
class TextScreen;

inline constexpr const char* kProductTitle = " QUENVARIL V6.3 ";
inline constexpr const char* kPageDnLabel = "[~Page Dn~]";
inline constexpr const char* kRootLabel = ".  ROOT    ";

// Status line columns that clicks and indicators use.
inline constexpr int kStatusBlinkCol = 70, kStatusSoundCol = 72, kStatusAutoTagCol = 74,
                     kStatusLineNumbersCol = 76, kStatusFilterCol = 78;

// Free space and file sizes get eight positions; from 100,000,000 bytes on they
// are shown in whole kilo-, mega-, giga- or terabytes ("  1234 MB" style).
std::string sizeText8(std::uint64_t bytes);

class ListScreen : public MainScreenParts {
public:
    ListScreen(ListModel& model, SettingsRecord& settings, TextScreen& screen, DosFiles& files);

    void drawFrame();  // the frame over rows 0 to 2
    void drawTitleRow() override;
    void drawTitle();  // the product title alone
    void drawFreeSpace();
    void drawMenuBar() override;
    void drawMargins() override;
    void drawStatusLine() override;
    void drawBoxGraphicsText() override;
    void drawIndicators() override;
    void drawPageDnLabel();
    void drawRootLabel();  // over the first slot, which then reads as "."
    // Rows 2 to 4, the margins, the free space, the root label, the status line
    // and, when the list is longer than a page, the "[~Page Dn~]" label.
    void drawListHeader() override;
    // "C:\" and the current directory.
    std::string currentPathText();
    bool inRoot();

private:
    std::uint8_t indicatorAttr(bool on) const;

    ListModel& model_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    DosFiles& files_;
};

}  // namespace qv
