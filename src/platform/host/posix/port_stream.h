// Output streams behind the DOS devices: NUL, a host file or device file,
// and a CUPS queue.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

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
};

// Takes every byte and keeps none (NUL, and ports opened for reading).
std::unique_ptr<PortStream> makeDiscardingPort();

// A host file or device file, written at its end. A missing file is created,
// except under /dev/, where a missing device means the printer is not there.
// A write that makes no progress for timeoutMs fails, so a stuck device never hangs.
// A file is written in large pieces; a device takes each write as it comes, at
// its own pace, so that the stop key is never kept waiting on bytes held back.
DosStatus openHostPort(const std::string& path, int timeoutMs, std::unique_ptr<PortStream>& out);

// A CUPS destination; queue "" is the default destination. The open fails
// unless the destination exists, accepts jobs and is not stopped; the job is
// created at the first byte written.
DosStatus openCupsPort(std::string_view queue, std::unique_ptr<PortStream>& out);

// "cups", "cups:QUEUE", a host path, or "" (not ready).
DosStatus openPortDestination(std::string_view destination, int timeoutMs,
                              std::unique_ptr<PortStream>& out);

}  // namespace qv
