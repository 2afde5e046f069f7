// The CUPS server as one run sees it, and how long any call into it may wait.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/posix/port_stream.h"
#include "platform/host/signals/end_signal.h"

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

typedef struct _http_s http_t;

class CupsSpooler {
public:
    explicit CupsSpooler(SpoolerLimits limits);
    ~CupsSpooler();
    CupsSpooler(const CupsSpooler&) = delete;
    CupsSpooler& operator=(const CupsSpooler&) = delete;

    // A destination of the server CUPS_SERVER names now; queue "" is the
    // default destination. The open fails (not ready) unless the destination
    // exists, accepts jobs and is not stopped; the job is created when the
    // first bytes go out (raw, once enough have come that a name given after
    // the printer's start codes still names it), with the options (lp -o's
    // "name=value name2=value2", read by libcups); a job the queue refuses
    // them for fails its write. By format, the job takes the stream raw or as
    // rendered PDF pages on the options' media, else the queue's default
    // media, else on paper.
    DosStatus open(std::string_view queue, std::string_view options, CupsFormat format,
                   pdf::PaperSize paper, std::unique_ptr<PortStream>& out);

    // Why the latest open failed, in words for the user; "" after one that
    // did not, and once taken.
    std::string takeFailureReason() { return std::exchange(failureReason_, {}); }

    const SpoolerLimits& limits() const { return limits_; }
    bool isSilent(const std::string& server) const;
    void markSilent(const std::string& server);
    // A failed job whose cancel did not reach its server (gone, restarting):
    // cancelled at the next check on that server, or at the latest when the
    // spooler goes at the end of the run, so that none stays held.
    void owesCancel(const std::string& server, const std::string& queue, int jobId);
    // A job from its creation to its close. An end signal meanwhile waits
    // until the open jobs and those owed a cancel are cancelled.
    void jobOpened(const std::string& server, const std::string& queue, int jobId);
    void jobClosed(const std::string& server, int jobId);

private:
    struct Job {
        std::string server;
        std::string queue;
        int jobId;
    };
    void cancelOwed(http_t* http, const std::string& server);
    void cancelBeforeTheEnd();

    SpoolerLimits limits_;
    std::vector<Job> owed_;
    std::vector<Job> open_;
    std::optional<host::EndSignalDeferral> deferral_;  // while a job is open
    host::EndCleanup cleanup_;
    std::string failureReason_;
    std::string silentServer_;
    std::chrono::steady_clock::time_point silentUntil_{};
};

}  // namespace qv
