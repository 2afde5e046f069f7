/*
 * Moves a virtual date and time forward with no real waiting. A sleep runs its callback and then
 * advances the clock, which folds the time of day into one count of hundredths, carries whole days
 * into the date and splits the rest back into fields.
 */
#include "platform/sim/sim_platform.h"

namespace qv {

namespace {

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 31;
    }
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

void nextDay(SystemDateTime& t) {
    t.weekday = static_cast<std::uint8_t>((t.weekday + 1) % 7);
    if (++t.day <= daysInMonth(t.year, t.month)) {
        return;
    }
    t.day = 1;
    if (++t.month <= 12) {
        return;
    }
    t.month = 1;
    ++t.year;
}

}  // namespace

void SimClock::sleepHundredths(unsigned hundredths) {
    // Runs before the advance, so the callback still reads the time at which the sleep began.
    if (onSleep) {
        onSleep();
    }
    advance(hundredths);
}

void SimClock::advance(unsigned hundredths) {
    elapsed_ += hundredths;
    constexpr std::uint64_t kPerDay = 24ull * 60 * 60 * 100;
    std::uint64_t total =
        ((now_.hour * 60ull + now_.minute) * 60 + now_.second) * 100 + now_.hundredths + hundredths;
    // From 23:59:59.50, 100 hundredths give 8640050; one day comes off and 50 remain, 00:00:00.50
    // on the next date.
    while (total >= kPerDay) {
        total -= kPerDay;
        nextDay(now_);
    }
    now_.hundredths = static_cast<std::uint8_t>(total % 100);
    total /= 100;
    now_.second = static_cast<std::uint8_t>(total % 60);
    total /= 60;
    now_.minute = static_cast<std::uint8_t>(total % 60);
    now_.hour = static_cast<std::uint8_t>(total / 60);
}

}  // namespace qv
