// The real local time, with hundredths; sleeping shows the frame first.
#pragma once

#include "platform/clock.h"
#include "platform/host/terminal/terminal_backend.h"

namespace qv::term {

class HostClock final : public Clock {
public:
    explicit HostClock(TerminalBackend& frames) : frames_(frames) {}
    SystemDateTime now() override;
    void sleepHundredths(unsigned hundredths) override;

private:
    TerminalBackend& frames_;
};

}  // namespace qv::term
