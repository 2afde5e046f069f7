/*
 * Turns a port's destination text into an open stream and writes printer bytes to it.
 * openPortDestination tries the CUPS forms first, then a PDF path, and hands everything else to
 * openHostPort as a host path. The resulting HostPort writes directly to devices and FIFOs but
 * passes regular files through a write-behind buffer, whose own thread calls back into writeRaw.
 * Failures reach the caller as DOS errors, with the host's errno kept for failureReason where
 * there is one.
 */
#include "platform/host/posix/port_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/host/posix/cups_spooler.h"
#include "platform/host/posix/dos_errors.h"
#include "platform/host/posix/dos_names.h"
#include "platform/host/posix/file_buffer.h"

namespace qv {

namespace {

constexpr std::string_view kBlanks = " \t";

// Claims the full count as written, so a program printing to it sees plain success.
class DiscardingPort : public PortStream {
public:
    DosStatus write(const void*, std::size_t count, std::size_t& written) override {
        written = count;
        return DosStatus::success();
    }
    DosStatus close() override { return DosStatus::success(); }
};

// Owns fd_ from construction until close, after which fd_ is -1. With holdBack_ set, bytes pass
// through writes_ and reach writeRaw later, so a failure there may surface only on a later call or
// at close.
class HostPort final : public PortStream {
public:
    HostPort(int fd, int timeoutMs, bool holdBack)
        : fd_(fd),
          timeoutMs_(timeoutMs),
          holdBack_(holdBack),
          writes_([this](const std::uint8_t* bytes, std::size_t count, std::size_t& written) {
              return writeRaw(bytes, count, written);
          }) {}
    // Dropped without a close, the stream has nobody left to report to.
    ~HostPort() override { static_cast<void>(close()); }

    DosStatus write(const void* data, std::size_t count, std::size_t& written) override {
        if (holdBack_) {
            return writes_.write(data, count, written);
        }
        return writeRaw(static_cast<const std::uint8_t*>(data), count, written);
    }

    void flush() override { writes_.flush(); }

    DosStatus close() override {
        // Makes a second close harmless, which the destructor relies on after an explicit one.
        if (fd_ < 0) {
            return DosStatus::success();
        }
        // The held bytes still need the descriptor, so they go out before it is closed.
        const DosStatus held = writes_.finish();
        const int result = ::close(fd_);
        const int error = errno;
        fd_ = -1;
        // A failure to write held bytes outranks the result of the close, since it means lost
        // output.
        if (!held) {
            return held;
        }
        if (result == 0 || error == EINTR) {
            return DosStatus::success();
        }
        failedErrno_ = error;
        return DosStatus::failure(dos::writeFault);
    }

    int hostFd() const override { return fd_; }
    std::string failureReason() const override {
        // Stays empty while no errno has been recorded; a timeout in waitWritable records none.
        return failedErrno_ != 0 ? hostErrorWords(failedErrno_) : std::string();
    }

private:
    // Loops until all bytes are taken or an error ends it, and written then tells how far it got.
    // If a device takes 60 of 100 bytes and then answers EAGAIN, the loop waits and offers the
    // remaining 40.
    DosStatus writeRaw(const std::uint8_t* bytes, std::size_t count, std::size_t& written) {
        written = 0;
        while (written < count) {
            const ssize_t n = ::write(fd_, bytes + written, count - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno == EAGAIN) {
                // The timeout covers one wait, not the whole write, so a slow device that keeps
                // taking bytes is never cut off.
                if (!waitWritable()) {
                    return DosStatus::failure(dos::writeFault);
                }
            } else {
                // A port that takes only part of the bytes (a full disk, /dev/full,
                // a device error) is a printer fault, not a short success.
                failedErrno_ = n < 0 ? errno : ENOSPC;
                return DosStatus::failure(dos::writeFault);
            }
        }
        return DosStatus::success();
    }

    bool waitWritable() {
        pollfd p{fd_, POLLOUT, 0};
        int n;
        do {
            // An interrupted poll starts again with the full timeout.
            n = ::poll(&p, 1, timeoutMs_);
        } while (n < 0 && errno == EINTR);
        // poll reports these error bits unasked, possibly together with POLLOUT, so being ready is
        // not enough. A timeout gives n of 0 and counts as not writable.
        return n > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
    }

    int fd_;
    int timeoutMs_;
    bool holdBack_;
    WriteBehind writes_;
    std::atomic<int> failedErrno_ = 0;  // the held writes' thread sets it too
};

}  // namespace

std::unique_ptr<PortStream> makeDiscardingPort() {
    return std::make_unique<DiscardingPort>();
}

DosStatus openHostPort(const std::string& path, int timeoutMs, std::unique_ptr<PortStream>& out) {
    // Nothing is created under /dev, so a missing device fails to open instead of turning into an
    // ordinary file there.
    const bool underDev = path.rfind("/dev/", 0) == 0;
    // Non-blocking so that a serial line without carrier or a FIFO without a
    // reader answers at once instead of hanging the program.
    const int flags =
        O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (underDev ? 0 : O_CREAT);
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const std::uint16_t error = dosErrorOf(errno);
        // A missing device or directory is shown to the program as a printer that is not ready.
        return DosStatus::failure(error == dos::fileNotFound ? dos::notReady : error);
    }
    struct stat st {};
    const bool file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // The new flags leave out O_NONBLOCK, so writes to a regular file go back to blocking mode. If
    // fstat fails, the descriptor is treated as a device.
    if (file) {
        ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    }
    out = std::make_unique<HostPort>(fd, timeoutMs, file);
    return DosStatus::success();
}

// The order of the tests decides the meaning: text that fits neither a CUPS form nor the PDF
// prefix is taken as a host path, even if it begins with CUPS.
DosStatus openPortDestination(std::string_view destination, int timeoutMs, pdf::PaperSize paper,
                              CupsSpooler& spooler, std::unique_ptr<PortStream>& out) {
    if (destination.empty()) {
        return DosStatus::failure(dos::notReady);
    }
    struct Queue {
        std::string_view name;
        CupsFormat format;
    };
    static constexpr Queue kQueues[] = {{"CUPS", CupsFormat::byQueue},
                                        {"CUPS-RAW", CupsFormat::raw},
                                        {"CUPS-PDF", CupsFormat::pdf}};
    // Used only for matching. Queue names, options and paths are cut from destination, so they
    // keep their case.
    const std::string upper = upperAscii(destination);
    for (const Queue& q : kQueues) {
        // A prefix match is not yet a decision. "CUPS-RAW" also matches the first entry, but its
        // rest "-RAW" starts with neither a colon nor a blank, so the loop moves on to the second.
        if (upper.compare(0, q.name.size(), q.name) != 0) {
            continue;
        }
        // NAME[:QUEUE][ OPTIONS]: a queue's name holds no blank.
        std::string_view rest = destination.substr(q.name.size());
        std::string_view queue;
        if (!rest.empty() && rest.front() == ':') {
            rest.remove_prefix(1);
            // Without a blank, the search result is clamped to the length and the queue takes all
            // that is left. "cups:laser duplex" gives the queue "laser" and the rest " duplex".
            const std::size_t blank = std::min(rest.find_first_of(kBlanks), rest.size());
            queue = rest.substr(0, blank);
            rest.remove_prefix(blank);
        }
        // After a colon this always holds, because the rest is then empty or starts at the blank
        // that ended the queue name.
        if (rest.empty() || kBlanks.find(rest.front()) != std::string_view::npos) {
            return spooler.open(queue, rest, q.format, paper, out);
        }
    }
    if (upper.compare(0, 4, "PDF:") == 0) {
        return openPdfFilePort(std::string(destination.substr(4)), paper, out);
    }
    return openHostPort(std::string(destination), timeoutMs, out);
}

}  // namespace qv
