#include "printing/page_preview.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "printing/run_rig.h"
#include "screen/keys.h"

namespace qv::test {
namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

class PreviewRig : public RunRig {
public:
    PagePreview preview{settings(), run, sim.app().screen, sim.app().input, sim.app().mouse};
    // True when the preview ended by itself.
    bool runPreview() {
        return !sim.run([&] { preview.runPreview(source); });
    }
    // The four count fields, columns 45 to 49 of rows 18 to 21.
    std::array<std::string, 4> counts() const {
        std::array<std::string, 4> c;
        for (int m = 0; m < 4; ++m)
            c[static_cast<std::size_t>(m)] = sim.row(18 + m).substr(45, 5);
        return c;
    }
};

using Counts = std::array<std::string, 4>;

TEST(PagePreview, CountsPerMode) {
    struct Case {
        const char* what;
        std::string text;
        bool header, numbers;
        Counts counts;
    };
    const Case cases[] = {
        {"120 short lines",
         repeat("line\n", 120),
         false,
         false,
         {"    2", "    3", "    3", "    3"}},
        {"57 lines: no empty last page",
         repeat("x\n", 57),
         false,
         false,
         {"    1", "    1", "    1", "    1"}},
        {"form feed at the end",
         repeat("x\n", 10) + "\f" + repeat("x\n", 10) + "\f",
         false,
         false,
         {"    2", "    1", "    1", "    1"}},
        {"empty lines squeezed",
         repeat("x\n\n", 60),
         false,
         false,
         {"    2", "    3", "    3", "    2"}},
        {"112 lines", repeat("x\n", 112), false, false, {"    2", "    2", "    2", "    2"}},
        {"112 lines, header",
         repeat("x\n", 112),
         true,
         false,
         {"    2", "    3", "    3", "    3"}},
        {"115 lines", repeat("x\n", 115), false, false, {"    2", "    2", "    2", "    2"}},
        {"115 lines, numbers",
         repeat("x\n", 115),
         false,
         true,
         {"    2", "    3", "    3", "    3"}},
    };
    for (const Case& c : cases) {
        PreviewRig r;
        r.settings().setPmode(2);
        r.settings().setHeaderOff(c.header ? 0 : 1);
        r.settings().setLineNumbers(c.numbers ? 1 : 0);
        r.sim.writeFile("A.TXT", c.text);
        EXPECT_FALSE(r.runPreview()) << c.what;  // waits for a key at the end
        EXPECT_EQ(r.counts(), c.counts) << c.what;
        EXPECT_EQ(r.settings().pmode(), 3) << c.what;  // while it waits
        EXPECT_EQ(r.lpt1(), "") << c.what;
        EXPECT_EQ(r.beepsOf(BeepKind::error), 0) << c.what;
    }
}

TEST(PagePreview, WindowTexts) {
    PreviewRig r;
    r.sim.writeFile("A.TXT", "x\n");
    const std::uint8_t today = r.settings().today();
    EXPECT_FALSE(r.runPreview());
    EXPECT_EQ(r.sim.row(16).substr(1, 5), "A.TXT");
    EXPECT_EQ(r.sim.row(16).substr(13, 50),
              " In print mode   \xBA                 will print     ");
    EXPECT_EQ(r.sim.row(17).substr(1, 78), std::string(78, '\xCD'));
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(r.sim.row(18 + m).substr(1, 59),
                  std::string(23, ' ') + char('0' + m) + "     \xBA                  1 page(s). ");
    }
    EXPECT_EQ(r.sim.cell(15, 0).ch, 201);
    EXPECT_EQ(r.sim.cell(22, 79).ch, 188);
    EXPECT_EQ(r.sim.cell(21, 49).attr, today);
    EXPECT_EQ(r.sim.cell(16, 40).attr, today);
}

// A key or the right button ends the wait (the left button does not); pmode,
// the window box and the cursor are as they were.
TEST(PagePreview, LeavingRestoresTheScreen) {
    for (const bool byKey : {true, false}) {
        PreviewRig r;
        r.sim.app().mouse.resetMouse();
        r.settings().setPmode(2);
        r.sim.writeFile("A.TXT", "x\n");
        TextScreen& screen = r.sim.app().screen;
        screen.windowBox = WindowBox{3, 4, 50, 20};
        screen.moveTo(6, 7);
        r.sim.click(10, 10);
        if (byKey) {
            r.sim.key(key::Enter);
        } else {
            r.sim.click(10, 10, SimButton::right);
        }
        EXPECT_TRUE(r.runPreview());
        EXPECT_EQ(r.sim.sim().keyboard.keysTaken, byKey ? 1 : 0);
        EXPECT_TRUE(screen.windowStack().empty());
        EXPECT_EQ(r.settings().pmode(), 2);
        EXPECT_EQ(screen.windowBox.left, 3);
        EXPECT_EQ(screen.windowBox.bottom, 20);
        EXPECT_EQ(screen.cursorRow, 6);
        EXPECT_EQ(screen.cursorCol, 7);
    }
}

TEST(PagePreview, EscEndsAtOnce) {
    PreviewRig r;
    r.settings().setPmode(1);
    r.sim.writeFile("A.TXT", repeat("x\n", 120));
    r.sim.sim().typeAhead(key::Esc);
    r.keyboard.delay = 240 + 20;  // seen 20 characters into mode 1
    EXPECT_TRUE(r.runPreview());  // no wait for a key
    EXPECT_TRUE(r.sim.app().screen.windowStack().empty());
    EXPECT_EQ(r.settings().pmode(), 1);
    EXPECT_EQ(r.job.stopRequest, StopRequest::skipFile);
    // Modes 2 and 3 formatted nothing: the keyboard was not asked again.
    EXPECT_GT(r.keyboard.delay, -5);
}

TEST(PagePreview, FileThatCannotBeOpened) {
    PreviewRig r;
    r.source.cursorName = "NONE.TXT";
    EXPECT_FALSE(r.runPreview());
    EXPECT_EQ(r.beepsOf(BeepKind::error), 4);
    EXPECT_EQ(r.counts(), (Counts{"    1", "    1", "    1", "    1"}));
    EXPECT_EQ(r.sim.app().screen.windowStack().depth(), 1u);  // the preview window only

    PreviewRig closed;
    closed.source.cursorName = "NONE.TXT";
    closed.sim.key(key::Enter);
    EXPECT_TRUE(closed.runPreview());
    EXPECT_TRUE(closed.sim.app().screen.windowStack().empty());
}

class CountingInspection : public FileInspection {
public:
    int calls = 0;
    void inspectFile(const std::string&, bool) override { ++calls; }
};

// A preview leaves nothing behind that a print would see, even when Esc stops
// it in the middle of a wrapped line; it never inspects the file itself.
TEST(PagePreview, LaterPrintIsUnchanged) {
    const std::string text =
        repeat("  a long line of words that wraps at the narrow margin\tand tabs\n", 40);
    auto dress = [](SettingsRecord& s) {
        s.setLeftMargin(3);
        s.setRightMargin(30);
        s.setLineNumbers(1);
        s.setSmartMode(1);
        s.setDeleteLeftMargin(1);
        s.setHeaderOff(0);
    };
    RunRig plain;
    dress(plain.settings());
    plain.sim.writeFile("A.TXT", text);
    plain.sim.key(key::Enter);  // the name box
    ASSERT_TRUE(plain.print());

    PreviewRig r;
    dress(r.settings());
    CountingInspection inspection;
    r.run.setInspection(&inspection);
    r.sim.writeFile("A.TXT", text);
    r.sim.sim().typeAhead(key::Esc);
    r.keyboard.delay = static_cast<long>(2 * text.size() + 700);
    EXPECT_TRUE(r.runPreview());
    EXPECT_EQ(r.job.stopRequest, StopRequest::skipFile);  // stopped, not waiting
    EXPECT_EQ(inspection.calls, 0);
    r.sim.key(key::Enter);
    ASSERT_TRUE(r.print());
    EXPECT_EQ(inspection.calls, 1);
    EXPECT_EQ(r.lpt1(), plain.lpt1());
}

// Each mode reads the file once, the 64 KB that tell how it reads and then
// block by block, and nothing else.
TEST(PagePreview, ReadsTheFileOncePerMode) {
    SimApp sim;
    const std::size_t sampleTail = kEncodingSample % kBlockSize;
    const std::size_t blockRest = kBlockSize - sampleTail;
    sim.writeFile("A.TXT", std::string(kEncodingSample + blockRest + 5 * kBlockSize + 100, 'x'));
    CountingFiles files(sim);
    App& app = sim.app();
    Platform platform{app.platform.video,
                      app.platform.keyboard,
                      app.platform.mouse,
                      app.platform.speaker,
                      app.platform.clock,
                      app.platform.wait,
                      files,
                      app.platform.system,
                      app.platform.text};
    PrintJob job;
    PrinterOutput output{app.settings, job, files, app.screen, app.input};
    PrintRun run{platform,  app.settings, job,          app.screen,
                 app.input, app.mouse,    app.dateTime, output};
    FakeSource source;
    PagePreview preview{app.settings, run, app.screen, app.input, app.mouse};
    sim.run([&] { preview.runPreview(source); });
    // The block the sample ends in takes its rest from the file; then five
    // blocks and the short one where the file ends.
    std::vector<std::size_t> mode{kEncodingSample, blockRest};
    mode.resize(mode.size() + 6, kBlockSize);
    std::vector<std::size_t> expected;
    for (int m = 0; m < 4; ++m) {
        expected.insert(expected.end(), mode.begin(), mode.end());
    }
    EXPECT_EQ(files.asked, expected);
}

// A file of random bytes without line feeds and no right margin: counted
// without a crash, its output held one block at a time.
TEST(PagePreview, BinaryFileWithoutLineFeeds) {
    PreviewRig r;
    r.settings().setRightMargin(0);
    std::mt19937 random(7);
    std::string bytes(256 * 1024, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(random() % 256);
        if (b == '\n')
            b = 'n';
    }
    r.sim.writeFile("A.TXT", bytes);
    EXPECT_FALSE(r.runPreview());
    EXPECT_EQ(r.beepsOf(BeepKind::error), 0);
    EXPECT_LT(r.job.out.capacity(), 64u * 1024);
    EXPECT_NE(r.counts()[0], "    1");  // the form feeds break pages in mode 0
}

}  // namespace
}  // namespace qv::test
