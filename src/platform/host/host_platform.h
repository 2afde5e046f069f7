// The host's assembly of every service: the terminal (video, keyboard, mouse,
// speaker, input wait), the clock, the system facts and the POSIX file view.
//
// Building a HostPlatform touches no terminal, so --help runs anywhere; start()
// takes the terminal over and must succeed before the program draws or reads
// keys (colorDisplay() is only meaningful after it). stop() gives the terminal
// back with the program's last frame on its normal screen; the destructor gives
// it back as it was.
#pragma once

#include <memory>
#include <string>

#include "platform/host/posix/posix_config.h"
#include "platform/platform.h"

namespace qv {

class HostPlatform {
public:
    // The file view as config says (PosixConfig::fromEnvironment() as a rule).
    explicit HostPlatform(PosixConfig config);
    ~HostPlatform();
    HostPlatform(const HostPlatform&) = delete;
    HostPlatform& operator=(const HostPlatform&) = delete;

    // Takes over standard input and output as the terminal; answers false with a
    // message (e.g. when they are not a terminal, or $TERM is unknown).
    bool start(std::string& message);
    void stop();
    Platform& platform();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace qv
