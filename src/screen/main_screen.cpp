/*
 * Puts the copy count at columns 0 to 16 of row 0. The digits go through a sink that takes no
 * colour, so currentAttr is swapped and then restored.
 */
#include "screen/main_screen.h"

#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

void showCopies(TextScreen& screen, const SettingsRecord& settings, std::uint8_t copies) {
    const std::uint8_t attr = settings.mark();
    screen.fillRect(0, 0, 0, 16, attr);
    screen.putStringAt(0, 1, "Copies:", attr);
    const std::uint8_t saved = screen.currentAttr;
    screen.currentAttr = attr;
    screen.moveTo(0, 9);
    ScreenSink sink(screen);
    formatDecimal(copies, 3, false, sink);
    screen.currentAttr = saved;
}

}  // namespace qv
