// The CUPS side of the printer ports: one job per opened stream, raw or as
// rendered PDF pages, and no wait on the server without a bound.
#include <cups/cups.h>
#include <cups/pwg.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/posix/cups_spooler.h"
#include "platform/host/terminal/cp437_glyphs.h"

namespace qv {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kJobTitle = "Quenvaril";
constexpr const char* kPdfFormat = "application/pdf";
// What CUPS calls a queue without a driver.
constexpr const char* kRawModel = "Local Raw Printer";
constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;
// How often a quiet wait inside libcups comes back to ask whether to go on.
constexpr double kPollSeconds = 0.1;
// After sending a request libcups waits up to a second for "100 Continue"
// without asking; a connect leaves that much of a check's time.
constexpr int kContinueWaitMs = 1000;

// On a raw queue the job waits for this many bytes, or for the close: the
// printer's start codes (seven slots of at most 9 bytes) go out before the
// name box, and the name typed there is to name the job.
constexpr std::size_t kBytesBeforeJob = 512;

// libcups's timeout callback: 1 waits on, 0 gives up. A check waits until its
// deadline. A job waits until its bound passed without progress, and gives up
// at once when an end signal waits, so that it is cancelled without delay.
struct Patience {
    SteadyClock::time_point deadline = SteadyClock::time_point::min();
    bool ranOut = false;
    // A job's: the wait allowed without progress, and the bytes its socket
    // had still to send at the last look (a change is progress).
    std::optional<milliseconds> withoutProgress;
    int unsent = -1;
};

int unsentBytes(http_t* http) {
    int unsent = -1;
    return ::ioctl(httpGetFd(http), SIOCOUTQ, &unsent) == 0 ? unsent : -1;
}

int waitOn(http_t* http, void* data) {
    auto& patience = *static_cast<Patience*>(data);
    const SteadyClock::time_point now = SteadyClock::now();
    if (patience.withoutProgress) {
        if (host::pendingEndSignal() != 0) {
            return 0;
        }
        if (const int unsent = unsentBytes(http); unsent != patience.unsent) {
            patience.unsent = unsent;
            patience.deadline = now + *patience.withoutProgress;
        }
    }
    if (now < patience.deadline) {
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
        httpSetTimeout(http, kPollSeconds, waitOn, &patience);
    }
    return http;
}

std::optional<pdf::PaperSize> paperOf(const pwg_media_t* size) {
    if (size == nullptr || size->width <= 0 || size->length <= 0) {
        return std::nullopt;
    }
    return pdf::PaperSize{size->width * kPointsPerHundredthMm,
                          size->length * kPointsPerHundredthMm};
}

std::optional<pdf::PaperSize> paperOfName(const std::string& name) {
    for (const auto lookup : {pwgMediaForPWG, pwgMediaForLegacy, pwgMediaForPPD}) {
        if (const auto paper = paperOf(lookup(name.c_str()))) {
            return paper;
        }
    }
    return std::nullopt;
}

// As typed, or in the letter case libcups knows: PWG and IPP names in lower
// case, PPD names capitalised ("a4" is "A4").
std::optional<pdf::PaperSize> paperNamed(std::string name) {
    if (name.empty()) {
        return std::nullopt;
    }
    if (const auto paper = paperOfName(name)) {
        return paper;
    }
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (const auto paper = paperOfName(name)) {
        return paper;
    }
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return paperOfName(name);
}

// Job options as lp -o takes them, read by libcups's own parser.
class JobOptions {
public:
    explicit JobOptions(std::string_view text) {
        const std::string terminated(text);
        count_ = cupsParseOptions(terminated.c_str(), 0, &options_);
    }
    ~JobOptions() { cupsFreeOptions(count_, options_); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;

    const char* find(const char* name) const { return cupsGetOption(name, count_, options_); }
    // Unless the user gave the option a value of their own.
    void addDefault(const char* name, const char* value) {
        if (find(name) == nullptr) {
            count_ = cupsAddOption(name, value, count_, &options_);
        }
    }
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

    // The size a media option names, as PWG ("iso_a4_210x297mm"), IPP
    // ("iso-a4") or PPD ("A4") names it, in any letter case, maybe beside a
    // source or type ("a4,tray1").
    std::optional<pdf::PaperSize> mediaSize() const {
        const char* media = find("media");
        for (std::string_view rest = media == nullptr ? "" : media; !rest.empty();) {
            const std::size_t comma = std::min(rest.find(','), rest.size());
            if (const auto paper = paperNamed(std::string(rest.substr(0, comma)))) {
                return paper;
            }
            rest.remove_prefix(std::min(comma + 1, rest.size()));
        }
        return std::nullopt;
    }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

struct DestinationState {
    std::string name;  // empty: the server has no such destination
    bool accepting = false;
    bool stopped = false;
    bool raw = false;
    std::optional<pdf::PaperSize> media;  // its default media
    bool ready() const { return !name.empty() && accepting && !stopped; }
};

// A server's words go on the screen as ASCII.
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
            c = '?';
        }
    }
    return out;
}

// What the user is told of a destination that is not ready.
std::string notReadyReason(const DestinationState& destination, std::string_view asked) {
    if (destination.name.empty()) {
        return asked.empty() ? "The print server has no default queue."
                             : "The print server has no queue " + printable(asked) + ".";
    }
    const std::string queue = printable(destination.name);
    return destination.stopped ? "The queue " + queue + " is stopped."
                               : "The queue " + queue + " does not accept jobs.";
}

std::string silentReason(const std::string& server) {
    return "The print server at " + printable(server) + " does not answer.";
}

// The server's own answer to the latest request on this thread.
std::string refusedReason() {
    return "The print server refused the job: " + printable(cupsLastErrorString());
}

// The user's default destination (LPDEST, PRINTER, lpoptions) or the
// server's; asked on this connection alone.
DestinationState defaultDestination(http_t* http) {
    DestinationState result;
    cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
    if (dest != nullptr) {
        const char* accepting =
            cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
        result.name = dest->name;
        result.accepting = accepting == nullptr || std::strcmp(accepting, "true") == 0;
        result.stopped = state != nullptr && std::strcmp(state, "5") == 0;
        cupsFreeDests(1, dest);
    }
    return result;
}

// A named printer or class. Asked directly: cupsGetNamedDest would look on
// the network for a name the server does not know, over connections of its own.
DestinationState namedDestination(http_t* http, const std::string& queue) {
    static const char* const kWanted[] = {"printer-name", "printer-is-accepting-jobs",
                                          "printer-state", "printer-make-and-model",
                                          "media-default"};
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
        ipp_attribute_t* model = ippFindAttribute(response, "printer-make-and-model", IPP_TAG_TEXT);
        ipp_attribute_t* media = ippFindAttribute(response, "media-default", IPP_TAG_ZERO);
        result.name = ippGetString(name, 0, nullptr);
        result.accepting = accepting == nullptr || ippGetBoolean(accepting, 0) != 0;
        result.stopped = state != nullptr && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
        const char* modelName = model == nullptr ? nullptr : ippGetString(model, 0, nullptr);
        result.raw = modelName != nullptr && std::strcmp(modelName, kRawModel) == 0;
        const char* mediaName = media == nullptr ? nullptr : ippGetString(media, 0, nullptr);
        result.media = mediaName == nullptr ? std::nullopt : paperOf(pwgMediaForPWG(mediaName));
    }
    ippDelete(response);
    return result;
}

// A job whose stream did not all arrive must not print half, nor stay held:
// cancelled over a connection of its own. False when the server could not be
// reached (a silent one is not asked).
bool cancelJob(CupsSpooler& spooler, const std::string& server, const std::string& queue,
               int jobId) {
    if (spooler.isSilent(server)) {
        return false;
    }
    Patience patience;
    http_t* http = connectForCheck(spooler.limits().checkMs, patience);
    if (http != nullptr) {
        cupsCancelJob2(http, queue.c_str(), jobId, 0);
        httpClose(http);
    }
    if (patience.ranOut) {
        spooler.markSilent(server);
    }
    return http != nullptr && !patience.ranOut;
}

// One job per opened stream, created at the first byte that goes out: the
// stream's bytes for a raw queue (once kBytesBeforeJob have come), or the PDF
// of its rendered pages.
class CupsPort : public PortStream, private pdf::PdfSink {
public:
    CupsPort(CupsSpooler& spooler, std::string server, std::string queue,
             std::unique_ptr<JobOptions> options, std::optional<pdf::PaperSize> pages)
        : spooler_(spooler),
          server_(std::move(server)),
          queue_(std::move(queue)),
          options_(std::move(options)) {
        patience_.withoutProgress = milliseconds(spooler_.limits().progressMs);
        if (pages) {
            renderer_.emplace(*pages, static_cast<pdf::PdfSink&>(*this));
            // Pages that do not match the printer's paper are scaled into
            // what it can print, so no line is cut off.
            options_->addDefault("print-scaling", "fit");
        }
    }
    // Dropped without a close, the job has nobody left to report to.
    ~CupsPort() override { static_cast<void>(close()); }

    void describeJob(const PrintJobInfo& info) override {
        if (!info.title.empty()) {
            title_ = term::cp437ToUtf8(info.title);
        }
        if (renderer_) {
            renderer_->describe(info);
        }
    }

    DosStatus write(const void* data, std::size_t count, std::size_t& written) override {
        written = 0;
        if (failed_ || closed_) {
            return DosStatus::failure(dos::writeFault);
        }
        if (count == 0) {
            return DosStatus::success();
        }
        const bool sent = renderer_ ? renderer_->write(data, count) : sendRaw(data, count);
        if (!sent) {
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
        // The rest goes out now; a stream that printed no page makes no job.
        bool ok = !failed_ && (renderer_ ? renderer_->finish(false) : sendHeld());
        if (jobId_ != 0 && ok) {
            awaitProgress();
            ok = cupsFinishDocument(http_, queue_.c_str()) == IPP_STATUS_OK;
            noteSilence();
        }
        if (http_ != nullptr) {
            httpClose(http_);
            http_ = nullptr;
        }
        if (!ok) {
            noteReason();
        }
        if (jobId_ != 0) {
            if (!ok && !cancelJob(spooler_, server_, queue_, jobId_)) {
                spooler_.owesCancel(server_, queue_, jobId_);
            }
            spooler_.jobClosed(server_, jobId_);
        }
        return ok ? DosStatus::success() : DosStatus::failure(dos::writeFault);
    }

    std::string failureReason() const override { return reason_; }

private:
    // The rendered PDF's bytes.
    bool put(const std::uint8_t* data, std::size_t count) override { return send(data, count); }

    bool sendRaw(const void* data, std::size_t count) {
        if (http_ == nullptr && held_.size() + count < kBytesBeforeJob) {
            held_.append(static_cast<const char*>(data), count);
            return true;
        }
        return sendHeld() && send(data, count);
    }

    bool sendHeld() {
        if (held_.empty()) {
            return true;
        }
        const std::string bytes = std::exchange(held_, {});
        return send(bytes.data(), bytes.size());
    }

    bool send(const void* data, std::size_t count) {
        if (http_ == nullptr && !startJob()) {
            return false;
        }
        awaitProgress();
        return cupsWriteRequestData(http_, static_cast<const char*>(data), count) ==
               HTTP_STATUS_CONTINUE;
    }

    // Over a connection of its own: the check's may have gone idle long since.
    bool startJob() {
        http_ = connectWithin(spooler_.limits().checkMs, patience_);
        if (http_ == nullptr) {
            if (!patience_.ranOut) {
                reason_ = "No print server answers at " + printable(server_) + ".";
            }
            return false;
        }
        httpSetTimeout(http_, kPollSeconds, waitOn, &patience_);
        const char* title = title_.empty() ? kJobTitle : title_.c_str();
        awaitProgress();
        jobId_ =
            cupsCreateJob(http_, queue_.c_str(), title, options_->count(), options_->options());
        if (jobId_ == 0) {
            return false;
        }
        spooler_.jobOpened(server_, queue_, jobId_);
        awaitProgress();
        return cupsStartDocument(http_, queue_.c_str(), jobId_, title,
                                 renderer_ ? kPdfFormat : CUPS_FORMAT_RAW,
                                 1) == HTTP_STATUS_CONTINUE;
    }

    DosStatus fail() {
        failed_ = true;
        noteSilence();
        noteReason();
        return DosStatus::failure(dos::writeFault);
    }

    // The first failure's: a silent server, or what the server answered.
    void noteReason() {
        if (!reason_.empty()) {
            return;
        }
        if (patience_.ranOut) {
            reason_ = silentReason(server_);
        } else if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
            reason_ = refusedReason();
        }
    }

    // Each call into libcups may wait the job's bound from its start.
    void awaitProgress() { patience_.deadline = SteadyClock::now() + *patience_.withoutProgress; }

    void noteSilence() {
        if (patience_.ranOut) {
            spooler_.markSilent(server_);
        }
    }

    CupsSpooler& spooler_;
    std::string server_;
    std::string queue_;
    std::string title_;  // UTF-8
    std::unique_ptr<JobOptions> options_;
    std::optional<pdf::PageRenderer> renderer_;
    // Raw bytes written before the job exists; a flush leaves them, as
    // nothing reads a queue back.
    std::string held_;
    http_t* http_ = nullptr;
    Patience patience_;  // the job's
    int jobId_ = 0;
    bool failed_ = false;
    bool closed_ = false;
    std::string reason_;
};

}  // namespace

CupsSpooler::CupsSpooler(SpoolerLimits limits)
    : limits_(limits), cleanup_([this] { cancelBeforeTheEnd(); }) {}

CupsSpooler::~CupsSpooler() {
    // The end of the run is the last chance to cancel what the server still holds.
    for (const Job& owed : owed_) {
        static_cast<void>(cancelJob(*this, owed.server, owed.queue, owed.jobId));
    }
}

void CupsSpooler::jobOpened(const std::string& server, const std::string& queue, int jobId) {
    open_.push_back({server, queue, jobId});
    if (!deferral_) {
        deferral_.emplace();
    }
}

void CupsSpooler::jobClosed(const std::string& server, int jobId) {
    std::erase_if(open_,
                  [&](const Job& job) { return job.server == server && job.jobId == jobId; });
    if (open_.empty()) {
        deferral_.reset();
    }
}

// An end signal came: nothing the server holds of this run may be left
// half sent until the server's own timeout.
void CupsSpooler::cancelBeforeTheEnd() {
    for (const std::vector<Job>* jobs : {&open_, &owed_}) {
        for (const Job& job : *jobs) {
            static_cast<void>(cancelJob(*this, job.server, job.queue, job.jobId));
        }
    }
}

bool CupsSpooler::isSilent(const std::string& server) const {
    return server == silentServer_ && SteadyClock::now() < silentUntil_;
}

void CupsSpooler::markSilent(const std::string& server) {
    silentServer_ = server;
    silentUntil_ = SteadyClock::now() + milliseconds(limits_.silentMs);
}

void CupsSpooler::owesCancel(const std::string& server, const std::string& queue, int jobId) {
    owed_.push_back({server, queue, jobId});
}

// On the check's connection: the server answers, so the jobs are cancelled
// now (or were gone already).
void CupsSpooler::cancelOwed(http_t* http, const std::string& server) {
    std::erase_if(owed_, [&](const Job& owed) {
        if (owed.server != server) {
            return false;
        }
        cupsCancelJob2(http, owed.queue.c_str(), owed.jobId, 0);
        return true;
    });
}

DosStatus CupsSpooler::open(std::string_view queue, std::string_view options, CupsFormat format,
                            pdf::PaperSize paper, std::unique_ptr<PortStream>& out) {
    failureReason_.clear();
    const std::string server = currentServer();
    if (isSilent(server)) {
        failureReason_ = silentReason(server);
        return DosStatus::failure(dos::notReady);
    }
    Patience patience;
    http_t* http = connectForCheck(limits_.checkMs, patience);
    DestinationState destination;
    if (http != nullptr) {
        cancelOwed(http, server);
        if (queue.empty()) {
            destination = defaultDestination(http);
        }
        if (!queue.empty() || destination.ready()) {
            destination =
                namedDestination(http, queue.empty() ? destination.name : std::string(queue));
        }
        httpClose(http);
    }
    if (patience.ranOut) {
        markSilent(server);
    }
    if (!destination.ready()) {
        failureReason_ = patience.ranOut   ? silentReason(server)
                         : http == nullptr ? "No print server answers at " + printable(server) + "."
                                           : notReadyReason(destination, queue);
        return DosStatus::failure(dos::notReady);
    }
    const bool raw =
        format == CupsFormat::raw || (format == CupsFormat::byQueue && destination.raw);
    auto jobOptions = std::make_unique<JobOptions>(options);
    const pdf::PaperSize pages =
        jobOptions->mediaSize().value_or(destination.media.value_or(paper));
    out = std::make_unique<CupsPort>(*this, server, std::move(destination.name),
                                     std::move(jobOptions),
                                     raw ? std::nullopt : std::optional<pdf::PaperSize>(pages));
    return DosStatus::success();
}

}  // namespace qv
