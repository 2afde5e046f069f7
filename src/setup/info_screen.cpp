/*
 * Shows a framed box with the mouse state, system version, display details and settings directory,
 * and stays until a key or click. show opens the window, puts down the fixed labels and lets
 * drawValues fill the gaps between them, so label texts and value columns must be changed
 * together. The values come from the start-up state, the mouse and the screen; no setting is
 * changed.
 */
#include "setup/info_screen.h"

#include <algorithm>
#include <string_view>

#include "screen/input.h"
#include "screen/mouse.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"
#include "settings/startup_state.h"
#include "setup/setup_screen.h"

namespace qv {

namespace {

constexpr PlacedText kLabels[] = {
    {8, 9, "I N F O"},
    {10, 9, "MOUSE:         DOS VERSION:             VIDEO CARD:"},
    {12, 9, "SET MIRVDATA=     ( \x19 set up as below: \x19)"},
};
constexpr int kValueRow = 10, kMouseCol = 17, kMajorCol = 36, kPointCol = 38, kMinorCol = 39;
constexpr int kVideoCol = 61, kDisplayRow = 11;
constexpr int kPathRow = 13, kPathCol = 9, kLastCol = 72;
constexpr std::size_t kFileNameLength = 9;  // mirv6.dat or mirv6.mon
// Caps both version parts so that they fit their two cells; a major number in columns 36 and 37
// ends right before the point at 38.
constexpr unsigned kTwoDigits = 99;
constexpr int kMebi = 1 << 20;

}  // namespace

// Zero and negative counts mean no colour. From 1048576 up the count is given in whole units of
// that size, the remainder dropped: 16777216 gives "16M Col", while 65536 stays "65536 Col".
std::string videoCardText(int colors) {
    if (colors <= 0) {
        return "Mono";
    }
    if (colors >= kMebi) {
        return std::to_string(colors / kMebi) + "M Col";
    }
    return std::to_string(colors) + " Col";
}

void InfoScreen::drawValues() {
    const std::uint8_t hl = settings_.highlite();
    screen_.putStringAt(kValueRow, kMouseCol, mouse_.present ? "yes" : "no", hl);
    ScreenSink sink(screen_);
    // formatDecimal is given no colour, so the attribute and cursor are set on the screen before
    // the sink writes.
    screen_.currentAttr = hl;
    screen_.moveTo(kValueRow, kMajorCol);
    formatDecimal(static_cast<std::uint16_t>(std::min<unsigned>(startup_.dosMajor, kTwoDigits)), 2,
                  false, sink);
    screen_.putStringAt(kValueRow, kPointCol, ".", hl);
    screen_.moveTo(kValueRow, kMinorCol);
    formatDecimal(static_cast<std::uint16_t>(std::min<unsigned>(startup_.dosMinor, kTwoDigits)), 2,
                  true, sink);
    screen_.putStringAt(kValueRow, kVideoCol, videoCardText(startup_.videoColors), hl);
    screen_.putStringAt(kDisplayRow, kVideoCol, screen_.colorDisplay() ? "Color" : "Mono", hl);
    // The path without its file name: what MIRVDATA is to be set to.
    const std::string_view path = startup_.settingsPath;
    const std::string_view directory =
        path.substr(0, path.size() - std::min(path.size(), kFileNameLength));
    putPlainText(screen_, kPathRow, kPathCol, directory, hl, kLastCol);
}

Refresh InfoScreen::show() {
    const SavedCursor cursor = SavedCursor::of(screen_);
    const std::uint8_t hl = settings_.highlite();
    screen_.openFramedWindow(7, 7, 18, 73, hl, hl);
    putTexts(screen_, kLabels, hl);
    drawValues();
    input_.waitKeyOrClick();
    mouse_.waitButtonsUp();  // the click that closes acts on nothing below
    screen_.closeWindow();
    cursor.restore(screen_);
    screen_.hideCursor();
    return Refresh::none;
}

}  // namespace qv
