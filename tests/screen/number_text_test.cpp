/*
 * Checks the fixed-width text made from numbers, dates and times. The formatting code writes into
 * a sink: StringSink collects the text and can stand for the screen or for print, while ScreenSink
 * and ConsoleSink write to the simulated screen. Dates and times pass through one shared set of
 * fields, filled by hand, from a packed file stamp or from the clock, and dateText and timeText
 * turn the current fields into text. The fields must therefore be loaded before either is called,
 * and each load replaces the earlier values.
 */
#include "screen/number_text.h"

#include <gtest/gtest.h>

#include "support/sim_app.h"
#include "support/string_sink.h"

namespace qv {
namespace {

using test::StringSink;

// Without zero fill, a value of 0 leaves the whole field blank; with it, the field is all zeros.
// No value in the table has more digits than its field.
TEST(NumberText, DecimalFields) {
    struct Case {
        std::uint16_t value;
        int width;
        bool zeroFill;
        const char* text;
    };
    const Case cases[] = {
        {7, 3, false, "  7"},   {80, 5, false, "   80"}, {5, 2, true, "05"},
        {0, 2, false, "  "},    {0, 3, true, "000"},     {65535, 5, false, "65535"},
        {105, 3, false, "105"}, {1, 1, false, "1"},      {1991, 4, false, "1991"},
        {30, 5, true, "00030"},
    };
    for (const Case& c : cases) {
        StringSink sink;
        formatDecimal(c.value, c.width, c.zeroFill, sink);
        EXPECT_EQ(sink.text, c.text) << c.value << " in " << c.width;
    }
}

// The field has highWidth places followed by four more. When the upper part is zero it is blank,
// but the lower four digits keep their zeros, so 500 becomes four blanks and 0500. A number too
// long for the field is divided by 1024, rounding down, until it fits with a unit letter:
// 100000000 / 1024 gives 97656K, and 5000000000000 needs two divisions to become 4768371M.
TEST(NumberText, LongAndByteCountFields) {
    struct Case {
        std::uint64_t value;
        int highWidth;
        const char* text;
    };
    const Case cases[] = {
        {99999999, 4, "99999999"},
        {10000, 4, "   10000"},
        {5000, 4, "    5000"},
        {500, 4, "    0500"},
        {0, 4, "    0000"},
        {1234567, 4, " 1234567"},
        {100000000, 4, "  97656K"},
        {4294967295u, 4, "4194303K"},
        {999999999, 5, "999999999"},
        {1000000000, 5, "  976562K"},
        {5000000000000ull, 4, "4768371M"},
        {~0ull, 4, "  16383P"},
    };
    for (const Case& c : cases) {
        StringSink sink;
        formatByteCount(c.value, c.highWidth, sink);
        EXPECT_EQ(sink.text, c.text) << c.value;
        // formatLong takes 32 bits and has the layout of highWidth 4, so it is compared just where
        // both apply; a larger value would be cut by the cast.
        if (c.highWidth == 4 && c.value <= 0xFFFFFFFFu) {
            StringSink longSink;
            formatLong(static_cast<std::uint32_t>(c.value), longSink);
            EXPECT_EQ(longSink.text, c.text) << c.value;
        }
    }
}

// Each helper uses a new sink, so its result holds one text only. The print flag travels in the
// sink, not in the DateTime object, and selects between the screen and the print form.
class DateTimeText : public ::testing::Test {
protected:
    std::string date(bool print) {
        StringSink sink(print);
        t.app().dateTime.dateText(sink);
        return sink.text;
    }
    std::string time(bool print) {
        StringSink sink(print);
        t.app().dateTime.timeText(sink);
        return sink.text;
    }
    // Gives the live fields, so a test can write values that no clock or file would deliver, such
    // as month 13.
    DateTimeFields& fields() { return t.app().dateTime.fields; }
    test::SimApp t;
};

// A valid date always fills 13 cells, with the day right-aligned in two and a blank at the end. A
// month outside 1 to 12 gives the error text: 11 characters on the screen, but in print 10 plus
// three blanks, which keeps the 13 columns.
TEST_F(DateTimeText, DatesOnScreenAndInPrint) {
    struct Case {
        std::uint16_t year;
        std::uint8_t month, day;
        const char* screen;
        const char* print;
    };
    const Case cases[] = {
        {1991, 1, 5, "Jan.  5 1991 ", "Jan.  5 1991 "},
        {2024, 5, 31, "May  31 2024 ", "May  31 2024 "},
        {2000, 12, 1, "Dec.  1 2000 ", "Dec.  1 2000 "},
        {1991, 13, 5, "BOGUS DATE!", "BOGUS DATE   "},
        {1991, 0, 5, "BOGUS DATE!", "BOGUS DATE   "},
        {1991, 15, 5, "BOGUS DATE!", "BOGUS DATE   "},
    };
    for (const Case& c : cases) {
        fields().year = c.year;
        fields().month = c.month;
        fields().day = c.day;
        EXPECT_EQ(date(false), c.screen);
        EXPECT_EQ(date(true), c.print);
    }
    // All names take four cells, by a full stop, a fourth letter or, for May, a blank, so whatever
    // follows stays in its column.
    const char* names[] = {"Jan.", "Feb.", "Mar.", "Apr.", "May ", "June",
                           "July", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
    for (int m = 1; m <= 12; ++m) {
        fields().month = static_cast<std::uint8_t>(m);
        EXPECT_EQ(date(false).substr(0, 4), names[m - 1]);
    }
}

// Hour 0 and hour 12 both show as 12, and hours from 13 on lose 12, so 13:07 is 1:07 PM. The print
// form has one more blank in front.
TEST_F(DateTimeText, TwelveHourClock) {
    struct Case {
        std::uint8_t hour, minute;
        const char* screen;
    };
    const Case cases[] = {
        {0, 0, "12:00 AM"},  {9, 5, " 9:05 AM"},   {11, 59, "11:59 AM"}, {12, 0, "12:00 PM"},
        {13, 7, " 1:07 PM"}, {23, 59, "11:59 PM"}, {23, 1, "11:01 PM"},
    };
    for (const Case& c : cases) {
        fields().hour = c.hour;
        fields().minute = c.minute;
        EXPECT_EQ(time(false), c.screen) << int(c.hour);
        EXPECT_EQ(time(true), std::string(" ") + c.screen) << int(c.hour);
    }
}

// The packed date holds the year minus 1980 in its top seven bits, so 2107 is the last year (1980
// + 127). From 2044 on the highest of the 16 bits is set (64 << 9 = 0x8000), and a signed reading
// would spoil the year; 2043 and 2044 test both sides of that step.
TEST_F(DateTimeText, FileStampsDecodeEveryField) {
    struct Case {
        int year, month, day, hour, minute;
    };
    const Case cases[] = {
        {1980, 1, 1, 0, 0},
        {2043, 12, 31, 23, 59},
        {2044, 2, 29, 13, 37},
        {2107, 12, 31, 12, 1},
    };
    for (const Case& c : cases) {
        const auto date = DateTime::packDate(static_cast<std::uint16_t>(c.year),
                                             static_cast<std::uint8_t>(c.month),
                                             static_cast<std::uint8_t>(c.day));
        // Hour from bit 11, minute from bit 5; the 7 below them fills the seconds bits, so that a
        // wrong shift or mask would show in the minute.
        const auto stamp = static_cast<std::uint16_t>((c.hour << 11) | (c.minute << 5) | 7);
        t.app().dateTime.decodeStamp(date, stamp);
        EXPECT_EQ(fields().year, c.year);
        EXPECT_EQ(fields().month, c.month);
        EXPECT_EQ(fields().day, c.day);
        EXPECT_EQ(fields().hour, c.hour);
        EXPECT_EQ(fields().minute, c.minute);
        EXPECT_EQ(fields().packedDate, date);
        EXPECT_EQ(fields().packedTime, stamp);
    }
    // The stamp has room for months up to 15. Month 13 is decoded without complaint, and the error
    // text comes only when the date is written out.
    t.app().dateTime.decodeStamp(static_cast<std::uint16_t>((11 << 9) | (13 << 5) | 5), 0);
    EXPECT_EQ(date(false), "BOGUS DATE!");
    EXPECT_EQ(date(true), "BOGUS DATE   ");
}

TEST_F(DateTimeText, ReadFileStampFromAnOpenFile) {
    t.writeFile("STAMP.TXT", "x", test::FileStamp{2044, 2, 29, 13, 37, 20});
    FileHandle h = kNoHandle;
    ASSERT_TRUE(t.files().open("STAMP.TXT", OpenMode::read, h));
    ASSERT_TRUE(t.app().dateTime.readFileStamp(h));
    EXPECT_TRUE(t.files().close(h));
    EXPECT_EQ(date(false), "Feb. 29 2044 ");
    EXPECT_EQ(time(false), " 1:37 PM");
    // A handle that was not opened must give false.
    EXPECT_FALSE(t.app().dateTime.readFileStamp(12345));
}

TEST_F(DateTimeText, SystemDateTimeAndToday) {
    t.sim().clock.set(SystemDateTime{2045, 7, 4, 2, 0, 5, 30, 99});
    t.app().dateTime.readSystemDate();
    t.app().dateTime.readSystemTime();
    EXPECT_EQ(fields().weekday, 2);
    EXPECT_EQ(fields().second, 30);
    EXPECT_EQ(fields().hundredths, 99);
    EXPECT_EQ(date(false) + time(false), "July  4 2045 12:05 AM");
    // Packing and decoding again must return the same day, which covers a year with the highest
    // bit of the packed date set.
    const std::uint16_t today = t.app().dateTime.packToday();
    t.app().dateTime.decodeStamp(today, 0);
    EXPECT_EQ(fields().year, 2045);
    EXPECT_EQ(fields().month, 7);
    EXPECT_EQ(fields().day, 4);
}

TEST_F(DateTimeText, ScreenSinkWritesAtTheCursorAndMovesIt) {
    TextScreen& screen = t.app().screen;
    // The values are positional: year, month, day, weekday, then hour 9 and minute 5.
    fields() = DateTimeFields{1991, 1, 5, 0, 9, 5, 0, 0, 0, 0};
    screen.currentAttr = 0x1E;
    screen.moveTo(12, 30);
    ScreenSink sink(screen);
    t.app().dateTime.dateText(sink);
    t.app().dateTime.timeText(sink);
    EXPECT_EQ(t.row(12).substr(30, 21), "Jan.  5 1991  9:05 AM");
    EXPECT_EQ(t.cell(12, 30).attr, 0x1E);
    // The two texts join without a separator, as the date ends in a blank: 13 + 8 = 21 cells, from
    // column 30 to 51.
    EXPECT_EQ(screen.cursorCol, 51);

    screen.fillRect(13, 0, 13, 79, 0x4E);
    screen.currentAttr = 0x07;
    screen.moveTo(13, 0);
    // ConsoleSink differs from ScreenSink in colour: it leaves the attribute already in the cell,
    // here 0x4E, and does not use currentAttr.
    ConsoleSink console(screen);
    formatDecimal(42, 3, false, console);
    EXPECT_EQ(t.row(13).substr(0, 3), " 42");
    EXPECT_EQ(t.cell(13, 1).attr, 0x4E);
    EXPECT_EQ(screen.cursorCol, 3);
}

}  // namespace
}  // namespace qv
