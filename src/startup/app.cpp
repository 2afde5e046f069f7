/*
 * Builds one run's state in declaration order, as mouse, screen and input take earlier members.
 */
#include "startup/app.h"

namespace qv {

App::App(Platform& p)
    : platform(p),
      mouse(p.mouse, settings, p.wait),
      screen(p.video, settings, mouse),
      input(p, settings, screen, mouse),
      dateTime(p.clock, p.files) {}

}  // namespace qv
