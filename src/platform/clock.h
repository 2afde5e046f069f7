// The clock service: the system date and time, and sleeping.
#pragma once

#include <cstdint>

namespace qv {

struct SystemDateTime {
    std::uint16_t year = 1980;
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint8_t weekday = 0;  // 0 Sunday
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t hundredths = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual SystemDateTime now() = 0;
    // Sleeps; the simulated clock moves on instead.
    virtual void sleepHundredths(unsigned hundredths) = 0;
};

}  // namespace qv
