// The bare formatter as the benches run it: the settings they compare, and a
// keyboard asked as often as the terminal's asks to be.
#pragma once

#include "platform/host/terminal/terminal_backend.h"
#include "platform/keyboard.h"
#include "settings/settings_record.h"

namespace bench {

class NoKeys : public qv::Keyboard {
public:
    bool keyWaiting() override { return false; }
    unsigned keyCheckInterval() const override {
        return qv::term::TerminalBackend::kKeyCheckInterval;
    }
    qv::KeyCode takeKey() override { return 0; }
    std::uint16_t shiftFlags() override { return 0; }
    void setShiftFlags(std::uint16_t) override {}
};

// The defaults, or margins, line numbers, header and wrap: short lines, so
// that every long line wraps.
inline qv::SettingsRecord benchSettings(bool dressed) {
    qv::SettingsRecord settings;
    if (dressed) {
        settings.setLeftMargin(4);
        settings.setLineNumbers(1);
        settings.setHeaderOff(0);
        settings.setPmode(1);
        settings.setRightMargin(60);
    }
    return settings;
}

}  // namespace bench
