/*
 * Runs whole prints on a simulated machine and checks what comes out of them: the bytes at the
 * printer port or in a target file, the beeps, the screen rows and the state left in the job.
 * Settings, input files, tagged names and scripted keys have to be in place before print() or
 * redirect() is called, because the run takes its answers from that script as its boxes and
 * prompts come up. With nothing tagged the run opens the name box first, so those tests queue a
 * key for it, while tests with tagged files do not. The rig returns true when a run ended by
 * itself and false when it stopped for want of a key.
 */
#include "printing/print_run.h"

#include <gtest/gtest.h>

#include "printing/format_fixture.h"
#include "printing/run_rig.h"
#include "screen/keys.h"

namespace qv::test {
namespace {

// Both ends are included and each line ends in a bare LF, so the CR LF pairs expected in the
// output must come from the print run.
std::string numberedLines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i)
        s += "line " + std::to_string(i) + "\n";
    return s;
}

// What a defaults print (Pmode 1, no margins) makes of numberedLines: the
// form feed code before the line end of every 58th counted line.
std::string printedLines(int from, int to, int firstBreak = 57) {
    std::string s;
    for (int i = from; i <= to; ++i) {
        s += "line " + std::to_string(i);
        if (i >= firstBreak && (i - firstBreak) % 58 == 0)
            s += "\x0c";
        s += "\r\n";
    }
    return s;
}

// The LF after "c" opens a third line that gets its number though it has no text. The run then
// closes with a CR and a form feed, and the source file must stay as it was.
TEST(PrintRun, StreamExampleOnTheFileUnderTheCursor) {
    RunRig r;
    r.settings().setPmode(1);
    r.settings().setLeftMargin(2);
    r.settings().setLineNumbers(1);
    r.sim.writeFile("A.TXT", "ab\nc\n");
    r.sim.key(key::Enter);  // the name box
    EXPECT_TRUE(r.print());
    EXPECT_EQ(r.lpt1(), "\r\n      1 ab\r\n      2 c\r\n      3 \r\x0c");
    EXPECT_EQ(r.beepsOf(BeepKind::done), 1);
    EXPECT_EQ(r.beepsOf(BeepKind::error), 0);
    EXPECT_EQ(r.sim.readFile("A.TXT"), "ab\nc\n");
}

// Three rigs, one for each way out of the name box. Typed text replaces the offered A.TXT, and Esc
// counts as a normal end of the run with nothing sent.
TEST(PrintRun, NameBoxTakesATypedPathOrCancels) {
    RunRig r;
    r.sim.writeFile("A.TXT", "a\n");
    r.sim.makeDirectory("SUB");
    r.sim.writeFile("SUB/B.TXT", "b\n");
    r.sim.type("SUB\\B.TXT");
    r.sim.key(key::Enter);
    EXPECT_TRUE(r.print());
    EXPECT_EQ(r.lpt1(), "b\r\n\r\x0c");

    RunRig esc;
    esc.sim.writeFile("A.TXT", "a\n");
    esc.sim.key(key::Esc);
    EXPECT_TRUE(esc.print());
    EXPECT_EQ(esc.lpt1(), "");

    // A name erased to nothing: the open fails, error beep, nothing printed.
    RunRig blank;
    blank.sim.writeFile("A.TXT", "a\n");
    blank.sim.keys({key::ofChar('x'), key::Backspace, key::Enter});
    EXPECT_TRUE(blank.print());
    EXPECT_EQ(blank.lpt1(), "");
    EXPECT_EQ(blank.beepsOf(BeepKind::error), 1);
}

// B is tagged with two copies, so it comes out twice, each copy with its own closing form feed.
// The end code is sent once, after the last file, not after each one.
TEST(PrintRun, TaggedFilesWithCopiesAndEndCode) {
    RunRig r;
    r.settings().printerCode(PrinterCode::end)[0] = 27;
    r.settings().printerCode(PrinterCode::end)[1] = 69;
    // 255 closes a printer code, so only 27 and 69 go out.
    r.settings().printerCode(PrinterCode::end)[2] = 255;
    r.sim.writeFile("A.TXT", "a\n");
    r.sim.writeFile("B.TXT", "b\n");
    r.sim.writeFile("C.TXT", "c\f");  // ends in a form feed: no extra one
    r.source.tagged = {{"A.TXT", 1}, {"B.TXT", 2}, {"C.TXT", 1}};
    EXPECT_TRUE(r.print());
    // Mode 0: the form feed of C ends its page, and no other follows.
    EXPECT_EQ(r.lpt1(),
              "a\r\n\r\x0c"
              "b\r\n\r\x0c"
              "b\r\n\r\x0c"
              "c\x0c\r\n\r\x1b"
              "E");
    // The source drops an entry as it hands it out, so an empty list shows that the run asked for
    // all three files.
    EXPECT_TRUE(r.source.tagged.empty());
    EXPECT_EQ(r.sim.row(0).substr(1, 11), "Copies:   1");
}

// The closing CR is still sent, but the form feed from the text already ended the page, and a
// second one would eject a blank sheet.
TEST(PrintRun, FileEndingInAFormFeedInModeZero) {
    RunRig r;
    r.sim.writeFile("A.TXT", "page\f");
    r.sim.key(key::Enter);
    EXPECT_TRUE(r.print());
    EXPECT_EQ(r.lpt1(), "page\x0c\r\n\r");
}

TEST(PrintRun, NoFormFeedAtTheEndOfAPageHoldingOnlyBlanks) {
    RunRig r;
    r.settings().setPmode(1);
    r.sim.writeFile("A.TXT", numberedLines(1, 57) + "   \n\t\n");
    r.sim.key(key::Enter);
    EXPECT_TRUE(r.print());
    EXPECT_EQ(r.lpt1(), printedLines(1, 57) + "\r\n\r\n\r");
}

// The order is initialize, compress, special, then the header. A header sent before the codes
// would print in whatever state the printer was left in.
TEST(PrintRun, StartCodesComeFirst) {
    RunRig r;
    auto init = r.settings().printerCode(PrinterCode::initialize);
    init[0] = 27, init[1] = 64, init[2] = 255;
    auto compress = r.settings().printerCode(PrinterCode::compress);
    compress[0] = 15, compress[1] = 255;
    auto special = r.settings().printerCode(PrinterCode::special);
    // The 65 stands behind the closing 255 and must not be sent, so this code adds the single byte
    // 27.
    special[0] = 27, special[1] = 255, special[2] = 65;
    r.settings().setCompressOn(1);
    r.settings().setSpecialOn(1);
    r.settings().setHeaderOff(0);
    r.sim.writeFile("A.TXT", "x");
    r.sim.key(key::Enter);
    EXPECT_TRUE(r.print());
    EXPECT_EQ(r.lpt1().substr(0, 4), bytes({27, 64, 15, 27}));
    // The cast matters where char is signed: there byte 218 would compare as -38.
    EXPECT_EQ(static_cast<std::uint8_t>(r.lpt1()[4]), 218);  // the header follows
}

// The name is shown in capitals though the file is lower case, and both times are turned to the
// 12-hour form: 17:10 becomes 5:10 PM.
TEST(PrintRun, HeaderBox) {
    RunRig r;
    r.settings().setHeaderOff(0);
    r.sim.sim().clock.set({2024, 3, 15, 5, 17, 10, 0, 0});  // 5:10 PM
    r.sim.writeFile("notes.txt", "x\n", FileStamp{1991, 1, 5, 9, 5, 0});
    r.source.cursorName = "notes.txt";
    r.sim.key(key::Enter);
    EXPECT_TRUE(r.print());
    const auto lines = linesOf(r.lpt1());
    ASSERT_GE(lines.size(), 7u);
    const std::string h(15, '\xC4');
    // The widths add up to 78: 1 + 15 + 1 + 60 + 1 here, and 1 + 15 + 1 + 25 + 1 + 10 + 1 + 23 + 1
    // in the divided rules.
    EXPECT_EQ(lines[0], "\xDA" + h + "\xC2" + std::string(60, '\xC4') + "\xBF");
    EXPECT_EQ(lines[1], "\xB3 Filename:     \xB3 NOTES.TXT" + std::string(50, ' ') + "\xB3");
    EXPECT_EQ(lines[2], "\xC3" + h + "\xC5" + std::string(25, '\xC4') + "\xC2" +
                            std::string(10, '\xC4') + "\xC2" + std::string(23, '\xC4') + "\xB4");
    // The literal is split before "File" because F is a hex digit and would otherwise be read as
    // part of the \xB3 escape.
    EXPECT_EQ(lines[3],
              "\xB3 Current date: \xB3 Mar. 15 2024   5:10 PM  \xB3"
              "File Date:\xB3 Jan.  5 1991   9:05 AM\xB3");
    EXPECT_EQ(lines[4], "\xC0" + h + "\xC1" + std::string(25, '\xC4') + "\xC1" +
                            std::string(10, '\xC4') + "\xC1" + std::string(23, '\xC4') + "\xD9");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "x");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].size(), 78u) << i;

    // With the box translation the rules print as the user's characters.
    RunRig t;
    t.settings().setHeaderOff(0);
    t.settings().setBoxTranslation(1);
    t.sim.writeFile("A.TXT", "x\n");
    t.sim.key(key::Enter);
    EXPECT_TRUE(t.print());
    EXPECT_EQ(linesOf(t.lpt1())[0], "+" + std::string(15, '-') + "+" + std::string(60, '-') + "+");
}

TEST(PrintRun, PageRangeThreeToFour) {
    RunRig r;
    r.settings().setPmode(1);
    r.sim.writeFile("A.TXT", numberedLines(1, 320));  // six pages
    r.sim.key(key::Enter);
    r.sim.type("3");
    r.sim.key(key::Enter);
    r.sim.type("4");
    r.sim.key(key::Enter);
    EXPECT_TRUE(r.print(true));
    // Page 3 follows the last line end of page 2 without a form feed.
    EXPECT_EQ(r.lpt1(), "\r\n" + printedLines(116, 231) + "\r");
    // The range must not outlive its run, or the next print on the same job would skip pages.
    EXPECT_FALSE(r.job.rangeActive);
    EXPECT_EQ(r.job.rangeFirst, 1);
}

TEST(PrintRun, PageRangeThreeToThreeWithHeaderAndZeroStart) {
    RunRig r;
    r.settings().setPmode(1);
    r.settings().setHeaderOff(0);
    r.sim.writeFile("A.TXT", numberedLines(1, 320));
    r.sim.key(key::Enter);
    r.sim.type("3");
    r.sim.keys({key::Enter, key::Enter});  // empty last page: the start page only
    EXPECT_TRUE(r.print(true));
    const std::string out = r.lpt1();
    // The header is printed even though the range begins at page 3.
    EXPECT_EQ(static_cast<std::uint8_t>(out[0]), 218);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\x0c'), 1);
    EXPECT_EQ(out.substr(out.size() - 4), "\x0c\r\n\r");

    // Start page 0 is page 1.
    RunRig z;
    z.settings().setPmode(1);
    z.sim.writeFile("A.TXT", numberedLines(1, 120));
    z.sim.key(key::Enter);
    z.sim.type("0");
    z.sim.keys({key::Enter, key::Enter});
    EXPECT_TRUE(z.print(true));
    EXPECT_EQ(z.lpt1(), printedLines(1, 57) + "\r");
}

TEST(PrintRun, SingleSheetEscAtSheetThreeGoesOnWithTheNextFile) {
    RunRig r;
    r.settings().setPmode(1);
    r.settings().setSingleSheet(1);
    r.sim.writeFile("A.TXT", numberedLines(1, 150));
    r.sim.writeFile("B.TXT", "b\n");
    r.source.tagged = {{"A.TXT", 1}, {"B.TXT", 1}};
    r.keyboard.delay = 1L << 40;  // the keys are for the prompts
    r.sim.keys({key::Space, key::Space, key::Esc, key::Space});
    EXPECT_TRUE(r.print());
    const std::string a = printedLines(1, 115);
    EXPECT_EQ(r.lpt1(), a.substr(0, a.size() - 2) + "\r" + "b\r\n\r\x0c");
    // An empty script shows that the four prompts used up the four keys.
    EXPECT_TRUE(r.sim.sim().scriptEmpty());
}

// Unlike Esc at a later sheet, Esc here ends the whole run. A had already been taken from the
// list, so only B is still tagged.
TEST(PrintRun, SingleSheetEscAtTheFirstSheetEndsTheRun) {
    RunRig r;
    r.settings().setSingleSheet(1);
    r.sim.writeFile("A.TXT", "a\n");
    r.sim.writeFile("B.TXT", "b\n");
    r.source.tagged = {{"A.TXT", 1}, {"B.TXT", 1}};
    r.sim.key(key::Esc);
    EXPECT_TRUE(r.print());
    EXPECT_EQ(r.lpt1(), "");
    EXPECT_EQ(r.source.tagged.size(), 1u);
}

// [T] drops the rest of B and its second copy but goes on to C, while a second Esc in the box ends
// the run before B.
TEST(PrintRun, StopBoxThisFileAndAbortAll) {
    RunRig r;
    r.sim.writeFile("A.TXT", "aaaa\n");
    r.sim.writeFile("B.TXT", std::string(100, 'b'));
    r.sim.writeFile("C.TXT", "c\n");
    r.source.tagged = {{"A.TXT", 1}, {"B.TXT", 2}, {"C.TXT", 1}};
    // The first ten questions are answered no and the eleventh sees the Esc. A uses five of them,
    // its LF included, so B stops after its sixth character.
    r.keyboard.delay = 10;            // five characters of A, then six of B
    r.sim.sim().typeAhead(key::Esc);  // pressed while the run works
    r.sim.key(key::ofChar('t'));
    EXPECT_TRUE(r.print());
    // The pieces stay separate literals because the letters b and c after \x0c would be taken as
    // more hex digits.
    EXPECT_EQ(r.lpt1(),
              "aaaa\r\n\r\x0c"
              "bbbbbb\r\x0c"
              "c\r\n\r\x0c");
    EXPECT_EQ(r.beepsOf(BeepKind::error), 1);

    RunRig all;
    auto end = all.settings().printerCode(PrinterCode::end);
    end[0] = 'E', end[1] = 255;
    all.sim.writeFile("A.TXT", "aaaa\n");
    all.sim.writeFile("B.TXT", "b\n");
    all.source.tagged = {{"A.TXT", 1}, {"B.TXT", 1}};
    all.keyboard.delay = 2;
    all.sim.sim().typeAhead(key::Esc);
    all.sim.key(key::Esc);
    EXPECT_TRUE(all.print());
    // The third question sees the Esc, so three letters get out. Aborting sends the form feed
    // without a CR before it, and the end code still follows.
    EXPECT_EQ(all.lpt1(),
              "aaa\x0c"
              "E");
}

// The track is 74 cells, columns 3 to 76. A file of 100 bytes does not divide evenly into it,
// which is where a bar could run over into the frame.
TEST(PrintRun, ProgressBarStaysInItsTrack) {
    RunRig r;
    r.sim.writeFile("A.TXT", std::string(100, 'x'));
    r.sim.key(key::Enter);
    EXPECT_TRUE(r.print());
    EXPECT_EQ(r.job.progressCells, 74);
    const std::string row = r.sim.row(3);
    EXPECT_EQ(row[2], '\xB0');
    EXPECT_EQ(row.substr(3, 74), std::string(74, '\xC4'));
    EXPECT_EQ(row[77], '\xDB');
    EXPECT_EQ(row[78], '\xBC');  // the box's corner is untouched

    RunRig big;
    big.sim.writeFile("A.TXT", std::string(74000, 'x'));
    big.sim.key(key::Enter);
    EXPECT_TRUE(big.print());
    EXPECT_EQ(big.job.progressCells, 74);
    // 74000 bytes over 74 cells makes 1000 bytes a step.
    EXPECT_EQ(big.job.stepBytes, 1000u);
}

TEST(PrintRun, TargetFileGetsBothRunsAppended) {
    RunRig r;
    r.settings().setOutputTarget(2);
    auto name = r.settings().deviceName();
    // The name is copied in without a terminator, so the field is zeroed first. Otherwise the tail
    // of a longer earlier name would stay attached.
    std::fill(name.begin(), name.end(), 0);
    const std::string file = "OUT.PRN";
    std::copy(file.begin(), file.end(), name.begin());
    r.sim.writeFile("A.TXT", "one\n");
    r.source.tagged = {{"A.TXT", 1}};
    EXPECT_TRUE(r.print());
    r.sim.writeFile("A.TXT", "two\n");
    r.source.tagged = {{"A.TXT", 1}};
    EXPECT_TRUE(r.print());
    // The second run must add to the file, not replace it.
    EXPECT_EQ(r.sim.readFile("OUT.PRN"),
              "one\r\n\r\x0c"
              "two\r\n\r\x0c");

    // The form feed item adds the code at the end of the file.
    EXPECT_FALSE(r.sim.run([&] { r.output.formFeedNow(); }));
    EXPECT_EQ(r.sim.readFile("OUT.PRN"),
              "one\r\n\r\x0c"
              "two\r\n\r\x0c"
              "\x0c");
}

// A is both input and output. It is passed over with an error beep, and B is then appended to its
// old content.
TEST(PrintRun, OutputIntoATaggedFileSkipsThatFile) {
    RunRig r;
    r.settings().setOutputTarget(2);
    auto name = r.settings().deviceName();
    std::fill(name.begin(), name.end(), 0);
    const std::string file = "A.TXT";
    std::copy(file.begin(), file.end(), name.begin());
    r.sim.writeFile("A.TXT", "a\n");
    r.sim.writeFile("B.TXT", "b\n");
    r.source.tagged = {{"A.TXT", 1}, {"B.TXT", 1}};
    EXPECT_TRUE(r.print());
    EXPECT_EQ(r.sim.readFile("A.TXT"), "a\nb\r\n\r\x0c");
    EXPECT_EQ(r.beepsOf(BeepKind::error), 1);
}

// The target is opened before the first file is taken from the list, so a failure there leaves the
// tags as they were for another try.
TEST(PrintRun, TargetThatCannotBeOpened) {
    RunRig r;
    r.settings().setOutputTarget(2);
    auto name = r.settings().deviceName();
    std::fill(name.begin(), name.end(), 0);
    const std::string file = "NODIR\\X.PRN";
    std::copy(file.begin(), file.end(), name.begin());
    r.sim.writeFile("A.TXT", "a\n");
    r.source.tagged = {{"A.TXT", 1}};
    r.sim.key(key::Space);  // "Press a key"
    EXPECT_TRUE(r.print());
    EXPECT_EQ(r.sim.row(2).substr(2, 31), " Printer not ready. Press a key");
    EXPECT_EQ(r.sim.cell(2, 2).attr, 0x40);
    EXPECT_EQ(r.source.tagged.size(), 1u);  // nothing was taken
    EXPECT_EQ(r.sim.readFile("A.TXT"), "a\n");
    EXPECT_TRUE(r.sim.sim().scriptEmpty());
}

// A redirect follows whatever print run came before it on the same job: a
// page range that ran out, a single file without tags, a tagged run.
TEST(PrintRun, RedirectStartsFreshAfterAPrintRun) {
    // `before` only labels a failure. `range` and `tagged` choose which print run comes first.
    struct Case {
        const char* before;
        bool range;
        bool tagged;
    };
    const Case cases[] = {
        {"range 1 to 1", true, false}, {"single file", false, false}, {"tagged file", false, true}};
    for (const Case& c : cases) {
        RunRig r;
        r.settings().setPmode(1);
        r.sim.writeFile("A.TXT", numberedLines(1, 120));
        r.sim.writeFile("B.TXT", "b\n");
        r.sim.writeFile("C.TXT", "c\n");
        if (c.tagged) {
            r.source.tagged = {{"A.TXT", 1}};
        } else {
            r.sim.key(key::Enter);  // the name box
        }
        if (c.range) {
            r.sim.type("1");
            r.sim.keys({key::Enter, key::Enter});
        }
        ASSERT_TRUE(r.print(c.range)) << c.before;

        r.source.tagged = {{"B.TXT", 1}, {"C.TXT", 1}};
        r.sim.type("OUT.TXT");
        r.sim.key(key::Enter);
        ASSERT_TRUE(r.redirect()) << c.before;
        // Redirected text has CR LF line ends but no closing CR or form feed, and a page range
        // left over from the first run would cut it short.
        EXPECT_EQ(r.sim.readFile("OUT.TXT"), "b\r\nc\r\n") << c.before;
        EXPECT_TRUE(r.source.tagged.empty()) << c.before;

        // Nothing tagged now: the file under the cursor is written.
        r.sim.type("OUT2.TXT");
        r.sim.key(key::Enter);
        ASSERT_TRUE(r.redirect()) << c.before;
        EXPECT_EQ(r.sim.readFile("OUT2.TXT").substr(0, 8), "line 1\r\n") << c.before;
    }
}

TEST(PrintRun, AskCopies) {
    struct Case {
        const char* typed;
        std::uint8_t expected;
    };
    // 150 is capped at 99 and 0 is accepted as it is. An empty entry or one that is no number
    // leaves the 7 already there.
    const Case cases[] = {{"5", 5}, {"150", 99}, {"0", 0}, {"", 7}, {"x", 7}};
    for (const Case& c : cases) {
        RunRig r;
        r.source.cursorCopies = 7;
        r.sim.type(c.typed);
        r.sim.key(key::Enter);
        EXPECT_FALSE(r.sim.run([&] { r.run.askCopies(r.source); })) << c.typed;
        EXPECT_EQ(r.source.cursorCopies, c.expected) << c.typed;
    }
}

TEST(PrintRun, ArbitrarySettingsNeverCrashOrHang) {
    // The fixed seed gives the same settings and text on each run, so a failing round can be
    // repeated.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // The byte comes from bits 16 to 23, since the low bits of such a generator repeat after
        // very few steps.
        return static_cast<std::uint8_t>(seed >> 16);
    };
    for (int round = 0; round < 20; ++round) {
        RunRig r;
        for (auto& b : r.settings().image())
            b = next();
        r.settings().setOutputTarget(0);  // keep the output inside the test's directory
        r.settings().setSingleSheet(static_cast<std::uint8_t>(round % 2));
        // A margin from random bytes could reach 65535 columns on each line, so it is held below
        // 3000 to keep the output small.
        r.settings().setLeftMargin(static_cast<std::uint16_t>(r.settings().leftMargin() % 3000));
        std::string text;
        for (int i = 0; i < 6000; ++i)
            text += static_cast<char>(next());
        r.sim.writeFile("A.TXT", text);
        r.source.tagged = {{"A.TXT", 2}};
        for (int k = 0; k < 40; ++k)
            r.sim.key(key::Space);
        r.print();  // ends by itself or when the prompts have had their keys
        EXPECT_EQ(r.sim.readFile("A.TXT"), text);
        EXPECT_LE(r.job.progressCells, 74);
    }
}

}  // namespace
}  // namespace qv::test
