// Ports that lay the printer stream onto PDF pages in a host file: the
// pdf:PATH destination and a redirect file named .PDF.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/host/pdf/page_renderer.h"
#include "platform/host/posix/dos_errors.h"
#include "platform/host/posix/port_stream.h"
#include "platform/host/signals/end_signal.h"

namespace qv {

namespace {

bool writeAllTo(int fd, const std::uint8_t* data, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        if (n > 0) {
            data += n;
            count -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;  // a short write is a full disk: the PDF would be cut
        }
    }
    return true;
}

// The stream goes through the renderer; a subclass says where its PDF goes.
class RenderingPort : public PortStream, protected pdf::PdfSink {
public:
    explicit RenderingPort(pdf::PaperSize paper) : renderer_(paper, *this) {}

    void describeJob(const PrintJobInfo& info) override { renderer_.describe(info); }

    DosStatus write(const void* data, std::size_t count, std::size_t& written) override {
        written = 0;
        if (closed_ || !renderer_.write(data, count))
            return DosStatus::failure(dos::writeFault);
        written = count;
        return DosStatus::success();
    }

protected:
    pdf::PageRenderer renderer_;
    bool closed_ = false;
};

// A .PDF redirect: the file was created for the run, so it gets a PDF even
// when nothing was printed.
class PdfFileStream : public RenderingPort {
public:
    PdfFileStream(int fd, pdf::PaperSize paper) : RenderingPort(paper), fd_(fd) {}
    // Dropped without a close, the file still gets a whole PDF.
    ~PdfFileStream() override { static_cast<void>(close()); }

    DosStatus close() override {
        if (closed_)
            return DosStatus::success();
        closed_ = true;
        bool ok = renderer_.finish(true);
        ok = ::close(fd_) == 0 && ok;
        return ok ? DosStatus::success() : DosStatus::failure(dos::writeFault);
    }

    int hostFd() const override { return closed_ ? -1 : fd_; }

private:
    bool put(const std::uint8_t* data, std::size_t count) override {
        return writeAllTo(fd_, data, count);
    }

    int fd_;
};

// pdf:PATH, a printer that prints into a file: each job that prints a page
// replaces the file whole at its end; until then, and for a job that fails
// or prints nothing, the file stays as it was.
class PdfFilePort : public RenderingPort {
public:
    PdfFilePort(std::string path, pdf::PaperSize paper) : RenderingPort(paper), path_(path) {}
    ~PdfFilePort() override { static_cast<void>(close()); }

    DosStatus close() override {
        if (closed_)
            return DosStatus::success();
        closed_ = true;
        const bool rendered = renderer_.finish(false);
        if (scratchFd_ < 0)
            return rendered ? DosStatus::success() : DosStatus::failure(dos::writeFault);
        const bool moded = ::fchmod(scratchFd_, modeOfResult()) == 0;
        const bool written = ::close(scratchFd_) == 0;
        const bool ok =
            rendered && moded && written && ::rename(scratch_.c_str(), path_.c_str()) == 0;
        if (!ok)
            ::unlink(scratch_.c_str());
        scratchFd_ = -1;
        scratchKept_.reset();
        return ok ? DosStatus::success() : DosStatus::failure(dos::writeFault);
    }

private:
    bool put(const std::uint8_t* data, std::size_t count) override {
        if (scratchFd_ < 0 && !openScratch())
            return false;
        return writeAllTo(scratchFd_, data, count);
    }

    // Beside the file, so that the rename stays on one file system.
    bool openScratch() {
        const std::size_t slash = path_.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
        std::string pattern = dir + (dir == "." ? "/." : ".") + name + ".XXXXXX";
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        scratch_ = pattern;
        scratchFd_ = fd;
        scratchKept_.emplace();
        return true;
    }

    // An existing file keeps its permissions; a new one gets what the user's
    // umask leaves of rw-rw-rw-.
    mode_t modeOfResult() const {
        struct stat st {};
        if (::stat(path_.c_str(), &st) == 0)
            return st.st_mode & 07777;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }

    std::string path_;
    std::string scratch_;
    int scratchFd_ = -1;
    // Ctrl-C or another end signal waits while the scratch file exists, and removes it.
    std::optional<host::EndSignalDeferral> scratchKept_;
    host::EndCleanup removeScratch_{[this] {
        if (scratchFd_ >= 0)
            ::unlink(scratch_.c_str());
    }};
};

}  // namespace

std::unique_ptr<PortStream> makePdfFileStream(int fd, pdf::PaperSize paper) {
    return std::make_unique<PdfFileStream>(fd, paper);
}

DosStatus openPdfFilePort(const std::string& path, pdf::PaperSize paper,
                          std::unique_ptr<PortStream>& out) {
    if (path.empty())
        return DosStatus::failure(dos::notReady);
    // A link is written through to its file.
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    // The new file is made beside the old one; a read-only file is not
    // replaced, as DOS would not write it.
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    if (::access(dir.c_str(), W_OK) != 0)
        return DosStatus::failure(errno == EACCES || errno == EROFS ? dos::accessDenied
                                                                    : dos::notReady);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 &&
        (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return DosStatus::failure(dos::accessDenied);
    out = std::make_unique<PdfFilePort>(target, paper);
    return DosStatus::success();
}

}  // namespace qv
