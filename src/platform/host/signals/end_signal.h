// An end signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT ...) that comes while the program
// has work out that must not be left half done, a print job on the spooler,
// waits until that work is undone: the terminal's handler records it instead
// of ending the program, which acts on it at the next place it can (its input
// pump, the job's own waits) by running the cleanups and then ending by that
// signal. A second end signal ends the program at once.
#pragma once

#include <functional>

namespace qv::host {

// While one lives, an end signal is recorded rather than acted on at once.
class EndSignalDeferral {
public:
    EndSignalDeferral();
    ~EndSignalDeferral();
    EndSignalDeferral(const EndSignalDeferral&) = delete;
    EndSignalDeferral& operator=(const EndSignalDeferral&) = delete;
};

// Runs, as long as it lives, before the program ends by a recorded end signal.
class EndCleanup {
public:
    explicit EndCleanup(std::function<void()> run);
    ~EndCleanup();
    EndCleanup(const EndCleanup&) = delete;
    EndCleanup& operator=(const EndCleanup&) = delete;

    void run() const { run_(); }

private:
    std::function<void()> run_;
};

// For the handler, and safe there: true when sig was recorded to be acted on
// later; false when the program is to end now (nothing defers, or an end
// signal was recorded already).
bool deferEndSignal(int sig);
// The end signal recorded, or 0.
int pendingEndSignal();
// Every cleanup, in the order they were made.
void runEndCleanups();
// Ends the program by sig, with its default action; safe in a handler.
[[noreturn]] void endBySignal(int sig);

}  // namespace qv::host
