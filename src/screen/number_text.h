// Fixed-width decimal fields and the date and time texts, written to the
// screen or to the print output.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace qv {

class TextScreen;

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void put(std::uint8_t ch) = 0;
    // The print output takes the print forms of the invalid date and the time.
    virtual bool forPrint() const = 0;
};

// Writes at the screen's output position with putChar, the column moving on.
class ScreenSink : public TextSink {
public:
    explicit ScreenSink(TextScreen& screen) : screen_(screen) {}
    void put(std::uint8_t ch) override;
    bool forPrint() const override { return false; }

private:
    TextScreen& screen_;
};

struct DateTimeFields {
    std::uint16_t year = 1980;
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint8_t weekday = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t hundredths = 0;
    std::uint16_t packedDate = 0;  // a file's stamp as read
    std::uint16_t packedTime = 0;
};

void formatDecimal(std::uint16_t value, int width, bool zeroFill, TextSink& sink);
void formatLong(std::uint32_t value, TextSink& sink);

class DateTime {
public:
    DateTime(Clock& clock, DosFiles& files) : clock_(clock), files_(files) {}
    DateTimeFields fields;

    void readSystemDate();
    void readSystemTime();
    bool readFileStamp(FileHandle file);
    void decodeStamp(std::uint16_t date, std::uint16_t time);
    std::uint16_t packToday();
    void dateText(TextSink& sink) const;
    void timeText(TextSink& sink) const;

private:
    Clock& clock_;
    DosFiles& files_;
};

}  // namespace qv
