// Fixed-width decimal fields and the date and time texts, written to the
// screen or to the print output.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/dos_files.h"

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

// Writes through the console output: the cell keeps the colour it has, so the
// caller clears the field in the wanted colour first.
class ConsoleSink : public TextSink {
public:
    explicit ConsoleSink(TextScreen& screen) : screen_(screen) {}
    void put(std::uint8_t ch) override;
    bool forPrint() const override { return false; }

private:
    TextScreen& screen_;
};

// Month names, 13 entries of 5 bytes (four characters and a NUL); entry 0 is empty.
inline constexpr char kMonthNames[13][5] = {"",     "Jan.", "Feb.", "Mar.", "Apr.", "May ", "June",
                                            "July", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};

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

// width is taken as 1 to 5.
void formatDecimal(std::uint16_t value, int width, bool zeroFill, TextSink& sink);
// Eight positions: a 4-position high part and a zero-filled 4-position low part.
void formatLong(std::uint32_t value, TextSink& sink);
// A byte count in highWidth + 4 positions, laid out as formatLong (which is
// this with highWidth 4). A count with too many digits for the field is shown
// scaled instead, right-aligned and ended by K, M, G or T (units of 1,024), so
// the field keeps its width whatever the size.
void formatByteCount(std::uint64_t value, int highWidth, TextSink& sink);

class DateTime {
public:
    DateTime(Clock& clock, DosFiles& files) : clock_(clock), files_(files) {}
    DateTimeFields fields;

    void readSystemDate();
    void readSystemTime();
    // False (fields unchanged) when the platform cannot give the stamp.
    bool readFileStamp(FileHandle file);
    // Fills the packed words and year, month, day, hour, minute from them.
    void decodeStamp(std::uint16_t date, std::uint16_t time);
    // Reads the system date and packs it like a file's date word.
    std::uint16_t packToday();
    static std::uint16_t packDate(std::uint16_t year, std::uint8_t month, std::uint8_t day);
    // 13 characters (print and screen); an invalid month gives "BOGUS DATE   "
    // in print and "BOGUS DATE!" on the screen.
    void dateText(TextSink& sink) const;
    // 12-hour clock: 9 characters with a leading blank in print, 8 on screen.
    void timeText(TextSink& sink) const;

private:
    Clock& clock_;
    DosFiles& files_;
};

}  // namespace qv
