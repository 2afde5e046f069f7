#include "app/app.h"

namespace qv {

App::App(Platform& p)
    : platform(p),
      mouse(p.mouse, settings, p.wait),
      screen(p.video, settings, mouse),
      input(p, settings, screen, mouse),
      dateTime(p.clock, p.files),
      fileList(p.files, settings, screen, input, startup),
      listScreen(fileList, settings, screen, p.files),
      listPage(fileList, listScreen, settings, screen, p.files, dateTime, input),
      fileInfo(listPage, settings, screen, p.files, dateTime),
      pullDownMenu(screen, input, mouse, settings, menuBar),
      driveDirs(p.files, settings, screen, input, mouse, startup, listPage, menuBar, pullDownMenu),
      listPrintSource(listPage, listScreen),
      printerOutput(settings, printJob, p.files, screen, input, printRun),
      printRun(p, settings, printJob, screen, input, mouse, dateTime, listPrintSource,
               printerOutput),
      hotKeyActions(*this, printRun, listScreen),
      listKeys(fileList, listPage, listScreen, fileInfo, driveDirs, hotKeyActions, settings, screen,
               input, mouse, p.keyboard),
      menus(*this, pullDownMenu, menuBar, listScreen, hotKeyActions, hotKeyActions.later,
            printerOutput),
      mainLoop(*this, menus, hotKeyActions.later, printRun, printerOutput) {}

}  // namespace qv
