/*
 * Builds every service as one bundle and hands it out as a Platform, in which one terminal object
 * fills several roles. start() and stop() reach that terminal alone.
 */
#include "platform/host/host_platform.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/host/posix/iconv_text.h"
#include "platform/host/posix/posix_config.h"
#include "platform/host/posix/posix_dos_files.h"
#include "platform/host/terminal/host_clock.h"
#include "platform/host/terminal/host_system_info.h"
#include "platform/host/terminal/terminal_backend.h"

namespace qv {

struct HostPlatform::Parts {
    term::TerminalBackend terminal;
    // Members are built from top to bottom, so the terminal must stand above the clock and the
    // platform that take it.
    term::HostClock clock{terminal};
    term::HostSystemInfo system;
    PosixDosFiles files{PosixConfig::fromEnvironment()};
    IconvText text;
    Platform platform{terminal, terminal, terminal, terminal, clock, terminal, files, system, text};
};

HostPlatform::HostPlatform() : parts_(std::make_unique<Parts>()) {}

// Parts must be complete here for unique_ptr to delete it.
HostPlatform::~HostPlatform() = default;

bool HostPlatform::start(std::string& message) {
    term::TerminalStreams streams;
    streams.inFd = STDIN_FILENO;
    streams.outFd = STDOUT_FILENO;
    const char* noColor = std::getenv("NO_COLOR");
    // NO_COLOR set to an empty string counts as unset.
    streams.noColor = noColor != nullptr && *noColor != '\0';
    return parts_->terminal.start(streams, message);
}

void HostPlatform::stop() {
    parts_->terminal.stop();
}

Platform& HostPlatform::platform() {
    return parts_->platform;
}

}  // namespace qv
