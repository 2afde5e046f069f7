#include "viewer/work_watch.h"

#include <utility>

#include "screen/input.h"
#include "screen/keys.h"

namespace qv {

namespace {

constexpr std::uint32_t kDay = 24u * 60 * 60 * 100;

std::uint32_t hundredthsOfDay(const SystemDateTime& t) {
    return ((t.hour * 60u + t.minute) * 60u + t.second) * 100u + t.hundredths;
}

}  // namespace

void WorkWatch::start(ShowBox showBox) {
    showBox_ = std::move(showBox);
    startedAt_ = hundredthsOfDay(input_.platform().clock.now());
    boxShown_ = false;
    stopped_ = false;
    percent_ = -1;
}

// The clock is the time of day: past midnight it starts again from 0.
unsigned WorkWatch::elapsed() {
    const std::uint32_t now = hundredthsOfDay(input_.platform().clock.now());
    return (now + kDay - startedAt_) % kDay;
}

bool WorkWatch::carryOn(int percent) {
    if (stopped_) {
        return false;
    }
    const unsigned spent = elapsed();
    if (spent >= kKeysAfter && input_.keyWaiting()) {
        // Any other key typed into long work is dropped, as the copy does.
        stopped_ = key::charOf(input_.readKey()) == key::kEsc;
        if (stopped_) {
            return false;
        }
    }
    if (spent >= kBoxAfter) {
        if (!boxShown_ || (percent >= 0 && percent != percent_)) {
            showBox_(percent);
            boxShown_ = true;
            percent_ = percent;
        }
        input_.platform().wait.present();
    }
    return true;
}

}  // namespace qv
