// Where the command line asks the program to start: a directory, or a file's
// folder with the cursor on the file. Checked before the terminal is taken
// over, so that a wrong path is refused with one line and nothing drawn.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/host/posix/posix_config.h"

namespace qv::host {

struct StartPlace {
    std::string directory;  // absolute host path
    std::string fileName;   // host name of the file to put the cursor on, or empty
};

// nullopt, with what is wrong, for a path that does not exist or that no
// drive of config reaches.
std::optional<StartPlace> findStartPlace(std::string_view argument, const PosixConfig& config,
                                         std::string& error);

}  // namespace qv::host
