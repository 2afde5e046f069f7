// A forked copy of the test process that runs one function and ends there:
// by what the function does (an exit, a signal), else with status 0 (1 should
// it throw). It never returns into the test, so nothing the parent holds (a
// fixture's scheduler, the test framework's report) is ended or written twice.
// The child tells the parent what it got to do with say().
//
// Fork while the other threads are idle: under the sanitizers, one that
// allocates as the fork happens leaves the child's allocator locked for good.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/terminal/terminal_backend.h"

namespace qv::test {

class ChildProcess {
public:
    explicit ChildProcess(const std::function<void(ChildProcess&)>& body);
    // A child still running is killed.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // In the child: news for the parent.
    void say(std::string_view news);
    // In the parent: all the child said, read until it ended (or, given
    // expected, until it said that), for at most timeout.
    std::string heard(std::chrono::milliseconds timeout, std::string_view expected = {});
    // In the parent: the child's wait status once it ended, nullopt when it
    // did not within timeout.
    std::optional<int> wait(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    int newsFd_ = -1;  // the child's write end, or the parent's read end
    std::string news_;
    bool silent_ = false;  // the child's end of the pipe is closed
    std::optional<int> status_;
};

// A pseudo-terminal for a child's terminal session, opened by the parent. It
// has no reader thread, as PtyPair has (see above); what the child writes
// stays in the terminal's buffer, which takes some frames.
class ChildTerminal {
public:
    ChildTerminal();  // 25 rows of 80 columns
    ~ChildTerminal();
    ChildTerminal(const ChildTerminal&) = delete;
    ChildTerminal& operator=(const ChildTerminal&) = delete;

    // -1 when the system has no pseudo-terminals to give.
    int slaveFd() const { return slave_; }
    // In the child: the program's terminal session on it, signals handled.
    bool start(term::TerminalBackend& backend) const;
    // In the child, before start: a session of its own with this as its
    // controlling terminal, so that the keys typed send it the terminal's signals.
    bool control() const;
    // In the parent: bytes typed on the terminal.
    void type(std::string_view bytes) const;

private:
    int master_ = -1;
    int slave_ = -1;
};

}  // namespace qv::test
