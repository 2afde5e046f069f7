// The CUPS server as one run sees it, and how long any call into it may wait.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/posix/port_stream.h"

namespace qv {

struct SpoolerLimits {
    // Connecting and answering a destination check, in all.
    int checkMs = 3000;
    // A job that makes no progress for this long fails.
    int progressMs = 10000;
    // A server that let a wait run out is not asked again for this long, so
    // the checks that follow one another (the target test, then the print)
    // cost one wait, not one each.
    int silentMs = 10000;
};

class CupsSpooler {
public:
    explicit CupsSpooler(SpoolerLimits limits) : limits_(limits) {}

    // A destination of the server CUPS_SERVER names now; queue "" is the
    // default destination. The open fails (not ready) unless the destination
    // exists, accepts jobs and is not stopped; the job is created at the
    // first byte written.
    DosStatus open(std::string_view queue, std::unique_ptr<PortStream>& out);

    const SpoolerLimits& limits() const { return limits_; }
    bool isSilent(const std::string& server) const;
    void markSilent(const std::string& server);

private:
    SpoolerLimits limits_;
    std::string silentServer_;
    std::chrono::steady_clock::time_point silentUntil_{};
};

}  // namespace qv
