/*
 * Builds and wires every part of one run, then fills the command table that ties each command to
 * the part that carries it out. The parts hold references to one another, so a setting changed
 * through one is seen by the others that share the record. A command reaches its handler through
 * CommandTable::run, and the Refresh flags the handler answers tell MainLoop what to redraw, read
 * again or end. The lifecycle member is built last, over the finished parts, and its run() starts
 * the program.
 */
#include "app/app.h"

#include <utility>

namespace qv {

// Members are built in the order app.h declares them, whatever the order written here. A part has
// to be declared after those it needs: pullDownMenu after menuBar and commands, setup after
// printSettings. Since members refer to each other and the handlers capture this, an App has to
// stay at the address where it was built.
App::App(Platform& p)
    : platform(p),
      mouse(p.mouse, settings, p.wait),
      screen(p.video, settings, mouse),
      input(p, settings, screen, mouse),
      dateTime(p.clock, p.files),
      fileList(p.files, settings, screen, input, startup),
      listModel(fileList),
      listScreen(listModel, settings, screen, p.files),
      listPage(fileList, listModel, listScreen, settings, screen, p.files, dateTime, input),
      fileInfo(listPage, settings, conf, screen, p.files, p.text, dateTime),
      pullDownMenu(screen, input, mouse, settings, menuBar, commands),
      driveDirs(p.files, settings, screen, input, mouse, startup, listPage, menuBar, pullDownMenu),
      taggedSlots(listPage, listScreen),
      printerOutput(settings, printJob, p.files, screen, input),
      printRun(p, settings, printJob, screen, input, mouse, dateTime, printerOutput),
      printMenu(settings, screen, pullDownMenu, menuBar, printerOutput, listScreen),
      fileInspector(settings, printJob, p.files, screen, input, mouse),
      pagePreview(settings, printRun, screen, input, mouse),
      formatOptions(settings, screen, input, mouse, listScreen),
      viewer(p.files, p.wait, settings, screen, input, mouse, menuBar,
             [this] { return listPage.slotName(); }),
      copyMove(p.files, settings, screen, input, mouse, taggedSlots),
      deleteRename(p.files, settings, screen, input, taggedSlots),
      toggles(settings, screen, input, listScreen),
      preferencesBox(settings, screen, input),
      printSettings(printMenu, printerOutput),
      setup(settings, screen, input, mouse, menuBar, listScreen, startup, printSettings, commands),
      listKeys(fileList, listPage, listScreen, fileInfo, commands, settings, screen, input, mouse,
               p.keyboard),
      mainLoop(settings, screen, input, mouse, menuBar, fileList, listScreen, listPage, listKeys,
               fileInfo, driveDirs, pullDownMenu, printMenu, printRun, taggedSlots, commands),
      lifecycle(p, settings, conf, startup, screen, input, mouse, dateTime, printerOutput, fileList,
                driveDirs, mainLoop) {
    // fileInspector is declared after printRun and does not exist yet while printRun is
    // constructed, so it is handed over here as a pointer.
    printRun.setInspection(&fileInspector);
    bindCommands();
}

// A command without an entry here is no error at run time: CommandTable::run answers Refresh::none
// and nothing happens. Binding a command twice keeps the later handler.
void App::bindCommands() {
    // The inner lambda copies id, since the parameter is gone by the time the handler is called.
    // The menu it opens may hand over to a neighbour, so the answer is that of the last menu
    // shown.
    const auto menu = [this](MenuId id) { return [this, id] { return mainLoop.openMenus(id); }; };
    const std::pair<Command, CommandTable::Handler> table[] = {
        {Command::viewMenu, menu(MenuId::view)},
        {Command::printMenu, menu(MenuId::print)},
        {Command::fileMenu, menu(MenuId::file)},
        {Command::driveMenu, menu(MenuId::drive)},
        {Command::dirMenu, menu(MenuId::dir)},
        {Command::setMenu, menu(MenuId::set)},
        {Command::helpMenu, menu(MenuId::help)},
        {Command::quitMenu, menu(MenuId::quit)},
        {Command::enterEntry, [this] { return mainLoop.enterEntry(); }},
        {Command::redirect, [this] { return mainLoop.redirect(); }},
        {Command::printTagged, [this] { return mainLoop.print(false); }},
        {Command::printPageRange, [this] { return mainLoop.print(true); }},
        {Command::quit, [] { return Refresh::quit; }},
        {Command::preferencesBox, [this] { return preferencesBox.open(); }},
        {Command::askCopies,
         [this] {
             // A handler has to answer a Refresh, so none is given here: the main loop redraws
             // nothing on its account.
             printRun.askCopies(taggedSlots);
             return Refresh::none;
         }},
        {Command::toggleMouseButtons, [this] { return toggles.toggleMouseButtons(); }},
        {Command::toggleLineNumbers, [this] { return toggles.toggleLineNumbers(); }},
        {Command::toggleBoxGraphics, [this] { return toggles.toggleBoxGraphics(); }},
        {Command::viewFile, [this] { return viewer.runViewer(); }},
        {Command::inspectFile, [this] { return fileInspector.inspectUnderCursor(taggedSlots); }},
        {Command::altKeyList, [this] { return setup.help.showKeyList(KeyList::alt); }},
        {Command::ctrlKeyList, [this] { return setup.help.showKeyList(KeyList::ctrl); }},
        {Command::mouseKeyList, [this] { return setup.help.showKeyList(KeyList::mouse); }},
        {Command::mouseScrollSpeed, [this] { return setup.mouseScreens.askMouseScrollSpeed(); }},
        {Command::infoScreen, [this] { return setup.info.show(); }},
        {Command::printerPresets,
         [this] {
             setup.presets.run();
             return Refresh::none;
         }},
        {Command::formatOptions, [this] { return formatOptions.runFormatOptions(false); }},
        {Command::formatOptionsFromHelp, [this] { return formatOptions.runFormatOptions(true); }},
        {Command::preview, [this] { return pagePreview.runPreview(taggedSlots); }},
        {Command::colorScreen, [this] { return setup.colors.run(); }},
        {Command::deleteUnderCursor, [this] { return deleteRename.deleteUnderCursor(); }},
        {Command::renameUnderCursor, [this] { return deleteRename.renameUnderCursor(); }},
        {Command::copyTagged, [this] { return copyMove.copyOrMoveTagged(MoveMode::copy); }},
        {Command::moveTagged, [this] { return copyMove.copyOrMoveTagged(MoveMode::move); }},
        {Command::deleteTagged, [this] { return deleteRename.deleteTagged(); }},
        {Command::defaultSettings, [this] { return setup.defaults.run(); }},
        {Command::helpScreen, [this] { return setup.help.showHelpScreen(); }},
        {Command::makeDirectory,
         [this] { return driveDirs.makeDirectory() ? Refresh::reread : Refresh::none; }},
    };
    // bind takes the handler by value, so the command table gets a copy of its own and this local
    // array can go.
    for (const auto& [command, handler] : table) {
        commands.bind(command, handler);
    }
}

}  // namespace qv
