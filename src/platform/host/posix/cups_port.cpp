// The CUPS side of the printer ports: one raw job per opened stream, and no
// wait on the server without a bound.
#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/host/posix/cups_spooler.h"

namespace qv {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kJobTitle = "Quenvaril";
// How often a quiet wait inside libcups comes back to ask whether to go on.
constexpr double kCheckPollSeconds = 0.1;
// After sending a request libcups waits up to a second for "100 Continue"
// without asking; a connect leaves that much of a check's time.
constexpr int kContinueWaitMs = 1000;

// libcups's timeout callback: 1 waits on, 0 gives up. A check waits until its
// deadline; a job gives up at the first wait that saw no progress at all.
struct Patience {
    SteadyClock::time_point deadline = SteadyClock::time_point::min();
    bool ranOut = false;
};

int waitOn(http_t*, void* data) {
    auto& patience = *static_cast<Patience*>(data);
    if (SteadyClock::now() < patience.deadline) {
        return 1;
    }
    patience.ranOut = true;
    return 0;
}

// The server CUPS_SERVER names now, read afresh for every stream.
std::string currentServer() {
    cupsSetServer(nullptr);
    return std::string(cupsServer()) + ":" + std::to_string(ippPort());
}

// A connection within ms; ranOut tells a server that did not take it in time
// from one that refused it.
http_t* connectWithin(int ms, Patience& patience) {
    const SteadyClock::time_point by = SteadyClock::now() + milliseconds(ms);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                std::max(ms, 1), nullptr);
    if (http == nullptr && SteadyClock::now() >= by) {
        patience.ranOut = true;
    }
    return http;
}

// A check's connection: connected, asked and answered by the deadline.
http_t* connectForCheck(int checkMs, Patience& patience) {
    patience.deadline = SteadyClock::now() + milliseconds(checkMs);
    http_t* http = connectWithin(std::max(checkMs - kContinueWaitMs, checkMs / 2), patience);
    if (http != nullptr) {
        httpSetTimeout(http, kCheckPollSeconds, waitOn, &patience);
    }
    return http;
}

struct DestinationState {
    std::string name;
    bool ready = false;
};

bool isReady(const char* accepting, const char* state) {
    const bool accepts = accepting == nullptr || std::strcmp(accepting, "true") == 0;
    const bool stopped = state != nullptr && std::strcmp(state, "5") == 0;
    return accepts && !stopped;
}

// The user's default destination (LPDEST, PRINTER, lpoptions) or the
// server's; asked on this connection alone.
DestinationState defaultDestination(http_t* http) {
    DestinationState result;
    cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
    if (dest != nullptr) {
        result.name = dest->name;
        result.ready =
            isReady(cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options),
                    cupsGetOption("printer-state", dest->num_options, dest->options));
        cupsFreeDests(1, dest);
    }
    return result;
}

// A named printer or class. Asked directly: cupsGetNamedDest would look on
// the network for a name the server does not know, over connections of its own.
DestinationState namedDestination(http_t* http, const std::string& queue) {
    static const char* const kWanted[] = {"printer-name", "printer-is-accepting-jobs",
                                          "printer-state"};
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kWanted)), nullptr, kWanted);
    DestinationState result;
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (response == nullptr) {
        return result;
    }
    ipp_attribute_t* name = ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE && name != nullptr) {
        ipp_attribute_t* accepting =
            ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
        result.name = ippGetString(name, 0, nullptr);
        result.ready = (accepting == nullptr || ippGetBoolean(accepting, 0) != 0) &&
                       (state == nullptr || ippGetInteger(state, 0) != IPP_PSTATE_STOPPED);
    }
    ippDelete(response);
    return result;
}

class CupsPort : public PortStream {
public:
    CupsPort(CupsSpooler& spooler, std::string server, std::string queue)
        : spooler_(spooler), server_(std::move(server)), queue_(std::move(queue)) {}
    // Dropped without a close, the job has nobody left to report to.
    ~CupsPort() override { static_cast<void>(close()); }

    DosStatus write(const void* data, std::size_t count, std::size_t& written) override {
        written = 0;
        if (failed_ || closed_) {
            return DosStatus::failure(dos::writeFault);
        }
        if (count == 0) {
            return DosStatus::success();
        }
        if (http_ == nullptr && !startJob()) {
            return fail();
        }
        if (cupsWriteRequestData(http_, static_cast<const char*>(data), count) !=
            HTTP_STATUS_CONTINUE) {
            return fail();
        }
        written = count;
        return DosStatus::success();
    }

    DosStatus close() override {
        if (closed_) {
            return DosStatus::success();
        }
        closed_ = true;
        bool ok = !failed_;
        if (jobId_ != 0 && ok) {
            ok = cupsFinishDocument(http_, queue_.c_str()) == IPP_STATUS_OK;
            noteSilence();
        }
        if (http_ != nullptr) {
            httpClose(http_);
            http_ = nullptr;
        }
        if (jobId_ != 0 && !ok) {
            cancelJob();
        }
        return ok ? DosStatus::success() : DosStatus::failure(dos::writeFault);
    }

private:
    // Over a connection of its own: the check's may have gone idle long since.
    bool startJob() {
        http_ = connectWithin(spooler_.limits().checkMs, patience_);
        if (http_ == nullptr) {
            return false;
        }
        httpSetTimeout(http_, spooler_.limits().progressMs / 1000.0, waitOn, &patience_);
        jobId_ = cupsCreateJob(http_, queue_.c_str(), kJobTitle, 0, nullptr);
        if (jobId_ == 0) {
            return false;
        }
        return cupsStartDocument(http_, queue_.c_str(), jobId_, kJobTitle, CUPS_FORMAT_RAW, 1) ==
               HTTP_STATUS_CONTINUE;
    }

    DosStatus fail() {
        failed_ = true;
        noteSilence();
        return DosStatus::failure(dos::writeFault);
    }

    void noteSilence() {
        if (patience_.ranOut) {
            spooler_.markSilent(server_);
        }
    }

    // A job whose bytes did not all arrive must not print half. A silent
    // server cannot take the cancel; it drops a document it never got whole.
    void cancelJob() {
        if (spooler_.isSilent(server_)) {
            return;
        }
        Patience patience;
        if (http_t* http = connectForCheck(spooler_.limits().checkMs, patience)) {
            cupsCancelJob2(http, queue_.c_str(), jobId_, 0);
            httpClose(http);
        }
        if (patience.ranOut) {
            spooler_.markSilent(server_);
        }
    }

    CupsSpooler& spooler_;
    std::string server_;
    std::string queue_;
    http_t* http_ = nullptr;
    Patience patience_;  // the job's: gives up at the first wait without progress
    int jobId_ = 0;
    bool failed_ = false;
    bool closed_ = false;
};

}  // namespace

bool CupsSpooler::isSilent(const std::string& server) const {
    return server == silentServer_ && SteadyClock::now() < silentUntil_;
}

void CupsSpooler::markSilent(const std::string& server) {
    silentServer_ = server;
    silentUntil_ = SteadyClock::now() + milliseconds(limits_.silentMs);
}

DosStatus CupsSpooler::open(std::string_view queue, std::unique_ptr<PortStream>& out) {
    const std::string server = currentServer();
    if (isSilent(server)) {
        return DosStatus::failure(dos::notReady);
    }
    Patience patience;
    http_t* http = connectForCheck(limits_.checkMs, patience);
    DestinationState destination;
    if (http != nullptr) {
        destination =
            queue.empty() ? defaultDestination(http) : namedDestination(http, std::string(queue));
        httpClose(http);
    }
    if (patience.ranOut) {
        markSilent(server);
    }
    if (!destination.ready) {
        return DosStatus::failure(dos::notReady);
    }
    out = std::make_unique<CupsPort>(*this, server, std::move(destination.name));
    return DosStatus::success();
}

}  // namespace qv
