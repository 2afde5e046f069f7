// The composition root: every piece of state of one run, built once and wired.
// A test builds a fresh App on the simulated backend.
#pragma once

#include "platform/platform.h"
#include "screen/input.h"
#include "screen/mouse.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "startup/settings_record.h"
#include "startup/startup_state.h"

namespace qv {

class App {
public:
    explicit App(Platform& platform);

    Platform& platform;
    SettingsRecord settings;
    Mouse mouse;
    TextScreen screen;
    Input input;
    DateTime dateTime;
    StartupState startup;
};

}  // namespace qv
