/*
 * Takes date, time and hundredths from a single CLOCK_REALTIME reading, so the fields belong to
 * the same instant, and waits with nanosleep.
 */
#include "platform/host/terminal/host_clock.h"

#include <time.h>

#include <cerrno>

namespace qv::term {

SystemDateTime HostClock::now() {
    timespec stamp{};
    ::clock_gettime(CLOCK_REALTIME, &stamp);
    tm local{};
    ::localtime_r(&stamp.tv_sec, &local);
    SystemDateTime t;
    t.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    t.month = static_cast<std::uint8_t>(local.tm_mon + 1);
    t.day = static_cast<std::uint8_t>(local.tm_mday);
    t.weekday = static_cast<std::uint8_t>(local.tm_wday);
    t.hour = static_cast<std::uint8_t>(local.tm_hour);
    t.minute = static_cast<std::uint8_t>(local.tm_min);
    t.second = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);  // leap second
    // Division truncates: 987654321 ns gives 98, so the result stays within 0 to 99.
    t.hundredths = static_cast<std::uint8_t>(stamp.tv_nsec / 10000000);
    return t;
}

void HostClock::sleepHundredths(unsigned hundredths) {
    frames_.showFrame();
    timespec left{static_cast<time_t>(hundredths / 100),
                  static_cast<long>(hundredths % 100) * 10000000L};
    // nanosleep writes the unslept remainder back into left, so a signal resumes the wait instead
    // of restarting it; other errors end it.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace qv::term
