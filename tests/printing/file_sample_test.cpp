/*
 * Measures the left margin, longest line, form feeds and tabs at the start of a text, and follows
 * the results from the bare scan through the inspection windows to a print that deletes the
 * margin. The screen tests write a file, rebuild the list so that the command finds it, run the
 * command and read the values back from screen cells. The results also stay in the print job,
 * where the print picks up the margin. The longest line is shown differently from how it is
 * stored, so stored and shown values have separate tests.
 */
#include "printing/file_sample.h"

#include <gtest/gtest.h>

#include "filelist/list_fixture.h"
#include "printing/run_rig.h"

namespace qv::test {
namespace {

std::string lines(const std::string& line, int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += line + "\n";
    return s;
}

// A value of the inspection window (columns 42 to 45) without its blanks.
std::string valueAt(const SimApp& t, int row) {
    std::string v = t.row(row).substr(42, 4);
    // An all-blank field comes out empty: npos erases everything, and the npos + 1 below wraps to
    // 0.
    v.erase(0, v.find_first_not_of(' '));
    return v.substr(0, v.find_last_not_of(' ') + 1);
}

InspectionResults inspect(const std::string& text) {
    return inspectSample(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(FileInspection, SampleRules) {
    struct Case {
        const char* what;
        std::string text;
        bool formFeeds, tabs, marginFound;
        std::uint16_t foundMargin, longestLine;
    };
    const std::string indented = "first line\nsecond\n" + lines("        text", 5);
    // The margin is the smallest indent from the third line on, and text in column 0 there means
    // none. If no such line can be measured it is 999 and still counts as found. Length is
    // measured from the second line on, so the 200 characters of a first line are ignored but 1500
    // in the second give 999. In the last case a tab makes a margin of 1, yet a tab and a letter
    // have length 1, not 2.
    const Case cases[] = {
        {"indented from the third line", indented, false, false, true, 8, 12},
        {"third line starts with text", "a\n b\nc\n  d\n", false, false, false, 0, 3},
        {"first line and second margin unmeasured",
         std::string(200, 'x') + "\n  two\n" + lines("    four", 3), false, false, true, 4, 8},
        {"blank and empty lines unmeasured", "a\n    x\n\n  \t \n    y\n", false, true, true, 4, 5},
        {"CR left out of the length", "a\r\nbcd\r\n  e\r\n", false, false, true, 2, 3},
        {"longest line of 80", "a\n" + std::string(80, 'y') + "\nz\n", false, false, false, 0, 80},
        {"longer lines count as 999", "a\n" + std::string(1500, 'y') + "\n", false, false, true,
         999, 999},
        {"one line without a line feed", "no line feed", false, false, true, 999, 0},
        {"form feeds and tabs", "a\fb\n\tc\n\td\n", true, true, true, 1, 1},
    };
    for (const Case& c : cases) {
        const InspectionResults r = inspect(c.text);
        EXPECT_EQ(r.formFeedsFound, c.formFeeds) << c.what;
        EXPECT_EQ(r.tabsFound, c.tabs) << c.what;
        EXPECT_EQ(r.marginFound, c.marginFound) << c.what;
        EXPECT_EQ(r.foundMargin, c.foundMargin) << c.what;
        EXPECT_EQ(r.longestLine, c.longestLine) << c.what;
    }
}

// F8 on the slot under the cursor: both windows, the name on the frame and
// the four values.
class InspectionScreen : public ListTest {};

TEST_F(InspectionScreen, WindowsNameAndValues) {
    t.writeFile("A.TXT", "first\nsecond\n" + lines("        text", 3));
    build();
    // No key is queued, so the windows stay up and their cells can be read.
    t.run([&] { app().commands.run(Command::inspectFile); });
    const SettingsRecord& s = app().settings;
    EXPECT_EQ(t.row(7).substr(29, 5), "A.TXT");
    EXPECT_EQ(t.cell(7, 29).attr, s.mark());
    // 201 and 188 are the double-line top left and bottom right corners of code page 437, so the
    // frame spans rows 7 to 12 and columns 27 to 47. The shadow lies one row and one column
    // beyond.
    EXPECT_EQ(t.cell(7, 27).ch, 201);  // the frame
    EXPECT_EQ(t.cell(12, 47).ch, 188);
    EXPECT_EQ(t.cell(13, 48).attr, s.normal());  // the shadow
    EXPECT_EQ(t.row(8).substr(29, 17), "FORMFEEDS:     No");
    EXPECT_EQ(t.row(9).substr(29, 16), "LEFT MARGIN:   8");
    EXPECT_EQ(t.row(10).substr(29, 17), "TABS:          No");
    // The longest line is 8 blanks and 4 letters, 12 in all, and is shown as one less.
    EXPECT_EQ(t.row(11).substr(29, 16), "LONGEST LINE: 11");
    EXPECT_EQ(t.cell(11, 44).attr, s.highlite());
}

TEST(InspectionValues, LongestLineRulesAndKeyEndsIt) {
    struct Case {
        std::string text;
        const char* margin;
        const char* longest;
    };
    // A stored length of 80 shows as 79 and 1 stays 1, while the 0 of a text without any line end
    // shows as 999.
    const Case cases[] = {
        {"a\n" + std::string(80, 'y') + "\nz\n", "No", "79"},
        {"one line", "999", "999"},
        {"a\nb\n", "999", "1"},  // one less than 1 shows as 1
        {"a\f\n\tb\n\tc\n", "1", "1"},
    };
    for (const Case& c : cases) {
        SimApp t;
        t.writeFile("A.TXT", c.text);
        t.run([&] { t.app().mainLoop.rebuild(); });
        const Cell before = t.cell(9, 42);
        // The key is queued before the command runs, so the windows open and close within this one
        // run.
        t.key(key::Space);
        EXPECT_FALSE(t.run([&] { t.app().commands.run(Command::inspectFile); }));
        EXPECT_EQ(t.cell(9, 42), before);  // closed after the key
        EXPECT_TRUE(t.app().screen.windowStack().empty());
        // The results outlive the windows. A margin of 999 counts as found, and the std::string
        // makes this a comparison of text, not of pointers.
        EXPECT_EQ(t.app().printJob.inspection.marginFound, c.margin != std::string("No"));
        // This second run has no key waiting, which leaves the values on the screen.
        t.run([&] { t.app().commands.run(Command::inspectFile); });
        EXPECT_EQ(valueAt(t, 9), c.margin) << c.text.substr(0, 10);
        EXPECT_EQ(valueAt(t, 11), c.longest) << c.text.substr(0, 10);
    }
    SimApp dir;
    dir.makeDirectory("SUB");
    dir.run([&] { dir.app().mainLoop.rebuild(); });
    EXPECT_FALSE(dir.run([&] { dir.app().commands.run(Command::inspectFile); }));
    EXPECT_TRUE(dir.app().screen.windowStack().empty());
}

// Only the first 10,240 bytes are looked at.
TEST(InspectionValues, SampleIsTheFirst10240Bytes) {
    SimApp t;
    std::string text = "a\n" + lines("  x", 3);
    // The text so far is 14 bytes, and blanks fill it to exactly the sample size. The form feed,
    // the tab and the unindented line that follow would each change one of the values below if
    // they were read.
    text += std::string(kInspectionSample - text.size(), ' ');
    t.writeFile("A.TXT", text + "\f\t\nno margin\n");
    t.run([&] { t.app().mainLoop.rebuild(); });
    t.run([&] { t.app().commands.run(Command::inspectFile); });
    EXPECT_EQ(valueAt(t, 8), "No");
    EXPECT_EQ(valueAt(t, 9), "2");
    EXPECT_EQ(valueAt(t, 10), "No");
}

// One read, whatever the file's size: the 64 KB that tell how the file reads
// hold the text's first 10,240 characters.
TEST(InspectionValues, OneReadOfTheSample) {
    SimApp t;
    // Each line is 100 bytes with its line feed, 1,000,000 in all, far more than one read asks
    // for.
    t.writeFile("A.TXT", lines(std::string(99, 'x'), 10000));
    CountingFiles files(t);
    PrintJob job;
    FileInspector inspector(t.app().settings, job, files, t.app().screen, t.app().input,
                            t.app().mouse);
    inspector.inspectFile("A.TXT", false);
    EXPECT_EQ(files.asked, std::vector<std::size_t>{kEncodingSample});
    // 10,240 / 100 gives 102: the 40 bytes left over have no line end and are not counted.
    EXPECT_EQ(job.inspection.lineCount, kInspectionSample / 100);
}

// A print with the margin deletion inspects every file (and copy) first,
// without a window, and removes the margin found after every line end.
class DeletionRig : public RunRig {
public:
    // The base class is built first, so the job and settings passed here already exist. The
    // inspector fills the same job that the run prints from.
    FileInspector inspector{
        settings(),     job, sim.app().platform.files, sim.app().screen, sim.app().input,
        sim.app().mouse};
    DeletionRig() {
        run.setInspection(&inspector);
        settings().setDeleteLeftMargin(1);
        settings().setPmode(1);
    }
};

TEST(InspectionValues, MarginDeletionInAPrint) {
    DeletionRig r;
    r.sim.writeFile("A.TXT", "top\nsecond\n        one\n            two\n        three\n");
    r.sim.writeFile("B.TXT", "top\n  x\n    y\n      z\n");
    r.sim.writeFile("C.TXT", "top\n  x\nletter\n    y\n");
    r.source.tagged = {{"A.TXT", 1}, {"B.TXT", 2}, {"C.TXT", 1}};
    EXPECT_TRUE(r.print());
    // The third line on has indents of 8, 12 and 8, so 8 columns go and "two" keeps 4.
    const std::string a = "top\r\nsecond\r\none\r\n    two\r\nthree\r\n\r\x0c";
    // The margin is 4, from indents of 4 and 6. The second line has only 2 blanks and loses just
    // those, since the deletion stops at text. B.TXT is tagged with 2 copies and so appears twice
    // in the output.
    const std::string b = "top\r\nx\r\ny\r\n  z\r\n\r\x0c";
    // "letter" stands in column 0 on the third line, so there is no margin and every indent stays.
    const std::string c = "top\r\n  x\r\nletter\r\n    y\r\n\r\x0c";
    EXPECT_EQ(r.lpt1(), a + b + b + c);
    EXPECT_TRUE(r.sim.app().screen.windowStack().empty());
}

}  // namespace
}  // namespace qv::test
