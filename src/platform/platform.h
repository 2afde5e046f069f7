// The services the program runs on, one header each, and the bundle of one
// backend's services that the composition root is handed. Everything outside
// src/platform/ is written against these interfaces only.
#pragma once

#include "platform/clock.h"
#include "platform/dos_files.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse_device.h"
#include "platform/speaker.h"
#include "platform/system_info.h"
#include "platform/video.h"

#include "platform/text_converter.h"

namespace qv {

// All services of one backend, handed to the composition root.
struct Platform {
    Video& video;
    Keyboard& keyboard;
    MouseDevice& mouse;
    Speaker& speaker;
    Clock& clock;
    InputWait& wait;
    DosFiles& files;
    SystemInfo& system;
    TextConverter& text;
};

}  // namespace qv
