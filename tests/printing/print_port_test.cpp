// Print runs whose LPT1 is a failing device, a CUPS queue or a PDF file, and
// redirect runs.
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "app/app.h"
#include "platform/host/posix/posix_dos_files.h"
#include "platform/sim/sim_platform.h"
#include "printing/run_rig.h"
#include "screen/keys.h"
#include "support/cups_server.h"
#include "support/pdf_text.h"
#include "support/silent_listener.h"

namespace qv::test {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

// Keeps what a row showed at every beep: messages that close again by
// themselves are seen there.
class RowAtBeep : public Speaker {
public:
    explicit RowAtBeep(SimPlatform& sim) : sim_(sim) {}
    void beep(BeepKind kind, unsigned tone1, unsigned tone2, unsigned hundredths) override {
        rows.push_back(sim_.rowText(row));
        attrs.push_back(sim_.cell(row, col).attr);
        sim_.speaker.beep(kind, tone1, tone2, hundredths);
        if (onBeep)
            onBeep(kind);
    }
    int row = 2, col = 8;
    std::vector<std::string> rows;
    std::vector<std::uint8_t> attrs;
    // A run's done beep comes after its last write and before its close.
    std::function<void(BeepKind)> onBeep;

private:
    SimPlatform& sim_;
};

// Host files whose close can report a write error, as a disk that writes back
// late (a network share, a quota) does.
class LateWriteErrors : public PosixDosFiles {
public:
    using PosixDosFiles::PosixDosFiles;
    DosStatus write(FileHandle h, const void* data, std::size_t count,
                    std::size_t& written) override {
        written_.insert(h);
        return PosixDosFiles::write(h, data, count, written);
    }
    DosStatus close(FileHandle h) override {
        const DosStatus status = PosixDosFiles::close(h);
        const bool wasWritten = written_.erase(h) != 0;
        return failWrittenCloses && wasWritten ? DosStatus::failure(dos::writeFault) : status;
    }
    bool failWrittenCloses = false;

private:
    std::set<FileHandle> written_;
};

// A run with LPT1 going where the test says.
class PortRig {
public:
    explicit PortRig(const std::string& lpt1)
        : root(makeRoot()),
          files(configFor(root, lpt1)),
          sim(files),
          speaker(sim),
          platform(withSpeaker(sim.platform(), speaker)),
          app(platform),
          output(app.settings, job, files, app.screen, app.input),
          run(sim.platform(), app.settings, job, app.screen, app.input, app.mouse, app.dateTime,
              output) {}
    ~PortRig() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    static std::filesystem::path makeRoot() {
        static int counter = 0;
        auto path = std::filesystem::temp_directory_path() /
                    ("qv-print-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path);
        return path;
    }
    static PosixConfig configFor(const std::filesystem::path& root, const std::string& lpt1) {
        PosixConfig config;
        config.drives = {{'C', root.string()}};
        config.startDirectory = root.string();
        config.lpt1 = lpt1;
        config.portTimeoutMs = 2000;
        config.papersizeFile = (root / "papersize").string();  // none: A4
        return config;
    }
    static Platform withSpeaker(const Platform& p, Speaker& speaker) {
        return Platform{p.video, p.keyboard, p.mouse,  speaker, p.clock,
                        p.wait,  p.files,    p.system, p.text};
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    std::string readFile(const std::string& name) {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool print() {
        try {
            run.startPrintRun(source, false);
        } catch (const EndOfScript&) {
            return false;
        }
        return true;
    }

    std::filesystem::path root;
    LateWriteErrors files;
    SimPlatform sim;
    RowAtBeep speaker;
    Platform platform;
    App app;
    FakeSource source;
    PrintJob job;
    PrinterOutput output;
    PrintRun run;
};

bool showsNotReady(SimPlatform& sim) {
    return sim.rowText(2).substr(2, 31) == " Printer not ready. Press a key" &&
           sim.cell(2, 2).attr == 0x40;
}

TEST(PrintPort, WritesThatFailEndTheRunWithPrinterNotReady) {
    // The first failing write is a block (defaults) or the start codes' flush.
    for (const bool withCodes : {false, true}) {
        PortRig r("/dev/full");
        if (withCodes) {
            auto init = r.app.settings.printerCode(PrinterCode::initialize);
            init[0] = 27, init[1] = 64, init[2] = 255;
        }
        r.writeFile("A.TXT", std::string(5000, 'a'));
        r.writeFile("B.TXT", "b\n");
        r.source.tagged = {{"A.TXT", 1}, {"B.TXT", 1}};
        r.sim.key(key::Space);  // "Press a key"
        EXPECT_TRUE(r.print()) << withCodes;
        EXPECT_TRUE(showsNotReady(r.sim)) << withCodes;
        EXPECT_TRUE(r.job.writeFailed);
        EXPECT_EQ(r.readFile("A.TXT"), std::string(5000, 'a'));
        // The run stopped at once: B (with the codes, A too) was never taken.
        EXPECT_EQ(r.source.tagged.size(), withCodes ? 2u : 1u) << withCodes;
    }
}

TEST(PrintPort, FailedHeaderFlushIsAFailedWrite) {
    PortRig r("/dev/full");
    r.app.settings.setHeaderOff(0);
    r.writeFile("A.TXT", "a\n");
    r.source.tagged = {{"A.TXT", 1}};
    r.sim.key(key::Space);
    EXPECT_TRUE(r.print());
    EXPECT_TRUE(showsNotReady(r.sim));
}

TEST(PrintPort, WriteErrorReportedAtTheCloseGivesPrinterNotReady) {
    for (const bool redirect : {false, true}) {
        PortRig r("");
        r.files.failWrittenCloses = true;
        r.app.settings.setOutputTarget(2);
        auto name = r.app.settings.deviceName();
        std::fill(name.begin(), name.end(), 0);
        const std::string file = "OUT.PRN";
        std::copy(file.begin(), file.end(), name.begin());
        r.writeFile("A.TXT", "a\n");
        r.source.tagged = {{"A.TXT", 1}};
        if (redirect) {
            r.sim.type("OUT.TXT");
            r.sim.key(key::Enter);
        }
        r.sim.key(key::Space);  // "Press a key"
        if (redirect) {
            bool rebuild = false;
            ASSERT_NO_THROW(rebuild = r.run.redirectToFile(r.source));
            EXPECT_TRUE(rebuild);  // the file is there, whole or not
        } else {
            EXPECT_TRUE(r.print());
        }
        EXPECT_TRUE(r.job.writeFailed) << redirect;
        EXPECT_TRUE(showsNotReady(r.sim)) << redirect;
        EXPECT_EQ(r.readFile(redirect ? "OUT.TXT" : "OUT.PRN"), redirect ? "a\r\n" : "a\r\n\r\x0c");
        EXPECT_TRUE(r.sim.scriptEmpty()) << redirect;
    }
}

TEST(PrintPort, RedirectWithAndWithoutCodes) {
    std::string lines;
    for (int i = 1; i <= 130; ++i)
        lines += "l\n";
    for (const bool codes : {false, true}) {
        PortRig r("");
        auto& s = r.app.settings;
        s.setPmode(1);
        s.setRedirectCodesOff(codes ? 0 : 1);
        auto init = s.printerCode(PrinterCode::initialize);
        init[0] = 27, init[1] = 64, init[2] = 255;
        auto end = s.printerCode(PrinterCode::end);
        end[0] = 'E', end[1] = 255;
        r.writeFile("A.TXT", lines);
        r.sim.type("OUT.TXT");
        r.sim.key(key::Enter);
        bool rebuild = false;
        ASSERT_NO_THROW(rebuild = r.run.redirectToFile(r.source));
        EXPECT_TRUE(rebuild);
        std::string expected = codes ? "\x1b@" : "";
        for (int i = 1; i <= 130; ++i)
            expected += std::string("l") + (i == 57 || i == 115 ? "\x0c" : "") + "\r\n";
        if (codes)
            expected +=
                "\x0c"
                "E";
        EXPECT_EQ(r.readFile("OUT.TXT"), expected) << codes;
        EXPECT_EQ(s.singleSheet(), 0);
        EXPECT_EQ(r.job.runKind, RunKind::print);
    }
}

TEST(PrintPort, RedirectOverExistingFile) {
    for (const bool yes : {false, true}) {
        PortRig r("");
        r.app.settings.setSingleSheet(1);  // no prompts while redirected, kept after
        r.writeFile("A.TXT", "a\n");
        r.writeFile("OUT.TXT", "old");
        r.sim.type("OUT.TXT");
        r.sim.key(key::Enter);
        r.sim.key(key::ofChar(yes ? 'y' : 'n'));
        bool rebuild = false;
        ASSERT_NO_THROW(rebuild = r.run.redirectToFile(r.source));
        EXPECT_EQ(rebuild, yes);
        EXPECT_EQ(r.readFile("OUT.TXT"), yes ? "a\r\n" : "old");
        EXPECT_EQ(r.app.settings.singleSheet(), 1);
    }
}

TEST(PrintPort, RedirectFileThatCannotBeCreated) {
    struct Case {
        const char* name;
        bool exists;
        const char* message;
    };
    const Case cases[] = {
        // A link to nowhere is never created through: access denied.
        {"LINK.TXT", false, "WRITE PROTECT ON / Too many Files"},
        {"NODIR\\X.TXT", false, "WRITE ERROR!  Disk in drive? "},
        {"SUB", true, "WRITE ERROR!  Disk in drive? "},
    };
    for (const Case& c : cases) {
        PortRig r("");
        std::filesystem::create_directory(r.root / "SUB");
        std::filesystem::create_symlink(r.root / "NOWHERE" / "X", r.root / "LINK.TXT");
        r.writeFile("A.TXT", "a\n");
        r.sim.type(c.name);
        r.sim.key(key::Enter);
        if (c.exists)
            r.sim.key(key::ofChar('y'));
        bool rebuild = true;
        ASSERT_NO_THROW(rebuild = r.run.redirectToFile(r.source)) << c.name;
        EXPECT_FALSE(rebuild) << c.name;
        ASSERT_EQ(r.speaker.rows.size(), 1u) << c.name;
        EXPECT_EQ(r.speaker.rows[0].substr(8, std::string(c.message).size()), c.message);
        EXPECT_EQ(r.speaker.attrs[0], 0x4E) << c.name;
        EXPECT_EQ(r.sim.beeps()[0].kind, BeepKind::error) << c.name;
        EXPECT_EQ(r.job.runKind, RunKind::print) << c.name;
    }
}

TEST(PrintPort, FormFeedMessageAlsoWhenNothingWasSent) {
    for (const bool opens : {true, false}) {
        PortRig r(opens ? "" : "/nonexistent/lpt1");
        r.speaker.row = 18;
        r.speaker.col = 24;
        ASSERT_NO_THROW(r.output.formFeedNow());
        ASSERT_EQ(r.speaker.rows.size(), 1u) << opens;
        EXPECT_EQ(r.speaker.rows[0].substr(24, 15), "Form Feed sent!") << opens;
        EXPECT_EQ(r.speaker.attrs[0], r.app.settings.normal()) << opens;
        EXPECT_EQ(r.sim.beeps()[0].kind, BeepKind::done) << opens;
    }
}

// A redirect onto one of its own inputs (the tagged files, or the file under
// the cursor when none is tagged), by any of its names, is refused before the
// overwrite question, so the input is never emptied.
TEST(PrintPort, RedirectOntoAnInputIsRefusedAndCreatesNothing) {
    struct Case {
        bool tagged;
        const char* typed;
        const char* answer;  // to an overwrite question, were one asked
    };
    const Case cases[] = {{true, "B.TXT", "y"}, {true, "b.txt", "n"}, {false, "a.txt", "y"}};
    for (const Case& c : cases) {
        PortRig r("");
        const std::string a(600, 'a'), b = "b\n";
        r.writeFile("A.TXT", a);
        r.writeFile("B.TXT", b);
        if (c.tagged)
            r.source.tagged = {{"A.TXT", 1}, {"B.TXT", 1}};
        r.sim.type(c.typed);
        r.sim.key(key::Enter);
        r.sim.type(c.answer);
        bool rebuild = true;
        ASSERT_NO_THROW(rebuild = r.run.redirectToFile(r.source)) << c.typed;
        EXPECT_FALSE(rebuild) << c.typed;
        EXPECT_EQ(r.readFile("A.TXT"), a) << c.typed;
        EXPECT_EQ(r.readFile("B.TXT"), b) << c.typed;
        ASSERT_EQ(r.speaker.rows.size(), 1u) << c.typed;
        EXPECT_EQ(r.speaker.rows[0].substr(8, 35), "Cannot redirect a file onto itself!");
        EXPECT_EQ(r.sim.beeps()[0].kind, BeepKind::error) << c.typed;
        EXPECT_EQ(r.source.tagged.size(), c.tagged ? 2u : 0u) << c.typed;  // still tagged
    }
}

TEST(PrintPort, CycleKeepsTheSelectorInStep) {
    PortRig r("");
    auto& s = r.app.settings;
    s.setOutputTarget(9);  // out of range in a crafted file
    r.output.refreshOutputTarget();
    EXPECT_EQ(s.outputTarget(), 0);
    EXPECT_EQ(s.deviceSelector(), kSelectorLpt1);
    const std::pair<std::uint8_t, std::uint16_t> steps[] = {
        {1, kSelectorLpt2}, {2, kSelectorNamed}, {0, kSelectorLpt1}};
    for (const auto& [target, selector] : steps) {
        r.output.cycleOutputTarget();
        EXPECT_EQ(s.outputTarget(), target);
        EXPECT_EQ(s.deviceSelector(), selector);
    }
    s.setOutputTarget(2);
    EXPECT_EQ(r.output.targetName(), "prn");
}

TEST(PrintPort, EditDeviceName) {
    PortRig r("");
    r.sim.type("out.prn");
    r.sim.key(key::Enter);
    r.output.editDeviceName();
    r.app.settings.setOutputTarget(2);
    EXPECT_EQ(r.output.targetName(), "out.prn");
    EXPECT_EQ(r.app.settings.deviceNameLength(), 7);
    r.sim.type("zzz");
    r.sim.key(key::Esc);
    r.output.editDeviceName();
    EXPECT_EQ(r.output.targetName(), "out.prn");
    EXPECT_EQ(r.app.settings.deviceNameLength(), 255);
}

using Pages = std::vector<std::vector<std::string>>;

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Pages pagesOf(const std::string& pdf) {
    return test::pdfPages(pdf).value_or(Pages{{"<not a PDF>"}});
}

// pdf:PATH prints into a file: every run that prints a page replaces it with
// the run's pages; a run that prints nothing (the Formfeed item) leaves it.
TEST(PrintPort, PdfDestinationHoldsTheLastRunsPages) {
    if (!test::requirePoppler())
        return;
    const auto out = PortRig::makeRoot() / "out.pdf";
    PortRig r("pdf:" + out.string());
    r.app.settings.setPmode(1);
    r.writeFile("papersize", "letter\n");
    r.writeFile("A.TXT", "alpha\nbeta\n");
    r.writeFile("B.TXT", "\xc9\xcd\xbb\n\xc8\xcd\xbc\n");
    r.writeFile("C.TXT", "gamma\n");
    r.source.tagged = {{"A.TXT", 1}, {"B.TXT", 1}};
    EXPECT_TRUE(r.print());
    EXPECT_FALSE(r.job.writeFailed);
    const std::string first = contentsOf(out);
    EXPECT_EQ(pagesOf(first),
              (Pages{{"alpha", "beta"}, {"\u2554\u2550\u2557", "\u255a\u2550\u255d"}}));
    const auto info = test::pdfInfo(first);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->title, "A.TXT and 1 more");
    EXPECT_NEAR(info->width, 612, 0.5);

    r.output.formFeedNow();
    EXPECT_EQ(contentsOf(out), first);

    r.source.tagged = {{"C.TXT", 1}};
    EXPECT_TRUE(r.print());
    EXPECT_EQ(pagesOf(contentsOf(out)), (Pages{{"gamma"}}));
    std::filesystem::remove_all(out.parent_path());
}

// A redirect to a name ending in .PDF (any case) writes the pages; a file that
// prints nothing still gets a PDF a reader opens. Other names get the stream.
TEST(PrintPort, RedirectNamedPdfWritesPages) {
    if (!test::requirePoppler())
        return;
    struct Case {
        const char* name;
        const char* text;
        Pages pages;  // empty: the stream is expected
    };
    const Case cases[] = {{"out.pdf", "one\ntwo\n", {{"one", "two"}}},
                          {"SUB\\OUT.Pdf", "\x80\x9b\n", {{"\u00c7\u00a2"}}},
                          {"EMPTY.PDF", "", {}},
                          {"OUT.PDX", "one\ntwo\n", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortRig r("");
        std::filesystem::create_directory(r.root / "SUB");
        r.writeFile("A.TXT", c.text);
        r.sim.type(c.name);
        r.sim.key(key::Enter);
        ASSERT_NO_THROW(r.run.redirectToFile(r.source));
        EXPECT_FALSE(r.job.writeFailed);
        std::string path = c.name;
        std::replace(path.begin(), path.end(), '\\', '/');
        const std::string written = r.readFile(path);
        if (std::string(c.name) == "OUT.PDX") {
            EXPECT_EQ(written, "one\r\ntwo\r\n");
            continue;
        }
        const auto info = test::pdfInfo(written);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->pages, std::max<int>(1, static_cast<int>(c.pages.size())));
        EXPECT_EQ(info->title, "A.TXT");
        EXPECT_NEAR(info->width, 595.3, 0.5);  // no papersize file: A4
        EXPECT_EQ(pagesOf(written), c.pages);
    }
}

class PrintCups : public test::CupsTest {};

// Jobs carry the names of the files they print, and the user's name. The
// start codes go out before the name box asks for a name: the job still takes
// the name typed there.
TEST_F(PrintCups, JobsAreNamedByTheirFiles) {
    struct Case {
        std::vector<std::pair<std::string, std::uint8_t>> tagged;
        const char* typed;  // over the name box when nothing is tagged
        bool startCodes;
        const char* title;
    };
    const Case cases[] = {
        {{{"REPORT.TXT", 2}}, nullptr, false, "REPORT.TXT"},
        {{{"REPORT.TXT", 1}, {"A.TXT", 1}, {"B.TXT", 1}}, nullptr, false, "REPORT.TXT and 2 more"},
        {{}, "B.TXT", false, "B.TXT"},
        {{}, "B.TXT", true, "B.TXT"}};
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        PortRig r("cups:" + server.queue());
        for (const char* name : {"REPORT.TXT", "A.TXT", "B.TXT"})
            r.writeFile(name, "text\n");
        r.source.tagged = c.tagged;
        if (c.typed != nullptr) {
            r.sim.type(c.typed);
            r.sim.key(key::Enter);
        }
        if (c.startCodes) {
            auto init = r.app.settings.printerCode(PrinterCode::initialize);
            init[0] = 27, init[1] = 64, init[2] = 255;
        }
        EXPECT_TRUE(r.print());
        EXPECT_FALSE(r.job.writeFailed);
        const auto received = server.waitForJob(30s);
        ASSERT_TRUE(received.has_value());
        EXPECT_EQ(received->substr(0, 2) == "\x1b@", c.startCodes);
        const auto jobs = server.jobs(server.queue(), false);
        ASSERT_FALSE(jobs.empty());
        EXPECT_EQ(jobs.back().title, c.title);
        EXPECT_EQ(jobs.back().user, user->pw_name);
    }
}

TEST_F(PrintCups, TaggedFileArrivesAsTheExpectedStream) {
    PortRig r("cups:" + server.queue());
    r.app.settings.setLineNumbers(1);
    r.writeFile("A.TXT", "ab\nc\n");
    r.source.tagged = {{"A.TXT", 1}};
    EXPECT_TRUE(r.print());
    EXPECT_FALSE(r.job.writeFailed);
    const auto received = server.waitForJob(30s);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(*received, "\r\n    1 ab\r\n    2 c\r\n    3 \r\x0c");
}

// The queue finishes the job only when the port is closed, after the run's
// last write; a job refused then did not print either.
TEST_F(PrintCups, JobRefusedAtItsEndGivesPrinterNotReady) {
    struct Case {
        const char* what;
        std::function<void(CupsServer&)> refuse;
    };
    const Case cases[] = {
        {"removed from the queue",
         [](CupsServer& s) {
             EXPECT_TRUE(s.admin("/usr/bin/cancel", {"-x", "-a", s.queue()}));
         }},
        {"scheduler gone", [](CupsServer& s) { s.stop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortRig r("cups:" + server.queue());
        r.writeFile("A.TXT", std::string(600, 'a') + "\n");  // enough for the job to be made
        r.source.tagged = {{"A.TXT", 1}};
        r.speaker.onBeep = [&](BeepKind kind) {
            if (kind == BeepKind::done)
                c.refuse(server);
        };
        r.sim.key(key::Space);
        EXPECT_TRUE(r.print());
        EXPECT_TRUE(r.job.writeFailed);
        EXPECT_TRUE(showsNotReady(r.sim));
    }
}

TEST_F(PrintCups, StoppedServerGivesPrinterNotReady) {
    PortRig r("cups:" + server.queue());
    server.stop();
    r.writeFile("A.TXT", "a\n");
    r.source.tagged = {{"A.TXT", 1}};
    r.sim.key(key::Space);
    EXPECT_TRUE(r.print());
    EXPECT_TRUE(showsNotReady(r.sim));
}

// A spooler that takes the connection and never answers, with LPT1 on the
// default destination: start-up and the Print menu test the port, a print
// opens it. Each comes up within the 3 s bound (with a margin for a loaded
// machine), and the print says the printer is not ready.
class SilentSpoolerPrint : public test::SilentSpoolerTest {};

TEST_F(SilentSpoolerPrint, ScreensComeUpAndThePrintSaysNotReadyWithinTheBound) {
    struct Case {
        const char* what;
        const char* keys;
        bool startUp;
        std::function<bool(SimPlatform&)> shown;
    };
    const Case cases[] = {
        {"start-up", "x", true,
         [](SimPlatform& sim) { return sim.rowText(5).substr(1, 5) == "A.TXT"; }},
        {"Print menu", "p", false,
         [](SimPlatform& sim) { return sim.rowText(6).substr(25, 20) == "  [R]edirect to file"; }},
        {"print", "pp", false, showsNotReady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortRig r("cups");
        r.writeFile("A.TXT", "a\n");
        r.sim.type(c.keys);
        const auto start = steady_clock::now();
        try {
            if (c.startUp)
                static_cast<void>(r.app.lifecycle.run());
            else
                r.app.mainLoop.run();
        } catch (const EndOfScript&) {
        }
        EXPECT_LT(steady_clock::now() - start, 6s);
        EXPECT_TRUE(c.shown(r.sim))
            << r.sim.rowText(2) << "|" << r.sim.rowText(5) << "|" << r.sim.rowText(6);
    }
}

}  // namespace
}  // namespace qv::test
