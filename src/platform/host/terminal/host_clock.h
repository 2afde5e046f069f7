// The real local time, with hundredths; sleeping shows the frame first.
#pragma once

#include "platform/platform.h"

namespace qv::term {

class HostClock final : public Clock {
public:
    explicit HostClock(InputWait& frames) : frames_(frames) {}
    SystemDateTime now() override;
    void sleepHundredths(unsigned hundredths) override;

private:
    InputWait& frames_;
};

}  // namespace qv::term
