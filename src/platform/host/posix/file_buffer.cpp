#include "platform/host/posix/file_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/host/posix/dos_errors.h"

namespace qv {

namespace {

class DiskWriter final : public RawWriter {
public:
    explicit DiskWriter(int fd) : fd_(fd) {}

    DosStatus writeRaw(const std::uint8_t* data, std::size_t count, std::size_t& written) override {
        written = 0;
        while (written < count) {
            const ssize_t n = ::write(fd_, data + written, count - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            const std::uint16_t error = n == 0 ? dos::diskFull : dosErrorOf(errno, IoKind::write);
            if (error == dos::diskFull) {
                return DosStatus::success();  // as DOS: a full disk stores fewer bytes than asked
            }
            return DosStatus::failure(error);
        }
        return DosStatus::success();
    }

private:
    int fd_;
};

// Reads until count bytes or the end of the file.
DosStatus readRaw(int fd, std::uint8_t* data, std::size_t count, std::size_t& got) {
    while (got < count) {
        const ssize_t n = ::read(fd, data + got, count - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            return DosStatus::failure(dosErrorOf(errno, IoKind::read));
        }
    }
    return DosStatus::success();
}

}  // namespace

// ---------------------------------------------------------------- write-behind

DosStatus WriteBehind::reportDelayed(std::size_t& written) {
    written = 0;
    const DosStatus delayed = delayed_;
    delayed_ = DosStatus::success();
    delayedShort_ = false;
    return delayed;
}

DosStatus WriteBehind::write(RawWriter& raw, const void* data, std::size_t count,
                             std::size_t& written) {
    written = 0;
    if (held_.size() + count > kHostIoPiece) {
        flush(raw);
    }
    if (delayedFailure()) {
        return reportDelayed(written);
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (count >= kHostIoPiece) {
        return raw.writeRaw(bytes, count, written);
    }
    if (held_.capacity() < kHostIoPiece) {
        held_.reserve(kHostIoPiece);
    }
    held_.insert(held_.end(), bytes, bytes + count);
    written = count;
    return DosStatus::success();
}

void WriteBehind::flush(RawWriter& raw) {
    if (held_.empty()) {
        return;
    }
    std::size_t written = 0;
    delayed_ = raw.writeRaw(held_.data(), held_.size(), written);
    delayedShort_ = delayed_ && written < held_.size();
    held_.clear();
}

DosStatus WriteBehind::finish(RawWriter& raw) {
    flush(raw);
    const bool wentShort = delayedShort_;
    std::size_t written = 0;
    const DosStatus delayed = reportDelayed(written);
    return wentShort ? DosStatus::failure(dos::diskFull) : delayed;
}

// ---------------------------------------------------------------- disk files

DosStatus FileBuffer::read(int fd, void* data, std::size_t count, std::size_t& got) {
    got = 0;
    auto* out = static_cast<std::uint8_t*>(data);
    if (mode_ != OpenMode::read || direct_) {
        release(fd);
        return readRaw(fd, out, count, got);
    }
    while (got < count) {
        if (next_ < end_) {
            const std::size_t n = std::min(count - got, end_ - next_);
            std::memcpy(out + got, ahead_.get() + next_, n);
            next_ += n;
            got += n;
            continue;
        }
        if (count - got >= kHostIoPiece) {
            return readRaw(fd, out, count, got);
        }
        if (!ahead_) {
            ahead_ = std::make_unique_for_overwrite<std::uint8_t[]>(kHostIoPiece);
        }
        ssize_t n;
        do {
            n = ::read(fd, ahead_.get(), kHostIoPiece);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            return DosStatus::failure(dosErrorOf(errno, IoKind::read));
        }
        if (n == 0) {
            break;
        }
        next_ = 0;
        end_ = static_cast<std::size_t>(n);
    }
    return DosStatus::success();
}

DosStatus FileBuffer::write(int fd, const void* data, std::size_t count, std::size_t& written) {
    DiskWriter raw(fd);
    if (mode_ != OpenMode::write || direct_) {
        release(fd);
        return raw.writeRaw(static_cast<const std::uint8_t*>(data), count, written);
    }
    return writes_.write(raw, data, count, written);
}

void FileBuffer::release(int fd) {
    DiskWriter raw(fd);
    writes_.flush(raw);
    if (next_ < end_) {
        ::lseek(fd, -static_cast<off_t>(end_ - next_), SEEK_CUR);
    }
    next_ = end_ = 0;
}

DosStatus FileBuffer::finish(int fd) {
    release(fd);
    DiskWriter raw(fd);
    return writes_.finish(raw);
}

void FileBuffer::goDirect(int fd) {
    release(fd);
    direct_ = true;
}

}  // namespace qv
