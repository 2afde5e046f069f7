// The parts of the main screen that screens over it draw again when a setting
// they change shows there. The file list's screen implements it.
#pragma once

#include <cstdint>

namespace qv {

class TextScreen;
class SettingsRecord;

class MainScreenParts {
public:
    virtual ~MainScreenParts() = default;
    virtual void drawTitleRow() = 0;
    virtual void drawMenuBar() = 0;
    virtual void drawMargins() = 0;
    virtual void drawStatusLine() = 0;
    virtual void drawIndicators() = 0;
    virtual void drawBoxGraphicsText() = 0;
    virtual void drawListHeader() = 0;
};

// "Copies:" and the count over the product title, in MARK.
void showCopies(TextScreen& screen, const SettingsRecord& settings, std::uint8_t copies);

}  // namespace qv
