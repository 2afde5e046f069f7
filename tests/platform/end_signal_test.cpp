// End signals with the terminal's handlers in place, each in a child process
// of its own: whether the child ends at once or first runs the cleanups at
// its next input pump, the signal it ends by, and the terminal it leaves.
#include "platform/host/signals/end_signal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/host/terminal/terminal_backend.h"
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

}  // namespace
}  // namespace qv::host
