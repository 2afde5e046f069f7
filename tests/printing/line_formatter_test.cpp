/*
 * Pins the exact bytes that the formatter and page layout write for short texts. A test sets up a
 * FormatterRig, changes a few settings and calls format, which starts a file, feeds the text in
 * blocks and returns the collected output; linesOf splits that at CR LF where lines are easier to
 * judge. A rig can format several texts in a row because format starts the file afresh, while
 * settings and unused keys stay. Settings left alone keep the record's defaults, and the expected
 * width of 80 rests on them. Many wrapping texts open with a short line, since a file's first line
 * has one column more.
 */
#include "printing/line_formatter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "printing/format_fixture.h"
#include "printing/printer_codes.h"
#include "screen/keys.h"

namespace qv::test {
namespace {

// A count of zero or less gives an empty string.
std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The prefix is the margin of 2, a number five wide and a space, eight characters in all. It is
// written as soon as a line begins, so the output opens with an empty line and ends with the
// prefix of a third line that has no text.
TEST(LineFormatter, StreamExampleWithMarginAndNumbers) {
    FormatterRig rig;
    rig.settings.setPmode(1);
    rig.settings.setLeftMargin(2);
    rig.settings.setLineNumbers(1);
    EXPECT_EQ(rig.format("ab\nc\n"), "\r\n      1 ab\r\n      2 c\r\n      3 ");
}

struct ModeCase {
    int pmode;
    const char* text;
    const char* expected;
};

// Of the four line feeds after a, the first ends its line and three make empty lines: modes 0 and
// 1 keep three, mode 2 keeps one and mode 3 none.
TEST(LineFormatter, PrintModesKeepSqueezeOrDropBlankLines) {
    const ModeCase cases[] = {
        {0, "a\n\n\n\nb\n", "a\r\n\r\n\r\n\r\nb\r\n"},
        {1, "a\n\n\n\nb\n", "a\r\n\r\n\r\n\r\nb\r\n"},
        {2, "a\n\n\n\nb\n", "a\r\n\r\nb\r\n"},
        {3, "a\n\n\n\nb\n", "a\r\nb\r\n"},
        // A line of spaces is text (it resets the run) and prints empty.
        {3, "a\n   \n\nb\n", "a\r\n\r\nb\r\n"},
        {7, "a\n\n\nb\n", "a\r\nb\r\n"},  // above 3 acts as 3
        // Form feeds: a page break in mode 0, dropped in the others.
        {0, "a\fb", "a\x0c\r\nb"},
        {1, "a\fb", "ab"},
        {3, "a\fb", "ab"},
    };
    for (const ModeCase& c : cases) {
        FormatterRig rig;
        rig.settings.setPmode(static_cast<std::uint8_t>(c.pmode));
        EXPECT_EQ(rig.format(c.text), c.expected) << "Pmode " << c.pmode << " " << c.text;
    }
}

// The line feed alone makes the CR LF, so a carriage return before it adds nothing and a lone one
// vanishes without ending the line.
TEST(LineFormatter, LineEndsAndCarriageReturns) {
    FormatterRig rig;
    EXPECT_EQ(rig.format("a\r\nb\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(rig.format("a\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(rig.format("a\rb\n"), "ab\r\n");
}

// A single line feed turns into a space, but two in a row still end the paragraph; mode 3 then
// drops the empty line between.
TEST(LineFormatter, LinefeedStripJoinsLines) {
    FormatterRig rig;
    rig.settings.setLinefeedStrip(1);
    EXPECT_EQ(rig.format("one\ntwo\n\nthree"), "one two\r\n\r\nthree");
    FormatterRig mode3;
    mode3.settings.setLinefeedStrip(1);
    mode3.settings.setPmode(3);
    EXPECT_EQ(mode3.format("one\ntwo\n\nthree"), "one two\r\nthree");
}

TEST(LineFormatter, TrailingBlanksGoOnlyWithoutLeftMargin) {
    FormatterRig rig;
    EXPECT_EQ(rig.format("a \t \nb"), "a\r\nb");
    FormatterRig margin;
    margin.settings.setLeftMargin(2);
    EXPECT_EQ(margin.format("a  \nb"), "\r\n  a  \r\n  b");
}

// On the third line the tab starts after two letters and fills up to column 8 with six blanks.
TEST(LineFormatter, TabsStopFromTheMargin) {
    FormatterRig rig;
    // Nine spaces on the first line (its counter starts at L), eight later.
    EXPECT_EQ(rig.format("\tx\n\ty\nab\tc"), "         x\r\n        y\r\nab      c");
}

// Built from a list because a plain literal would end at the zero byte. With the filter off, bytes
// 0 and 26 pass through and do not end the text.
TEST(LineFormatter, ControlCharacterFilter) {
    FormatterRig off;
    EXPECT_EQ(off.format(bytes({'a', 27, 'b', 26, 0, 'c'})), bytes({'a', 27, 'b', 26, 0, 'c'}));
    FormatterRig on;
    on.settings.setFilterControlChars(1);
    EXPECT_EQ(on.format(bytes({'a', 27, 'b', 26, 0, 'c'})), "abc");
}

// High codes without a box counterpart, here 130 and 255, print as #, while 126 and the letter
// stay as they are. The user's table is looked up by position: entry 6 replaces code 205.
TEST(LineFormatter, BoxTranslation) {
    FormatterRig rig;
    rig.settings.setBoxTranslation(1);
    EXPECT_EQ(rig.format(bytes({218, 196, 191, 130, 'a', 179, 197, 255})), "+-+#a|+#");
    EXPECT_EQ(translateChar(rig.settings, 201), '+');
    EXPECT_EQ(translateChar(rig.settings, 126), 126);
    rig.settings.userBoxChars()[6] = '=';
    EXPECT_EQ(translateChar(rig.settings, 205), '=');
}

// The word offers no break point, so its 120 letters are cut into 80 and 40.
TEST(LineFormatter, LongWordIsCutToFillEachLine) {
    FormatterRig rig;
    const auto lines = linesOf(rig.format("x\n" + std::string(120, 'w')));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], std::string(80, 'w'));
    EXPECT_EQ(lines[2], std::string(40, 'w'));
}

TEST(LineFormatter, FirstLineOfAFileHoldsOneMore) {
    // The counter starts at L on a file's first line and at L + 1 after a line end.
    FormatterRig rig;
    const auto lines = linesOf(rig.format(std::string(120, 'w')));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 81u);
}

// The 75 letters, the space and hello need 81 columns, one too many. The whole word moves down and
// the space at the break is not printed.
TEST(LineFormatter, WordAfterASpaceMovesWhole) {
    FormatterRig rig;
    EXPECT_EQ(rig.format("x\n" + std::string(75, 'a') + " hello"),
              "x\r\n" + std::string(75, 'a') + "\r\nhello");
}

// The comma stays on the upper line as its 71st character, and the letters after it move down
// together although nine of them would still fit.
TEST(LineFormatter, BreakAfterAComma) {
    FormatterRig rig;
    const auto lines =
        linesOf(rig.format("x\n" + std::string(70, 'a') + "," + std::string(20, 'b')));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], std::string(70, 'a') + ",");
    EXPECT_EQ(lines[2], std::string(20, 'b'));
}

TEST(LineFormatter, BreakPointsAreLookedForFromAMarginOf20) {
    struct Case {
        std::uint16_t right;
        std::vector<std::string> lines;
    };
    const std::string a15(15, 'a');
    // The first 15 letters and the space take 16 columns. At 19 three more letters fit and the
    // word is cut there; at 20 the line is broken at the space instead.
    const Case cases[] = {
        {19, {"x", a15 + " bbb", "bbbbbbb"}},  // cut where the margin falls
        {20, {"x", a15, "bbbbbbbbbb"}},        // the word moves whole
    };
    for (const Case& c : cases) {
        // Both paths must switch at the same margin, so the cases run with the fast paths on and
        // off.
        for (const bool fast : {true, false}) {
            FormatterRig rig;
            rig.formatter.setFastPaths(fast);
            rig.settings.setRightMargin(c.right);
            EXPECT_EQ(linesOf(rig.format("x\n" + a15 + " bbbbbbbbbb")), c.lines)
                << "right margin " << c.right << (fast ? ", fast paths" : "");
        }
    }
}

TEST(LineFormatter, WrapJudgesTheUntranslatedText) {
    // 218 is a break point as taken from the text, whatever it prints as.
    FormatterRig rig;
    rig.settings.setBoxTranslation(1);
    rig.settings.userBoxChars()[0] = 'Q';  // top-left corner prints as a letter
    // If the printed Q were judged, the text would have no break point and would be cut at 80,
    // with nine b's behind the Q.
    const auto lines =
        linesOf(rig.format("x\n" + std::string(70, 'a') + "\xDA" + std::string(20, 'b')));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], std::string(70, 'a') + "Q");
    EXPECT_EQ(lines[2], std::string(20, 'b'));
}

TEST(LineFormatter, LineNumbersKeepTheWidth) {
    FormatterRig rig;
    rig.settings.setLineNumbers(1);
    // The number field takes six of the 80 columns and leaves 74, so 200 letters split into 74, 74
    // and 52. Wrapped lines count as lines and get numbers of their own.
    const auto lines = linesOf(rig.format("x\n" + std::string(200, 'w')));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "    1 x");
    EXPECT_EQ(lines[2], "    2 " + std::string(74, 'w'));
    EXPECT_EQ(lines[3], "    3 " + std::string(74, 'w'));
    EXPECT_EQ(lines[4], "    4 " + std::string(52, 'w'));
}

TEST(LineFormatter, SmartModeReflowsAParagraph) {
    FormatterRig rig;
    // Three such lines and "short" make 61 words. Sixteen words take 79 columns, so the paragraph
    // needs four lines.
    const std::string line = repeat("abcd ", 19) + "abcd";  // 99 characters
    const std::string text = "intro\n" + line + "\n" + line + "\n" + line + "\nshort\nnext\n";
    const auto lines = linesOf(rig.format(text));
    std::string words;
    // Runs over the reflowed lines, leaving out "next" and the empty end. Adding 2 to i, rather
    // than taking it from the size, keeps the unsigned comparison right when there are too few
    // lines. Each join puts back the space lost at a break.
    for (std::size_t i = 1; i + 2 < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 80u) << i;
        words += (i > 1 ? " " : "") + lines[i];
    }
    EXPECT_EQ(lines[0], "intro");
    EXPECT_EQ(words, line + " " + line + " " + line + " short");
    EXPECT_EQ(lines[lines.size() - 2], "next");
    EXPECT_EQ(lines.size(), 7u);  // intro, four reflowed lines, next, and the empty end
}

TEST(LineFormatter, LeadingBlanks) {
    FormatterRig trim;
    trim.settings.setTrimLeadingSpaces(1);
    EXPECT_EQ(trim.format("  x\n \t a\n"), "  x\r\na\r\n");  // the first line is kept

    // At most the found margin of 8 is taken from a line, so the twelve blanks before b leave
    // four.
    FormatterRig del;
    del.settings.setDeleteLeftMargin(1);
    del.job.inspection.marginFound = true;
    del.job.inspection.foundMargin = 8;
    const std::string text = "x\n        a\n            b\n";
    EXPECT_EQ(del.format(text), "x\r\na\r\n    b\r\n");
    // Blanks running over a block boundary are skipped all the same.
    EXPECT_EQ(del.format(text, 5), "x\r\na\r\n    b\r\n");

    // The width of 8 is still there, but without marginFound it has no effect on the lines.
    FormatterRig none;
    none.settings.setDeleteLeftMargin(1);
    none.job.inspection.marginFound = false;
    none.job.inspection.foundMargin = 8;
    EXPECT_EQ(none.format(text), "x\r\n        a\r\n            b\r\n");
}

// A file that begins with a line end (margin or numbers) is skipped from its
// second character on; the first one goes out as it is, whatever the box
// translation.
TEST(LineFormatter, FirstCharacterSurvivesTheFirstLineSkip) {
    struct Case {
        int leftMargin, lineNumbers, deleteMargin;
        const char* text;
        const char* expected;
    };
    // The skip ends at the first character that is not blank: both tabs after A go, while the
    // space between B and C stays.
    const Case cases[] = {
        {0, 1, 0, "J   xyz\n", "\r\n    1 Jxyz\r\n    2 "},
        {3, 0, 0, "A\t\tB C\n", "\r\n   AB C\r\n   "},
        {2, 0, 1, "J        x\n", "\r\n  Jx\r\n  "},
        {2, 0, 0, "  x\n", "\r\n   x\r\n  "},  // a first blank is the first character
    };
    for (const Case& c : cases) {
        for (std::uint8_t box : std::initializer_list<std::uint8_t>{0, 1}) {
            FormatterRig rig;
            rig.settings.setLeftMargin(static_cast<std::uint16_t>(c.leftMargin));
            rig.settings.setLineNumbers(static_cast<std::uint8_t>(c.lineNumbers));
            rig.settings.setBoxTranslation(box);
            // Trimming and margin deletion are set to opposite values, so a case tests one of them
            // at a time.
            rig.settings.setTrimLeadingSpaces(c.deleteMargin ? 0 : 1);
            rig.settings.setDeleteLeftMargin(static_cast<std::uint8_t>(c.deleteMargin));
            rig.job.inspection.foundMargin = 8;
            EXPECT_EQ(rig.format(c.text), c.expected) << c.text << " box " << int{box};
        }
    }
}

TEST(LineFormatter, BlocksJoinSeamlessly) {
    FormatterRig rig;
    rig.settings.setLineNumbers(1);
    rig.settings.setLeftMargin(3);
    const std::string text = "one\ttwo\r\n\r\nthree  \nfour\n\n\nfive\f";
    const std::string whole = rig.format(text);
    // Blocks of one character put a boundary inside the CR LF pair, the trailing blanks and the
    // run of line feeds, so what is known of earlier characters has to last from one formatBlock
    // call to the next.
    EXPECT_EQ(rig.format(text, 1), whole);
    EXPECT_EQ(rig.format(text, 4), whole);
}

TEST(PageLayout, ModeOneBreaksAfter57ThenEvery58Lines) {
    FormatterRig rig;
    rig.settings.setPmode(1);
    std::string expected;
    for (int i = 1; i <= 120; ++i)
        expected += std::string("l") + (i == 57 || i == 115 ? "\x0c" : "") + "\r\n";
    EXPECT_EQ(rig.format(repeat("l\n", 120)), expected);
    EXPECT_EQ(rig.pages, (std::vector<std::uint16_t>{2, 3}));
}

TEST(PageLayout, ModeZeroUsesThePageMarkAndTheTextsFormFeeds) {
    FormatterRig rig;
    std::string expected;
    for (int i = 1; i <= 200; ++i) {
        expected += std::string("l") + (i == 65 || i == 131 || i == 197 ? "\xFF" : "") + "\r\n";
    }
    EXPECT_EQ(rig.format(repeat("l\n", 200)), expected);

    // A form feed of the text ends the page with the FormFeed code; counting
    // starts again from 0.
    expected = repeat("l\r\n", 10) + "\x0c\r\n";
    // Because the count restarts from 0 instead of 1, this page holds the full 66 lines before its
    // mark.
    for (int i = 1; i <= 70; ++i)
        expected += std::string("l") + (i == 66 ? "\xFF" : "") + "\r\n";
    EXPECT_EQ(rig.format(repeat("l\n", 10) + "\f" + repeat("l\n", 70)), expected);
}

TEST(PageLayout, PageLengthZeroNeverPaginates) {
    FormatterRig rig;
    rig.settings.setPageLength(0);
    rig.settings.setPageSkip(0);
    rig.settings.setLinesPerPage(0);
    // With no page length the form feed still ends the line between a and b, but leaves no break
    // code and reports no page.
    EXPECT_EQ(rig.format("a\fb\n" + repeat("l\n", 300)), "a\r\nb\r\n" + repeat("l\r\n", 300));
    EXPECT_TRUE(rig.pages.empty());
}

TEST(PageLayout, LineNumbersRightAlignedAndContinuingOverPages) {
    FormatterRig rig;
    rig.settings.setPmode(1);
    rig.settings.setLineNumbers(1);
    rig.job.lineNumber = 1;
    // The empty opening line has index 0, so index and number agree. It also counts towards the
    // first page's 57 lines, which is why the break comes after number 56.
    const auto lines = linesOf(rig.format(repeat("t\n", 60)));
    EXPECT_EQ(lines[1], "    1 t");
    EXPECT_EQ(lines[56], "   56 t\x0c");  // 56 text lines after the empty first line
    EXPECT_EQ(lines[57], "   57 t");
    EXPECT_EQ(lines[60], "   60 t");
}

TEST(LineFormatter, EscStopsTheBlockOtherKeysAreDropped) {
    FormatterRig rig;
    rig.keys.keys = {key::Esc};
    // Three questions go unanswered and the fourth, asked once d is done, finds the key; d is
    // therefore still in the output.
    rig.keys.delay = 3;
    rig.onKey = StopRequest::skipFile;
    EXPECT_EQ(rig.format("abcdefgh"), "abcd");

    FormatterRig other;
    other.keys.keys = {key::ofChar('x')};
    // With onKey left at none, the rig takes the key and counts it but requests no stop, so the
    // text goes through whole.
    EXPECT_EQ(other.format("abcdefgh"), "abcdefgh");
    EXPECT_EQ(other.stopKeys, 1);
}

// A keyboard that wants to be asked every fourth character: a waiting Esc is
// seen after the 4th, then the 8th, whatever the text in between (tabs, line ends).
TEST(LineFormatter, StopKeyIsAskedAtTheKeyboardsInterval) {
    struct Case {
        const char* text;
        long delay;
        const char* expected;
    };
    // Here the delay counts questions four characters apart: 0 stops after the 4th, 1 after the
    // 8th. Characters are counted as read, so the line feed is one although it writes two bytes.
    const Case cases[] = {
        {"abcdefghijkl", 0, "abcd"},
        {"abcdefghijkl", 1, "abcdefgh"},
        {"ab\ncdefghij", 0, "ab\r\nc"},  // the line feed is the third
    };
    for (const Case& c : cases) {
        FormatterRig rig;
        rig.keys.interval = 4;
        rig.keys.keys = {key::Esc};
        rig.keys.delay = c.delay;
        rig.onKey = StopRequest::skipFile;
        EXPECT_EQ(rig.format(c.text), c.expected) << c.text;
        EXPECT_EQ(rig.stopKeys, 1);
    }
}

TEST(LineFormatter, MarginsLeavingNoRoomStillPrintACharacterPerLine) {
    struct Case {
        std::uint16_t left, right;
        std::uint8_t numbers;
    };
    // The cases are a left margin beyond the right one, a number field wider than the line, a
    // margin just below 20, and gaps of one and twenty columns.
    const Case cases[] = {{1000, 30, 0}, {0, 5, 1}, {0, 19, 0}, {40, 41, 0}, {50, 70, 0}};
    for (const Case& c : cases) {
        FormatterRig rig;
        rig.settings.setLeftMargin(c.left);
        rig.settings.setRightMargin(c.right);
        rig.settings.setLineNumbers(c.numbers);
        rig.settings.setPmode(1);
        const std::string out = rig.format("x\n" + std::string(300, 'z'));
        const auto lines = linesOf(out);
        const std::size_t prefix = c.left + (c.numbers ? 6u : 0u);
        std::size_t letters = 0;
        for (const std::string& line : lines) {
            // The opening line may be shorter than the prefix, and substr throws when asked to
            // start past the end, so the start is limited to the line's size. A page break's form
            // feed is then taken off, or it would count as a stray character.
            std::string body = line.substr(std::min(prefix, line.size()));
            if (!body.empty() && body.back() == '\x0c')
                body.pop_back();
            const auto z = static_cast<std::size_t>(std::count(body.begin(), body.end(), 'z'));
            if (z != 0) {
                EXPECT_EQ(z, body.size()) << c.left << "/" << c.right;
            }
            letters += z;
        }
        // From the first letter on, every line holds at least one.
        std::size_t i = 0;
        while (i < lines.size() && lines[i].find('z') == std::string::npos)
            ++i;
        for (; i < lines.size(); ++i) {
            EXPECT_NE(lines[i].find('z'), std::string::npos)
                << c.left << "/" << c.right << " line " << i;
        }
        // The sum shows that cutting the word neither loses nor doubles a letter.
        EXPECT_EQ(letters, 300u) << c.left << "/" << c.right;
    }
}

TEST(LineFormatter, HugeMarginsFromACraftedRecordGrowTheOutput) {
    FormatterRig rig;
    rig.settings.setLeftMargin(65535);
    rig.settings.setRightMargin(0);
    rig.settings.setLineNumbers(1);
    rig.settings.setPageLength(65535);
    rig.settings.setLinesPerPage(65535);
    const std::string out = rig.format(repeat("a\n", 40));
    // The sum is the opening CR LF, the first prefix of 65,535 blanks and a six-character number
    // field, then for each of the 40 lines its letter, its CR LF and the prefix of the next:
    // 2,687,303 bytes.
    EXPECT_EQ(out.size(), 2u + 65535 + 6 + 40u * (1 + 2 + 65535 + 6));
}

TEST(PrinterCodes, EndMarkAndAtMostNineCodes) {
    SettingsRecord s;
    auto slot = s.printerCode(PrinterCode::initialize);
    slot[0] = 27;
    // The 255 ends the code and is not sent itself, so the 65 behind it is not sent either.
    slot[1] = 255;
    slot[2] = 65;
    std::vector<std::uint8_t> out;
    appendPrinterCode(s, PrinterCode::initialize, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{27}));
    // The slot refers to the record's own bytes, so filling it changes what the next call reads.
    // The output is cleared first because the call appends.
    std::fill(slot.begin(), slot.end(), 7);  // no end mark at all
    out.clear();
    appendPrinterCode(s, PrinterCode::initialize, out);
    EXPECT_EQ(out.size(), 9u);
}

}  // namespace
}  // namespace qv::test
