// Start-up and shutdown: what is captured at start and given back at exit,
// the settings file, the title screen, the sign-off and the preferences box.
#pragma once

#include <string>
#include <string_view>

namespace qv {

class App;

class Startup {
public:
    explicit Startup(App& app) : app_(app) {}

    // Runs the start-up steps, the main loop until Quit is answered Yes, and
    // the exit sequence. Returns the exit code (always 0).
    int startUp();
    void shutDown();
    void showTitleScreen();
    void showEnvironmentErrorBox();
    void openPreferencesBox();

private:
    void captureStartupDirectory();
    // Selects the start-up drive and its directory again (error beep on failure).
    bool returnToStartup();
    void drawBanner();
    App& app_;
};

}  // namespace qv
