// End signals with the terminal's handlers in place, each in a child process
// of its own: whether the child ends at once or first runs the cleanups at
// its next input pump, the signal it ends by, and the terminal it leaves.
#include "platform/host/signals/end_signal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/terminal/terminal_backend.h"
#include "platform/posix_temp_tree.h"
#include "support/child_process.h"

namespace qv::host {
namespace {

using namespace std::chrono_literals;

TEST(EndSignal, WaitsForTheCleanupsOnlyWhileDeferredAndOnlyOnce) {
    enum class Deferral { none, ended, held };
    struct Case {
        const char* what;
        Deferral deferral;
        std::vector<int> signals;
        const char* heard;
        int endedBy;
    };
    const Case cases[] = {
        {"nothing defers", Deferral::none, {SIGTERM}, "", SIGTERM},
        {"the deferral ended", Deferral::ended, {SIGHUP}, "", SIGHUP},
        {"deferred to the input pump", Deferral::held, {SIGTERM}, "raised cleanup ", SIGTERM},
        {"a second signal ends at once", Deferral::held, {SIGTERM, SIGINT}, "raised ", SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ChildTerminal tty;
        termios before{};
        ASSERT_EQ(::tcgetattr(tty.slaveFd(), &before), 0);
        test::ChildProcess child([&](test::ChildProcess& self) {
            term::TerminalBackend backend;
            if (!tty.start(backend))
                return;
            const EndCleanup cleanup([&] { self.say("cleanup "); });
            std::optional<EndSignalDeferral> deferral;
            if (c.deferral != Deferral::none)
                deferral.emplace();
            if (c.deferral == Deferral::ended)
                deferral.reset();
            for (const int sig : c.signals) {
                ::raise(sig);
                self.say("raised ");
            }
            backend.waitForInput();
            self.say("pumped ");
        });
        const std::optional<int> status = child.wait(10s);
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.endedBy) << *status;
        EXPECT_EQ(child.heard(1s), c.heard);
        termios after{};
        ASSERT_EQ(::tcgetattr(tty.slaveFd(), &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
    }
}

// The terminal's modes, to compare before and after a child's session.
struct TtyModes {
    tcflag_t lflag = 0, iflag = 0;
    bool operator==(const TtyModes&) const = default;
};

TtyModes modesOf(const test::ChildTerminal& tty) {
    termios t{};
    EXPECT_EQ(::tcgetattr(tty.slaveFd(), &t), 0);
    return {t.c_lflag, t.c_iflag};
}

// Every other signal whose default ends the program ends it through the
// terminal's restore as well.
TEST(TerminalSignals, EveryEndingSignalRestoresTheTerminal) {
    for (const int sig : {SIGUSR1, SIGALRM, SIGXCPU, SIGSYS}) {
        SCOPED_TRACE(sig);
        const test::ChildTerminal tty;
        const TtyModes before = modesOf(tty);
        test::ChildProcess child([&](test::ChildProcess&) {
            term::TerminalBackend backend;
            if (tty.start(backend))
                ::raise(sig);
        });
        const std::optional<int> status = child.wait(10s);
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << *status;
        EXPECT_EQ(modesOf(tty), before);
    }
}

// A write past the file-size limit comes back short, as on a full disk,
// rather than ending the program with the terminal as it was left.
TEST(TerminalSignals, AWritePastTheFileSizeLimitIsShort) {
    const test::TempTree tree;
    const test::ChildTerminal tty;
    const TtyModes before = modesOf(tty);
    test::ChildProcess child([&](test::ChildProcess& self) {
        term::TerminalBackend backend;
        const rlimit limit{1000, RLIM_INFINITY};
        const int fd = ::open((tree / "big").c_str(), O_WRONLY | O_CREAT, 0600);
        if (!tty.start(backend) || fd < 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return;
        const std::string bytes(2000, 'x');
        if (::write(fd, bytes.data(), bytes.size()) == 1000 &&
            ::write(fd, bytes.data(), bytes.size()) < 0 && errno == EFBIG)
            self.say("short ");
        ::close(fd);
    });
    const std::optional<int> status = child.wait(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(child.heard(1s), "short ");
    EXPECT_EQ(modesOf(tty), before);
}

}  // namespace
}  // namespace qv::host
