#include <cups/ipp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/host/posix/posix_dos_files.h"
#include "platform/host/terminal/terminal_backend.h"
#include "platform/posix_temp_tree.h"
#include "support/child_process.h"
#include "support/cups_server.h"
#include "support/pdf_text.h"
#include "support/require.h"
#include "support/silent_listener.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

PosixConfig portConfig(const test::TempTree& tree, const std::string& lpt1) {
    PosixConfig c;
    c.drives = {{'C', tree.path()}};
    c.startDirectory = tree.path();
    c.lpt1 = lpt1;
    return c;
}

// Enough bytes for a raw job to be created at once; fewer wait for the close.
const std::string kJobStart(512, 'x');

class PosixCups : public test::CupsTest {
protected:
    PosixConfig config(const std::string& lpt1) { return portConfig(tree, lpt1); }

    test::TempTree tree;
};

constexpr const char* kGenericPdfPpd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// A raw queue (the fixture's) and, beside it on the same device, one with the
// driver of CUPS's generic PDF printer.
class PosixCupsQueues : public PosixCups {
protected:
    void SetUp() override {
        PosixCups::SetUp();
        if (IsSkipped() || HasFatalFailure() ||
            !test::requireOrSkip(::access(kGenericPdfPpd, R_OK) == 0 &&
                                     ::access("/usr/lib/cups/filter/pdftopdf", X_OK) == 0,
                                 "CUPS's generic PDF printer", "apt-get install cups-filters") ||
            !test::requirePoppler())
            return;
        ASSERT_TRUE(server.addQueue(kDriverQueue, kGenericPdfPpd));
    }
    static constexpr const char* kDriverQueue = "qvpdf";
};

// The bounds are 3 s for a check and 10 s without progress in a job; the
// tests allow a wide margin, as a loaded machine may be slow.
class SilentCups : public test::SilentSpoolerTest {
protected:
    PosixConfig config(const std::string& lpt1) { return portConfig(tree, lpt1); }

    test::TempTree tree;
};

TEST_F(SilentCups, ChecksGiveUpWithinTheBoundAndDoNotAskAgainAtOnce) {
    for (const char* destination : {"cups", "cups:qvtest"}) {
        SCOPED_TRACE(destination);
        const int before = spooler.connections();
        PosixDosFiles files(config(destination));
        FileHandle h = kNoHandle;
        const auto start = steady_clock::now();
        EXPECT_EQ(files.open("LPT1", OpenMode::write, h).error, dos::notReady);
        EXPECT_LT(steady_clock::now() - start, 6s);
        // PRN is LPT1: the target test at start-up opens both, one after the other.
        EXPECT_EQ(files.open("PRN", OpenMode::write, h).error, dos::notReady);
        EXPECT_LT(steady_clock::now() - start, 6s);
        EXPECT_EQ(spooler.connections(), before + 1);
    }
}

TEST_F(SilentCups, SilentServerIsAskedAgainAfterAWhile) {
    PosixConfig c = config("cups");
    c.spoolerCheckMs = 600;
    c.spoolerSilentMs = 200;
    PosixDosFiles files(c);
    FileHandle h = kNoHandle;
    EXPECT_EQ(files.open("LPT1", OpenMode::write, h).error, dos::notReady);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(files.open("LPT1", OpenMode::write, h).error, dos::notReady);
    EXPECT_EQ(spooler.connections(), 2);
}

TEST_F(PosixCups, BytesArriveUnchangedAsOneRawJob) {
    PosixDosFiles files(config("cups:" + server.queue()));
    std::string bytes = "\x1b@Hello\r\n";
    for (int b = 0; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    bytes += std::string("\0\0\x1b\xff\x0c", 5);
    FileHandle h = kNoHandle;
    ASSERT_TRUE(files.open("LPT1", OpenMode::write, h));
    EXPECT_TRUE(files.isDevice(h));
    std::size_t written = 0;
    ASSERT_TRUE(files.write(h, bytes.data(), 100, written));
    ASSERT_TRUE(files.write(h, bytes.data() + 100, bytes.size() - 100, written));
    EXPECT_EQ(written, bytes.size() - 100);
    ASSERT_TRUE(files.close(h));

    const auto received = server.waitForJob(30s);
    ASSERT_TRUE(received.has_value()) << "no job reached the device";
    EXPECT_EQ(*received, bytes);
    EXPECT_EQ(server.jobCount(), 1);
}

TEST_F(PosixCups, DefaultDestinationAndAnOpenWithoutWritesMakesNoJob) {
    ASSERT_TRUE(server.admin("/usr/sbin/lpadmin", {"-d", server.queue()}));
    PosixDosFiles files(config("cups"));
    FileHandle h = kNoHandle;
    ASSERT_TRUE(files.open("PRN", OpenMode::write, h));  // the target check
    ASSERT_TRUE(files.close(h));
    EXPECT_EQ(server.jobCount(), 0);
    EXPECT_FALSE(server.waitForJob(500ms).has_value());

    ASSERT_TRUE(files.open("PRN", OpenMode::write, h));
    std::size_t written = 0;
    ASSERT_TRUE(files.write(h, "\x0c", 1, written));
    ASSERT_TRUE(files.close(h));
    EXPECT_EQ(server.waitForJob(30s).value_or("<none>"), "\x0c");
}

// Each says why in its failure reason.
TEST_F(PosixCups, UnknownRejectingOrStoppedDestinationsAreNotReady) {
    FileHandle h = kNoHandle;
    PosixDosFiles unknown(config("cups:no-such-queue"));
    EXPECT_EQ(unknown.open("LPT1", OpenMode::write, h).error, dos::notReady);
    EXPECT_EQ(unknown.failureReason(), "The print server has no queue no-such-queue.");
    const std::string refused = "The print server refused the job: ";

    PosixDosFiles files(config("cups:" + server.queue()));
    // A queue that stops taking jobs after the open refuses the job where it
    // is created: at the write that ends the bytes held for it, or at the close.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held);
        ASSERT_TRUE(files.open("LPT1", OpenMode::write, h));
        ASSERT_TRUE(server.admin("/usr/sbin/cupsreject", {server.queue()}));
        std::size_t written = 0;
        if (held) {
            EXPECT_TRUE(files.write(h, "abc", 3, written));
            EXPECT_FALSE(files.close(h));
        } else {
            EXPECT_FALSE(files.write(h, kJobStart.data(), kJobStart.size(), written));
            EXPECT_EQ(written, 0u);
            EXPECT_FALSE(files.write(h, "abc", 3, written));
            static_cast<void>(files.close(h));  // the job was refused already
        }
        EXPECT_EQ(files.failureReason().substr(0, refused.size()), refused)
            << files.failureReason();
        EXPECT_GT(files.failureReason().size(), refused.size());
        EXPECT_EQ(files.open("LPT1", OpenMode::write, h).error, dos::notReady);
        EXPECT_EQ(files.failureReason(), "The queue qvtest does not accept jobs.");
        ASSERT_TRUE(server.admin("/usr/sbin/cupsaccept", {server.queue()}));
    }
    EXPECT_EQ(server.jobCount(), 0);

    ASSERT_TRUE(server.admin("/usr/sbin/cupsdisable", {server.queue()}));
    EXPECT_EQ(files.open("LPT1", OpenMode::write, h).error, dos::notReady);
    EXPECT_EQ(files.failureReason(), "The queue qvtest is stopped.");

    server.stop();
    const auto start = steady_clock::now();
    EXPECT_EQ(files.open("LPT1", OpenMode::write, h).error, dos::notReady);
    EXPECT_LT(steady_clock::now() - start, 20s);
    EXPECT_EQ(files.failureReason(), "No print server answers at " + server.address() + ".");
}

// A scheduler that stops answering in the middle of a job (SIGSTOP): once the
// socket's buffers are full, a write waits 10 s and fails; the close does not
// wait again, nor does the next open of the server.
TEST_F(PosixCups, JobThatStallsFailsWithinTheProgressBound) {
    PosixDosFiles files(config("cups:" + server.queue()));
    FileHandle h = kNoHandle;
    ASSERT_TRUE(files.open("LPT1", OpenMode::write, h));
    std::size_t written = 0;
    ASSERT_TRUE(files.write(h, kJobStart.data(), kJobStart.size(), written));
    server.pause();
    const std::string block(64 * 1024, 'x');
    const auto start = steady_clock::now();
    DosStatus status = DosStatus::success();
    for (std::size_t total = 0; status && total < (1u << 30); total += block.size()) {
        status = files.write(h, block.data(), block.size(), written);
    }
    EXPECT_EQ(status.error, dos::writeFault);
    EXPECT_LT(steady_clock::now() - start, 20s);
    const auto closed = steady_clock::now();
    EXPECT_FALSE(files.close(h));
    FileHandle next = kNoHandle;
    EXPECT_EQ(files.open("LPT1", OpenMode::write, next).error, dos::notReady);
    EXPECT_LT(steady_clock::now() - closed, 2s);
    server.resume();
}

// A raw queue takes the printer stream as it is, a queue with a driver the
// rendered pages as application/pdf; cups-raw: and cups-pdf: force either.
TEST_F(PosixCupsQueues, EachQueueGetsTheStreamOrThePages) {
    if (IsSkipped())
        return;
    const std::string stream = "\x1b@Hello \xc4\xc4 world\r\nsecond line\r\n\x0c\r\nnext page";
    const std::string raw = server.queue(), driver = kDriverQueue;
    // Pages take the queue's default media (the PPD's Letter), else the system's paper.
    tree.file("papersize", "# the system's paper\na4\n");
    struct Case {
        std::string destination;
        std::string queue;
        bool pages;
        double width;
    };
    const Case cases[] = {{"cups:" + raw, raw, false, 0},
                          {"cups:" + driver, driver, true, 612},
                          {"cups-raw:" + driver, driver, false, 0},
                          {"cups-pdf:" + raw, raw, true, 595.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        PosixConfig withPaper = config(c.destination);
        withPaper.papersizeFile = tree / "papersize";
        PosixDosFiles files(withPaper);
        FileHandle h = kNoHandle;
        ASSERT_TRUE(files.open("LPT1", OpenMode::write, h));
        PrintJobInfo info;
        info.title = "REPORT.TXT";
        info.initialize = {27, 64};
        ASSERT_TRUE(files.describeJob(h, info));
        std::size_t written = 0;
        ASSERT_TRUE(files.write(h, stream.data(), stream.size(), written));
        ASSERT_TRUE(files.close(h));
        const auto received = server.waitForJob(60s);
        ASSERT_TRUE(received.has_value()) << "no job reached the device";
        const auto jobs = server.jobs(c.queue, false);
        ASSERT_FALSE(jobs.empty());
        EXPECT_EQ(jobs.back().title, "REPORT.TXT");
        if (!c.pages) {
            EXPECT_EQ(*received, stream);
            EXPECT_EQ(jobs.back().format, "application/vnd.cups-raw");
            continue;
        }
        EXPECT_EQ(jobs.back().format, "application/pdf");
        EXPECT_EQ(test::pdfPages(*received),
                  (std::vector<std::vector<std::string>>{
                      {"Hello \u2500\u2500 world", "second line"}, {"next page"}}));
        const auto facts = test::pdfInfo(*received);
        ASSERT_TRUE(facts.has_value());
        EXPECT_NEAR(facts->width, c.width, 1);
    }
}

// Options after the queue name go with the job, read as lp -o reads them:
// the driver's filters put two pages on a sheet, and a media option sets the
// size of the rendered pages. A value the scheduler refuses fails the job.
TEST_F(PosixCupsQueues, JobOptionsGoWithTheJob) {
    if (IsSkipped())
        return;
    const std::string fourPages = "one\x0c\r\ntwo\x0c\r\nthree\x0c\r\nfour\r\n";
    struct Case {
        std::string destination;
        int pages;
        pdf::PaperSize sheet;  // in either orientation
    };
    const Case cases[] = {
        {std::string("cups:") + kDriverQueue + " number-up=2 sides=two-sided-long-edge media=A4", 2,
         pdf::kA4},
        // A raw queue passes the pages on as they were rendered.
        {"cups-pdf:" + server.queue() + "\tmedia=letter,tray-1", 4, pdf::kLetter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        PosixDosFiles files(config(c.destination));
        FileHandle h = kNoHandle;
        ASSERT_TRUE(files.open("LPT1", OpenMode::write, h));
        std::size_t written = 0;
        ASSERT_TRUE(files.write(h, fourPages.data(), fourPages.size(), written));
        ASSERT_TRUE(files.close(h));
        const auto received = server.waitForJob(60s);
        ASSERT_TRUE(received.has_value()) << "no job reached the device";
        const auto facts = test::pdfInfo(*received);
        ASSERT_TRUE(facts.has_value());
        EXPECT_EQ(facts->pages, c.pages);
        EXPECT_NEAR(std::min(facts->width, facts->height), c.sheet.width, 1);
        EXPECT_NEAR(std::max(facts->width, facts->height), c.sheet.height, 1);
    }

    const int jobsBefore = server.jobCount();
    for (const char* refused : {"number-up=3", "job-sheets=no-such-banner"}) {
        SCOPED_TRACE(refused);
        PosixDosFiles files(config("cups:" + server.queue() + " " + refused));
        FileHandle h = kNoHandle;
        ASSERT_TRUE(files.open("LPT1", OpenMode::write, h));
        std::size_t written = 0;
        EXPECT_FALSE(files.write(h, kJobStart.data(), kJobStart.size(), written));
        static_cast<void>(files.close(h));
    }
    EXPECT_EQ(server.jobCount(), jobsBefore);
}

// A stream that prints no page makes no job on a queue that takes pages.
TEST_F(PosixCupsQueues, NothingPrintedMakesNoPdfJob) {
    if (IsSkipped())
        return;
    PosixDosFiles files(config(std::string("cups:") + kDriverQueue));
    FileHandle h = kNoHandle;
    ASSERT_TRUE(files.open("LPT1", OpenMode::write, h));
    std::size_t written = 0;
    ASSERT_TRUE(files.write(h, "\x0c", 1, written));  // the print menu's Formfeed
    ASSERT_TRUE(files.close(h));
    EXPECT_TRUE(server.jobs(kDriverQueue, false).empty());
}

// The scheduler goes away in the middle of a job and comes back, keeping the
// job it never got whole (held, no document): the job is cancelled as soon as
// the server answers again, at the latest when the run ends.
TEST_F(PosixCups, JobCutShortByARestartIsCancelled) {
    enum class Back { beforeClose, beforeNextCheck, beforeEndOfRun };
    for (const Back back : {Back::beforeClose, Back::beforeNextCheck, Back::beforeEndOfRun}) {
        SCOPED_TRACE(static_cast<int>(back));
        std::string why;
        {
            PosixDosFiles files(config("cups:" + server.queue()));
            FileHandle h = kNoHandle;
            ASSERT_TRUE(files.open("LPT1", OpenMode::write, h));
            std::size_t written = 0;
            ASSERT_TRUE(files.write(h, kJobStart.data(), kJobStart.size(), written));
            server.stop();
            const std::string block(64 * 1024, 'x');
            DosStatus status = DosStatus::success();
            for (int i = 0; status && i < 1024; ++i)
                status = files.write(h, block.data(), block.size(), written);
            EXPECT_FALSE(status);
            if (back == Back::beforeClose) {
                ASSERT_TRUE(server.restart(why)) << why;
            }
            EXPECT_FALSE(files.close(h));
            if (back != Back::beforeClose) {
                ASSERT_TRUE(server.restart(why)) << why;
                EXPECT_EQ(server.jobs(server.queue(), true).size(), 1u) << "the server kept it";
            }
            if (back == Back::beforeNextCheck) {
                FileHandle next = kNoHandle;
                ASSERT_TRUE(files.open("LPT1", OpenMode::write, next));
                EXPECT_TRUE(server.jobs(server.queue(), true).empty());
                ASSERT_TRUE(files.close(next));
            }
        }
        EXPECT_TRUE(server.jobs(server.queue(), true).empty());
    }
}

// An end signal in the middle of a job, between two writes or while a write
// waits on a scheduler that stopped answering, ends the program by that
// signal without waiting out the job's bound, and the job is cancelled first:
// the server does not keep it, held without its document, until its own timeout.
TEST_F(PosixCups, JobCutShortByAnEndSignalIsCancelled) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        const test::ChildTerminal tty;
        PosixConfig c = config("cups:" + server.queue());
        c.portTimeoutMs = 60000;  // far past the bound below: only the signal cuts a wait short
        c.spoolerCheckMs = 1000;  // how long the cancel waits on the stopped scheduler
        test::ChildProcess child([&](test::ChildProcess& self) {
            term::TerminalBackend backend;
            if (!tty.start(backend))
                return;
            PosixDosFiles files(c);
            FileHandle h = kNoHandle;
            std::size_t written = 0;
            if (!files.open("LPT1", OpenMode::write, h) ||
                !files.write(h, kJobStart.data(), kJobStart.size(), written))
                return;
            self.say("created ");
            const std::string block(64 * 1024, 'x');
            // As a print run does, the keyboard is read between writes.
            while (blocked && files.write(h, block.data(), block.size(), written))
                backend.keyWaiting();
            for (;;)
                backend.waitForInput();
        });
        ASSERT_EQ(child.heard(30s, "created "), "created ");
        ASSERT_EQ(server.jobs(server.queue(), true).size(), 1u);
        if (blocked) {
            server.pause();
            std::this_thread::sleep_for(1s);  // the buffers fill, and the write waits
        }
        const auto signalled = steady_clock::now();
        ::kill(child.pid(), SIGTERM);
        const std::optional<int> status = child.wait(20s);
        server.resume();  // and reads the cancel that waits in its socket
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
        EXPECT_LT(steady_clock::now() - signalled, 10s);
        EXPECT_TRUE(server.jobs(server.queue(), true).empty());
        const auto jobs = server.jobs(server.queue(), false);
        ASSERT_FALSE(jobs.empty());
        for (const test::CupsServer::Job& job : jobs)
            EXPECT_EQ(job.state, IPP_JSTATE_CANCELED) << job.id;
    }
}

}  // namespace
}  // namespace qv
