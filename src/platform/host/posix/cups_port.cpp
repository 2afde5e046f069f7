// The CUPS side of the printer ports: one raw job per opened stream.
#include <cups/cups.h>

#include <cstring>
#include <string>

#include "platform/host/posix/port_stream.h"

namespace qv {

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr double kIoTimeoutSeconds = 30.0;
constexpr const char* kJobTitle = "Quenvaril";

http_t* connectToServer() {
    // Read CUPS_SERVER afresh for every stream, so a changed environment counts.
    cupsSetServer(nullptr);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kConnectTimeoutMs, nullptr);
    if (http != nullptr) {
        httpSetTimeout(http, kIoTimeoutSeconds, nullptr, nullptr);
    }
    return http;
}

bool isReady(const cups_dest_t& dest) {
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
    const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
    const bool accepts = accepting == nullptr || std::strcmp(accepting, "true") == 0;
    const bool stopped = state != nullptr && std::strcmp(state, "5") == 0;
    return accepts && !stopped;
}

class CupsPort : public PortStream {
public:
    CupsPort(http_t* http, std::string queue) : http_(http), queue_(std::move(queue)) {}
    // Dropped without a close, the job has nobody left to report to.
    ~CupsPort() override { static_cast<void>(close()); }

    DosStatus write(const void* data, std::size_t count, std::size_t& written) override {
        written = 0;
        if (failed_ || http_ == nullptr) {
            return DosStatus::failure(dos::writeFault);
        }
        if (count == 0) {
            return DosStatus::success();
        }
        if (jobId_ == 0 && !startJob()) {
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
        if (http_ == nullptr) {
            return DosStatus::success();
        }
        bool ok = !failed_;
        if (jobId_ != 0 && !failed_) {
            ok = cupsFinishDocument(http_, queue_.c_str()) == IPP_STATUS_OK;
        }
        httpClose(http_);
        http_ = nullptr;
        if (jobId_ != 0 && !ok) {
            cancelJob();
        }
        return ok ? DosStatus::success() : DosStatus::failure(dos::writeFault);
    }

private:
    bool startJob() {
        jobId_ = cupsCreateJob(http_, queue_.c_str(), kJobTitle, 0, nullptr);
        if (jobId_ == 0) {
            return false;
        }
        return cupsStartDocument(http_, queue_.c_str(), jobId_, kJobTitle, CUPS_FORMAT_RAW, 1) ==
               HTTP_STATUS_CONTINUE;
    }

    DosStatus fail() {
        failed_ = true;
        return DosStatus::failure(dos::writeFault);
    }

    // A job whose bytes did not all arrive must not print half.
    void cancelJob() {
        if (http_t* http = connectToServer()) {
            cupsCancelJob2(http, queue_.c_str(), jobId_, 0);
            httpClose(http);
        }
    }

    http_t* http_;
    std::string queue_;
    int jobId_ = 0;
    bool failed_ = false;
};

}  // namespace

DosStatus openCupsPort(std::string_view queue, std::unique_ptr<PortStream>& out) {
    http_t* http = connectToServer();
    if (http == nullptr) {
        return DosStatus::failure(dos::notReady);
    }
    const std::string name(queue);
    cups_dest_t* dest = cupsGetNamedDest(http, name.empty() ? nullptr : name.c_str(), nullptr);
    if (dest == nullptr || !isReady(*dest)) {
        cupsFreeDests(dest == nullptr ? 0 : 1, dest);
        httpClose(http);
        return DosStatus::failure(dos::notReady);
    }
    std::string destName = dest->name;
    cupsFreeDests(1, dest);
    out = std::make_unique<CupsPort>(http, std::move(destName));
    return DosStatus::success();
}

}  // namespace qv
