/*
 * Forks the test process, with a pipe on which the child reports to the parent, and opens a
 * pseudo-terminal that a forked child can use for a terminal session. The parent's reads and waits
 * each run against a steady-clock deadline. What was heard and the wait status are kept in the
 * object, so later calls build on earlier ones.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace qv::test {

using SteadyClock = std::chrono::steady_clock;

ChildProcess::ChildProcess(const std::function<void(ChildProcess&)>& body) {
    int fds[2];
    // Close-on-exec keeps a program started by the child from holding the write end open, which
    // would delay the end of file in heard().
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        newsFd_ = fds[1];
        int status = 0;
        try {
            body(*this);
        } catch (...) {
            status = 1;
        }
        // _Exit runs no static destructors or atexit handlers and flushes no stdio buffers; those
        // copies belong to the parent.
        std::_Exit(status);
    }
    ::close(fds[1]);
    // Only with the parent's copy of the write end closed can read() report end of file when the
    // child goes.
    newsFd_ = fds[0];
}

ChildProcess::~ChildProcess() {
    // Once status_ is set the child is reaped and its pid may belong to another process, so it
    // must not be signalled.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (newsFd_ >= 0) {
        ::close(newsFd_);
    }
}

void ChildProcess::say(std::string_view news) {
    while (!news.empty()) {
        const ssize_t n = ::write(newsFd_, news.data(), news.size());
        if (n <= 0) {
            return;
        }
        news.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string ChildProcess::heard(std::chrono::milliseconds timeout, std::string_view expected) {
    const SteadyClock::time_point until = SteadyClock::now() + timeout;
    // Searches everything heard so far, so text that came with an earlier call counts and returns
    // at once.
    while (!silent_ && (expected.empty() || news_.find(expected) == std::string::npos)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now());
        pollfd p{newsFd_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char bytes[256];
        const ssize_t n = ::read(newsFd_, bytes, sizeof bytes);
        // End of file and a read error both end the listening for good.
        silent_ = n <= 0;
        if (n > 0) {
            news_.append(bytes, static_cast<std::size_t>(n));
        }
    }
    return news_;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
    const SteadyClock::time_point until = SteadyClock::now() + timeout;
    while (pid_ > 0 && !status_) {
        int status = 0;
        // A child can be reaped once only, hence the stored status; it is the raw one, for
        // WIFEXITED and its kin.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
        } else if (SteadyClock::now() >= until) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return status_;
}

ChildTerminal::ChildTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        return;
    }
    const char* name = ::ptsname(master_);
    slave_ = name != nullptr ? ::open(name, O_RDWR | O_NOCTTY) : -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(master_, TIOCSWINSZ, &size);
}

ChildTerminal::~ChildTerminal() {
    if (slave_ >= 0) {
        ::close(slave_);
    }
    if (master_ >= 0) {
        ::close(master_);
    }
}

bool ChildTerminal::control() const {
    // TIOCSCTTY needs a session leader without a controlling terminal, which setsid() makes of the
    // child.
    return ::setsid() >= 0 && ::ioctl(slave_, TIOCSCTTY, 0) == 0;
}

void ChildTerminal::type(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool ChildTerminal::start(term::TerminalBackend& backend) const {
    std::string error;
    return backend.start({slave_, slave_, "xterm-256color", true, false}, error);
}

}  // namespace qv::test
