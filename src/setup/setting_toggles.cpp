/*
 * Flips a setting and shows the result on the spot, which is why each toggle returns
 * Refresh::none. The new value is stored before anything is drawn, and the messages are chosen by
 * reading it back, so that what is shown and what is stored agree.
 */
#include "setup/setting_toggles.h"

#include "screen/main_screen.h"
#include "screen/message_box.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"
#include "setup/setup_screen.h"

namespace qv {

Refresh SettingToggles::toggleMouseButtons() {
    settings_.setSwapButtons(flipped(settings_.swapButtons()));
    const std::uint8_t n = settings_.normal();
    flashMessage(screen_, input_,
                 {.top = 10,
                  .left = 25,
                  .bottom = 14,
                  .right = 55,
                  .row = 12,
                  .col = 27,
                  .text = settings_.swapButtons() != 0 ? " MOUSE BUTTONS REVERSE"
                                                       : "MOUSE BUTTONS SET NORMAL",
                  .fill = n,
                  .frame = n});
    return Refresh::none;
}

Refresh SettingToggles::toggleLineNumbers() {
    settings_.setLineNumbers(flipped(settings_.lineNumbers()));
    // Redrawn before the message, so the indicators already agree with it while it is up.
    mainScreen_.drawIndicators();
    const bool on = settings_.lineNumbers() != 0;
    // One colour serves as both fill and frame, so the box has no visible edge of its own.
    const std::uint8_t a = on ? settings_.cursor() : settings_.highlite();
    flashMessage(screen_, input_,
                 {.top = 20,
                  .left = 40,
                  .bottom = 22,
                  .right = 64,
                  .row = 21,
                  .col = 43,
                  .text = on ? "Line numbering on:" : "Line numbering off:",
                  .fill = a,
                  .frame = a,
                  .beep = BeepKind::done});
    return Refresh::none;
}

Refresh SettingToggles::toggleBoxGraphics() {
    settings_.setBoxTranslation(flipped(settings_.boxTranslation()));
    // The redraw may leave the cursor elsewhere, and the caller gets no refresh that would put it
    // back.
    const int savedRow = screen_.cursorRow, savedCol = screen_.cursorCol;
    mainScreen_.drawBoxGraphicsText();
    screen_.moveTo(savedRow, savedCol);
    return Refresh::none;
}

}  // namespace qv
