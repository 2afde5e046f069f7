#include "platform/host/signals/end_signal.h"

#include <signal.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace qv::host {
namespace {

// The deferrals alive: changed by the program alone, read by the handler.
volatile sig_atomic_t gDeferrals = 0;
// The end signal recorded: written by the handler alone.
volatile sig_atomic_t gPending = 0;

std::vector<const EndCleanup*>& cleanups() {
    static std::vector<const EndCleanup*> all;
    return all;
}

}  // namespace

EndSignalDeferral::EndSignalDeferral() {
    gDeferrals = gDeferrals + 1;
}

EndSignalDeferral::~EndSignalDeferral() {
    gDeferrals = gDeferrals - 1;
}

EndCleanup::EndCleanup(std::function<void()> run) : run_(std::move(run)) {
    cleanups().push_back(this);
}

EndCleanup::~EndCleanup() {
    std::erase(cleanups(), this);
}

bool deferEndSignal(int sig) {
    if (gDeferrals == 0 || gPending != 0) {
        return false;
    }
    gPending = sig;
    return true;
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
