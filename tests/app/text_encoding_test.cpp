// One rule for every reader of a file's text: a UTF-8 file prints and shows
// exactly as its code-page-437 form does, and a file that is not UTF-8 as it
// always has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/file_sample.h"
#include "printing/run_rig.h"
#include "screen/keys.h"
#include "viewer/text_viewer.h"

namespace qv::test {
namespace {

using namespace std::string_literals;

struct Case {
    const char* what;
    std::string text;    // the file
    std::string cp437;   // what it reads as
    const char* choice;  // QUENVARIL_TEXT
    std::vector<KeyCode> viewKeys{};
};

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Lines of 63 bytes and a line feed: a character at offset 2,559 is cut by
// the end of the print run's first block.
const std::string kBlockLines = repeated(std::string(63, 'x') + "\n", 39) + std::string(63, 'y');
// A first line of 10,200 bytes: the second one reaches the end of the
// viewer's window (two halves of 5,120 bytes) at its 39th byte.
const std::string kWindowLine = std::string(10200, 'x') + "\n" + std::string(38, 'y');
const std::string kLongLines = repeated(std::string(63, 'a') + "\n", 1100);

const Case kCases[] = {
    {"letters", "Überweisung an Jürgen Müller\nGrüße aus Köln – Straße\n",
     "\x9A"
     "berweisung an J\x81rgen M\x81ller\nGr\x81\xE1"
     "e aus K\x94ln - Stra\xE1"
     "e\n",
     "auto"},
    {"boxes and shades", "┌──┐\n│░▒│\n└▓█┘\n",
     "\xDA\xC4\xC4\xBF\n\xB3\xB0\xB1\xB3\n\xC0\xB2\xDB\xD9\n", "auto"},
    {"dashes and quotes", "“Ja” – ‘nein’ — so…\n", "\"Ja\" - 'nein' -- so...\n", "auto"},
    {"no form", "日本語 ok\n", "??? ok\n", "auto"},
    {"control glyphs", "☺ • ♪ ◙ ⌂ ü\n", ":) o ? ? ? \x81\n", "auto"},
    {"cut at a block end", kBlockLines + "üz\n", kBlockLines + "\x81z\n", "auto", {key::PgDn}},
    {"cut at the window's end", kWindowLine + "üz\n", kWindowLine + "\x81z\n", "auto"},
    {"invalid byte, converted", "M\xFCller ü\n", "M?ller \x81\n", "utf-8"},
    {"invalid byte past the sample",
     "ü\n" + kLongLines +
         "\xFF"
         "after\n",
     "\x81\n" + kLongLines + "?after\n",
     "auto",
     {key::End}},
    {"code page 437",
     "\x9A"
     "ber M\x81ller \xDA\xC4\xBF\n",
     "\x9A"
     "ber M\x81ller \xDA\xC4\xBF\n",
     "auto"},
    {"pure ASCII", "plain text\r\n\tand a tab\n", "plain text\r\n\tand a tab\n", "auto"},
    {"columns", "ü\tx\n" + repeated("ü", 100) + "\nend\n",
     "\x81\tx\n" + repeated("\x81", 100) + "\nend\n", "auto"},
    {"byte for byte when asked", "Müller\n", "M\xC3\xBCller\n", "cp437"},
};

class TextReaders : public ::testing::Test {
protected:
    RunRig r;

    void setChoice(const char* choice) { r.sim.sim().system.setVariable("QUENVARIL_TEXT", choice); }

    std::string printed(const std::string& name) {
        const std::size_t before = r.lpt1().size();
        r.source.tagged = {{name, 1}};
        EXPECT_TRUE(r.print()) << name;
        return r.lpt1().substr(before);
    }

    std::vector<std::string> viewed(const std::string& name, const std::vector<KeyCode>& keys) {
        App& app = r.sim.app();
        TextViewer viewer(app.platform.files, app.platform.wait, app.settings, app.screen,
                          app.input, app.mouse, app.menuBar, [name] { return name; });
        for (KeyCode k : keys) {
            r.sim.key(k);
        }
        r.sim.run([&] { viewer.runViewer(); });
        std::vector<std::string> rows;
        for (int row = 0; row < 24; ++row) {
            rows.push_back(r.sim.row(row));
        }
        return rows;
    }
};

TEST_F(TextReaders, EveryTextPrintsAndShowsAsItsCodePage437Form) {
    for (const Case& c : kCases) {
        r.sim.writeFile("U.TXT", c.text);
        r.sim.writeFile("C.TXT", c.cp437);
        setChoice(c.choice);
        const std::string stream = printed("U.TXT");
        const std::vector<std::string> rows = viewed("U.TXT", c.viewKeys);
        setChoice("cp437");
        EXPECT_EQ(stream, printed("C.TXT")) << c.what;
        EXPECT_EQ(rows, viewed("C.TXT", c.viewKeys)) << c.what;
    }
}

TEST_F(TextReaders, TheViewerShowsTheConvertedRows) {
    r.sim.writeFile("U.TXT", kCases[0].text);
    const std::vector<std::string> rows = viewed("U.TXT", {});
    EXPECT_EQ(rows[0].substr(0, 29),
              "\x9A"
              "berweisung an J\x81rgen M\x81ller ");
    EXPECT_EQ(rows[1].substr(0, 24),
              "Gr\x81\xE1"
              "e aus K\x94ln - Stra\xE1"
              "e ");
}

// A line of 70 two-byte characters fits the right margin of 80: counted by
// its bytes it would wrap and take twice the pages.
TEST_F(TextReaders, ThePreviewAndTheInspectionCountCharacters) {
    const std::string line = repeated("ü", 70) + "\n";
    r.sim.writeFile("U.TXT", repeated(line, 100));
    r.sim.writeFile("C.TXT", repeated(repeated("\x81", 70) + "\n", 100));
    App& app = r.sim.app();
    for (const char* name : {"U.TXT", "C.TXT"}) {
        r.source.cursorName = name;
        ASSERT_FALSE(r.sim.run([&] { r.run.previewPass(r.source, 18, 45); })) << name;
        EXPECT_EQ(r.job.pageNumber, 2) << name;
        FileInspector inspector(app.settings, r.job, app.platform.files, app.screen, app.input,
                                app.mouse);
        inspector.inspectFile(name, false);
        EXPECT_EQ(r.job.inspection.longestLine, 70) << name;
        EXPECT_EQ(r.job.inspection.lineCount, 100) << name;
    }
}

}  // namespace
}  // namespace qv::test
