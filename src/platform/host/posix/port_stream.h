// Output streams behind the DOS devices: NUL, a host file or device file,
// a CUPS queue, and a PDF file of the rendered pages.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_status.h"
#include "platform/host/pdf/page_renderer.h"
#include "platform/print_job_info.h"

namespace qv {

class PortStream {
public:
    virtual ~PortStream() = default;
    // written < count whenever the status is a failure.
    virtual DosStatus write(const void* data, std::size_t count, std::size_t& written) = 0;
    // Ends the stream; for a queue this finishes the job.
    virtual DosStatus close() = 0;
    // Writes what the stream holds back; a failure is reported by the next
    // write or the close.
    virtual void flush() {}
    // The host descriptor behind the stream, or -1 (NUL, a queue).
    virtual int hostFd() const { return -1; }
    // After a failed write or close: why, in the host's words ("" when it
    // cannot tell more than the failure).
    virtual std::string failureReason() const { return {}; }
    // The job the stream takes next: its name, and how the printer stream
    // reads for a port that renders it. Ports that do neither ignore it.
    virtual void describeJob(const PrintJobInfo& info) { (void)info; }
};

// Takes every byte and keeps none (NUL, and ports opened for reading).
std::unique_ptr<PortStream> makeDiscardingPort();

// A host file or device file, written at its end. A missing file is created,
// except under /dev/, where a missing device means the printer is not there.
// A write that makes no progress for timeoutMs fails, so a stuck device never hangs.
// A file is written in large pieces; a device takes each write as it comes, at
// its own pace, so that the stop key is never kept waiting on bytes held back.
DosStatus openHostPort(const std::string& path, int timeoutMs, std::unique_ptr<PortStream>& out);

// pdf:PATH: the stream as PDF pages, which replace the file whole at the end of
// a job that printed a page. Not ready when PATH is not a file that can be written.
DosStatus openPdfFilePort(const std::string& path, pdf::PaperSize paper,
                          std::unique_ptr<PortStream>& out);

// The stream written to the open file fd (owned from now on) as PDF pages; the
// close writes a whole PDF even when nothing was printed.
std::unique_ptr<PortStream> makePdfFileStream(int fd, pdf::PaperSize paper);

// How a CUPS queue takes the stream: raw queues the bytes, others rendered pages.
enum class CupsFormat { byQueue, raw, pdf };

class CupsSpooler;

// "cups", "cups:QUEUE", "cups-raw[:QUEUE]", "cups-pdf[:QUEUE]" (destinations of
// the spooler, each optionally followed by job options as lp -o takes them:
// "cups:office number-up=2 sides=two-sided-long-edge"), "pdf:PATH", a host
// path, or "" (not ready). paper: the size of rendered pages where neither
// the job's options nor the queue say their own.
DosStatus openPortDestination(std::string_view destination, int timeoutMs, pdf::PaperSize paper,
                              CupsSpooler& spooler, std::unique_ptr<PortStream>& out);

}  // namespace qv
