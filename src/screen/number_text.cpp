/*
 * Turns numbers, dates and times into fixed-width text, handed one character at a time to a
 * TextSink, so the same code serves screen and print. The numeric fields all end in formatDigits;
 * its callers first clamp the width and split or scale the value. DateTime has a single set of
 * fields, shared by the system clock and file stamps, and its text methods show whatever was
 * stored last.
 */
#include "screen/number_text.h"

#include <algorithm>
#include <string_view>

#include "screen/text_screen.h"

namespace qv {

namespace {

constexpr std::uint64_t kLowPlace = 10000;
constexpr int kLowWidth = 4;
constexpr int kMaxDecimalWidth = 5;
constexpr std::string_view kScaleUnits = "KMGTPE";

std::uint64_t powerOfTen(int exponent) {
    std::uint64_t p = 1;
    for (int i = 0; i < exponent; ++i) {
        p *= 10;
    }
    return p;
}

void putText(std::string_view text, TextSink& sink) {
    for (char c : text) {
        sink.put(static_cast<std::uint8_t>(c));
    }
}

// Exactly width digits from the highest place down; leading zeros are blanks
// unless zeroFill, the units digit included.
void formatDigits(std::uint64_t value, int width, bool zeroFill, TextSink& sink) {
    bool started = false;
    for (std::uint64_t place = powerOfTen(width - 1); place != 0; place /= 10) {
        // The value must be below ten to the power of width. The first place is not reduced, so
        // 123 in width 2 would give a first digit of 12, which is no decimal character.
        const std::uint64_t digit = value / place;
        value %= place;
        started = started || digit != 0;
        sink.put(started || zeroFill ? static_cast<std::uint8_t>('0' + digit) : ' ');
    }
}

}  // namespace

void ScreenSink::put(std::uint8_t ch) {
    screen_.putCharAdvance(ch);
}

void ConsoleSink::put(std::uint8_t ch) {
    screen_.putConsoleChar(ch);
}

void formatDecimal(std::uint16_t value, int width, bool zeroFill, TextSink& sink) {
    formatDigits(value, std::clamp(width, 1, kMaxDecimalWidth), zeroFill, sink);
}

void formatLong(std::uint32_t value, TextSink& sink) {
    formatByteCount(value, 4, sink);
}

void formatByteCount(std::uint64_t value, int highWidth, TextSink& sink) {
    // The upper bound keeps the total width at 16 or less, so the powers of ten fit in 64 bits.
    highWidth = std::clamp(highWidth, 1, 12);
    const int width = highWidth + kLowWidth;
    if (value < powerOfTen(width)) {
        // With highWidth 4, 1234567 is split into 123 and 4567 and shown as " 1234567". The low
        // part is zero-filled even when the high part is blank, so 50 gives four blanks and
        // "0050".
        formatDigits(value / kLowPlace, highWidth, false, sink);
        formatDigits(value % kLowPlace, kLowWidth, true, sink);
        return;
    }
    // The unit letter takes one position, leaving width - 1 for digits. With highWidth 1,
    // 123456789 becomes 120563, still not below 10000, then 117, and shows as " 117M". Each
    // division drops the remainder.
    const std::uint64_t limit = powerOfTen(width - 1);
    std::size_t unit = 0;
    value /= 1024;
    while (value >= limit && unit + 1 < kScaleUnits.size()) {
        value /= 1024;
        ++unit;
    }
    formatDigits(value, width - 1, false, sink);
    sink.put(static_cast<std::uint8_t>(kScaleUnits[unit]));
}

// Sets only the calendar fields; the time and the packed words keep their earlier values.
void DateTime::readSystemDate() {
    const SystemDateTime now = clock_.now();
    fields.year = now.year;
    fields.month = now.month;
    fields.day = now.day;
    fields.weekday = now.weekday;
}

void DateTime::readSystemTime() {
    const SystemDateTime now = clock_.now();
    fields.hour = now.hour;
    fields.minute = now.minute;
    fields.second = now.second;
    fields.hundredths = now.hundredths;
}

bool DateTime::readFileStamp(FileHandle file) {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    if (!files_.getFileTime(file, date, time)) {
        return false;
    }
    decodeStamp(date, time);
    return true;
}

// Leaves second, hundredths and weekday as they were. A time word of 70A0h gives hour 14 and
// minute 5.
void DateTime::decodeStamp(std::uint16_t date, std::uint16_t time) {
    fields.packedDate = date;
    fields.packedTime = time;
    fields.day = static_cast<std::uint8_t>(date & 0x1F);
    fields.month = static_cast<std::uint8_t>((date >> 5) & 0x0F);
    fields.year = static_cast<std::uint16_t>(1980 + ((date >> 9) & 0x7F));
    fields.hour = static_cast<std::uint8_t>((time >> 11) & 0x1F);
    fields.minute = static_cast<std::uint8_t>((time >> 5) & 0x3F);
}

std::uint16_t DateTime::packDate(std::uint16_t year, std::uint8_t month, std::uint8_t day) {
    // The year has seven bits, so only 1980 to 2107 come back unchanged through decodeStamp.
    return static_cast<std::uint16_t>((((year - 1980) & 0x7F) << 9) | ((month & 0x0F) << 5) |
                                      (day & 0x1F));
}

std::uint16_t DateTime::packToday() {
    readSystemDate();
    return packDate(fields.year, fields.month, fields.day);
}

void DateTime::dateText(TextSink& sink) const {
    // The four month bits of a stamp can hold 0 or 13 to 15. This test keeps the index inside
    // kMonthNames.
    if (fields.month == 0 || fields.month > 12) {
        putText(sink.forPrint() ? "BOGUS DATE   " : "BOGUS DATE!", sink);
        return;
    }
    putText(kMonthNames[fields.month], sink);
    sink.put(' ');
    formatDecimal(fields.day, 2, false, sink);
    sink.put(' ');
    formatDecimal(fields.year, 4, false, sink);
    sink.put(' ');
}

void DateTime::timeText(TextSink& sink) const {
    // Taken from the 24-hour value before it is reduced: hour 0 shows as 12 AM, 12 as 12 PM and 13
    // as 1 PM.
    const bool pm = fields.hour >= 12;
    unsigned hour = fields.hour > 12 ? fields.hour - 12u : fields.hour;
    if (hour == 0) {
        hour = 12;
    }
    if (sink.forPrint()) {
        sink.put(' ');
    }
    formatDecimal(static_cast<std::uint16_t>(hour), 2, false, sink);
    sink.put(':');
    formatDecimal(fields.minute, 2, true, sink);
    putText(pm ? " PM" : " AM", sink);
}

}  // namespace qv
