#include "platform/host/signals/end_signal.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <utility>
#include <vector>

namespace qv::host {
namespace {

// The handler runs on whichever thread takes the signal (the print threads
// do not block them), so both are atomic; lock-free ones are safe in a handler.
// The deferrals alive: changed by the program alone, read by the handler.
std::atomic<int> gDeferrals = 0;
// The end signal recorded: written by the handler alone.
std::atomic<int> gPending = 0;
static_assert(std::atomic<int>::is_always_lock_free);

std::vector<const EndCleanup*>& cleanups() {
    static std::vector<const EndCleanup*> all;
    return all;
}

}  // namespace

EndSignalDeferral::EndSignalDeferral() {
    ++gDeferrals;
}

EndSignalDeferral::~EndSignalDeferral() {
    --gDeferrals;
}

EndCleanup::EndCleanup(std::function<void()> run) : run_(std::move(run)) {
    cleanups().push_back(this);
}

EndCleanup::~EndCleanup() {
    std::erase(cleanups(), this);
}

bool deferEndSignal(int sig) {
    int none = 0;  // two signals at once on two threads: the second ends the program
    return gDeferrals != 0 && gPending.compare_exchange_strong(none, sig);
}

int pendingEndSignal() {
    return gPending;
}

void runEndCleanups() {
    const std::vector<const EndCleanup*> all = cleanups();  // a cleanup may make or end one
    for (const EndCleanup* cleanup : all) {
        cleanup->run();
    }
}

void endBySignal(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
    std::_Exit(128 + sig);  // not reached for a signal whose default is to end
}

}  // namespace qv::host
