// The terminal's signal keys on the program's own controlling terminal, in a
// child process: Ctrl-C ends it by SIGINT with the terminal given back, Ctrl-Z
// is a character while a line input runs, Ctrl-\ always one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/host/terminal/terminal_backend.h"
#include "support/child_process.h"

namespace qv::term {
namespace {

using namespace std::chrono_literals;

// The modes that decide what the signal keys do, as words.
std::string signalModes(int fd, const termios& before) {
    termios now{};
    if (::tcgetattr(fd, &now) != 0) {
        return "unreadable";
    }
    // With ISIG on, the terminal driver turns the VINTR, VQUIT and VSUSP characters into signals.
    // A slot holding _POSIX_VDISABLE matches no byte, so that one key arrives as input while the
    // others still signal.
    std::string text = (now.c_lflag & ISIG) != 0 ? "isig" : "no-isig";
    text += now.c_cc[VINTR] == before.c_cc[VINTR] ? " intr" : " intr-changed";
    text += now.c_cc[VQUIT] == _POSIX_VDISABLE ? " quit-off" : " quit-on";
    text += now.c_cc[VSUSP] == before.c_cc[VSUSP] ? " susp"
            : now.c_cc[VSUSP] == _POSIX_VDISABLE  ? " susp-off"
                                                  : " susp-changed";
    return text;
}

// The deadline is looked at only between waits, so it works only as long as waitForInput comes
// back without input.
std::string nextKeyText(TerminalBackend& backend) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!backend.keyWaiting()) {
        if (std::chrono::steady_clock::now() > until) {
            return "none";
        }
        backend.waitForInput();
    }
    char text[8];
    // Only the low byte, the character, is kept: Ctrl-Z decodes to 0x2C1A and reads "1A" here.
    std::snprintf(text, sizeof text, "%02X", backend.takeKey() & 0xFF);
    return text;
}

TEST(TerminalSignalKeys, CtrlCEndsCtrlZTypesInALineInputCtrlBackslashAlwaysTypes) {
    const test::ChildTerminal tty;
    ASSERT_GE(tty.slaveFd(), 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(tty.slaveFd(), &before), 0);
    // The bytes typed below act as signal characters only if the terminal starts out with them in
    // these slots.
    ASSERT_EQ(before.c_cc[VINTR], 0x03);
    ASSERT_EQ(before.c_cc[VSUSP], 0x1A);
    test::ChildProcess child([&](test::ChildProcess& self) {
        TerminalBackend backend;
        if (!tty.control() || !tty.start(backend)) {
            self.say("no terminal");
            return;
        }
        self.say("started: " + signalModes(tty.slaveFd(), before) + "\n");
        backend.setLineInput(true);
        self.say("line input: " + signalModes(tty.slaveFd(), before) + "\n");
        self.say("typed " + nextKeyText(backend) + "\n");
        backend.setLineInput(false);
        self.say("list: " + signalModes(tty.slaveFd(), before) + "\n");
        self.say("typed " + nextKeyText(backend) + "\n");
        // The last wait is for SIGINT. If it never comes, "not ended" is added to the output and
        // the comparison in the parent fails.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < until) {
            backend.waitForInput();
        }
        self.say("not ended");
    });
    // Each key is typed only after the child has reported its new modes. A Ctrl-Z sent before line
    // input is on would stop the child instead of reaching it as a character.
    ASSERT_NE(child.heard(10s, "line input").find("line input"), std::string::npos)
        << child.heard(0s);
    tty.type("\x1a");
    child.heard(10s, "list");
    tty.type("\x1c");
    child.heard(10s, "typed 1C\n");
    tty.type("\x03");
    const std::optional<int> status = child.wait(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << *status;
    EXPECT_EQ(child.heard(1s),
              "started: isig intr quit-off susp\n"
              "line input: isig intr quit-off susp-off\n"
              "typed 1A\n"
              "list: isig intr quit-off susp\n"
              "typed 1C\n");
    // The child is dead by now, so these modes are what it left behind. VQUIT is compared because
    // it was off in all three reports and has to be put back even when a signal ends the process.
    termios after{};
    ASSERT_EQ(::tcgetattr(tty.slaveFd(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_cc[VQUIT], before.c_cc[VQUIT]);
}

}  // namespace
}  // namespace qv::term
