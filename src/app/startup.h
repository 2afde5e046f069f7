// Start-up and shutdown: what is captured at start and given back at exit,
// the settings file, the title screen and the sign-off.
#pragma once

namespace qv {

struct Platform;
struct StartupState;
class SettingsRecord;
class ProgramConf;
class TextScreen;
class Input;
class Mouse;
class DateTime;
class PrinterOutput;
class FileList;
class DriveDirs;
class MainLoop;

class Startup {
public:
    Startup(Platform& platform, SettingsRecord& settings, ProgramConf& conf, StartupState& state,
            TextScreen& screen, Input& input, Mouse& mouse, DateTime& dateTime,
            PrinterOutput& output, FileList& fileList, DriveDirs& driveDirs, MainLoop& mainLoop)
        : platform_(platform),
          settings_(settings),
          conf_(conf),
          state_(state),
          screen_(screen),
          input_(input),
          mouse_(mouse),
          dateTime_(dateTime),
          output_(output),
          fileList_(fileList),
          driveDirs_(driveDirs),
          mainLoop_(mainLoop) {}

    // Runs the start-up steps, the main loop until Quit is answered Yes, and
    // the exit sequence. Returns the exit code (always 0).
    int run();
    void shutDown();
    void showTitleScreen();
    void showEnvironmentErrorBox();

private:
    void captureStartupDirectory();
    // Selects the start-up drive and its directory again (error beep on failure).
    bool returnToStartup();
    void drawBanner();

    Platform& platform_;
    SettingsRecord& settings_;
    ProgramConf& conf_;
    StartupState& state_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    DateTime& dateTime_;
    PrinterOutput& output_;
    FileList& fileList_;
    DriveDirs& driveDirs_;
    MainLoop& mainLoop_;
};

}  // namespace qv
