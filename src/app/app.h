// The composition root: every piece of state of one run, built once and wired,
// and the command table that binds every command to its owner. A test builds a
// fresh App on the simulated backend.
#pragma once

#include "app/command_table.h"
#include "app/main_loop.h"
#include "app/print_settings_link.h"
#include "app/startup.h"
#include "filelist/drive_dirs.h"
#include "filelist/file_info.h"
#include "filelist/file_list.h"
#include "filelist/list_keys.h"
#include "filelist/list_model.h"
#include "filelist/list_page.h"
#include "filelist/list_screen.h"
#include "filelist/list_tagged_slots.h"
#include "fileops/copy_move.h"
#include "fileops/delete_rename.h"
#include "platform/platform.h"
#include "printing/file_sample.h"
#include "printing/format_options.h"
#include "printing/page_preview.h"
#include "printing/print_job.h"
#include "printing/print_menu.h"
#include "printing/print_run.h"
#include "printing/printer_output.h"
#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/mouse.h"
#include "screen/number_text.h"
#include "screen/pull_down_menu.h"
#include "screen/text_screen.h"
#include "settings/program_conf.h"
#include "settings/settings_record.h"
#include "settings/startup_state.h"
#include "setup/preferences_box.h"
#include "setup/setting_toggles.h"
#include "setup/setup_screens.h"
#include "viewer/text_viewer.h"

namespace qv {

class App {
public:
    explicit App(Platform& platform);

    Platform& platform;
    SettingsRecord settings;
    ProgramConf conf;
    Mouse mouse;
    TextScreen screen;
    Input input;
    DateTime dateTime;
    StartupState startup;
    CommandTable commands;

    // The file list and the menus' shared state.
    FileList fileList;
    ListModel listModel;
    ListScreen listScreen;
    ListPage listPage;
    FileInfo fileInfo;
    MenuBar menuBar;
    PullDownMenu pullDownMenu;
    DriveDirs driveDirs;
    ListTaggedSlots taggedSlots;

    // Printing.
    PrintJob printJob;
    PrinterOutput printerOutput;
    PrintRun printRun;
    PrintMenu printMenu;
    FileInspector fileInspector;
    PagePreview pagePreview;
    FormatOptions formatOptions;

    // The viewer.
    TextViewer viewer;

    // File operations.
    CopyMove copyMove;
    DeleteRename deleteRename;

    // Setup.
    SettingToggles toggles;
    PreferencesBox preferencesBox;
    PrintSettingsLink printSettings;
    SetupScreens setup;

    // The main loop and the list's keys; start-up and shutdown.
    ListKeys listKeys;
    MainLoop mainLoop;
    Startup lifecycle;

private:
    void bindCommands();
};

}  // namespace qv
