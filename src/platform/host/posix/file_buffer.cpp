#include "platform/host/posix/file_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/host/posix/dos_errors.h"

namespace qv {

namespace {

DosStatus writeToDisk(int fd, const std::uint8_t* data, std::size_t count, std::size_t& written) {
    written = 0;
    while (written < count) {
        const ssize_t n = ::write(fd, data + written, count - written);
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

WriteOutcome writeWhole(const RawWrite& raw, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    const DosStatus status = raw(bytes.data(), bytes.size(), written);
    return {status, status && written < bytes.size()};
}

}  // namespace

// ---------------------------------------------------------------- background work

// Runs one piece of work at a time on a thread of its own while the caller
// goes on; the thread lives as long as the object.
class BackgroundWork {
public:
    explicit BackgroundWork(std::function<void()> work)
        : work_(std::move(work)), thread_([this] { run(); }) {}
    // Waits for the run under way.
    ~BackgroundWork() {
        {
            const std::lock_guard hold(lock_);
            quit_ = true;
        }
        started_.notify_one();
        thread_.join();
    }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs the work once; the run before must be done (wait).
    void start() {
        {
            const std::lock_guard hold(lock_);
            pending_ = true;
        }
        started_.notify_one();
    }
    // Until the run started last is done.
    void wait() {
        std::unique_lock hold(lock_);
        done_.wait(hold, [this] { return !pending_; });
    }

private:
    void run() {
        std::unique_lock hold(lock_);
        for (;;) {
            started_.wait(hold, [this] { return pending_ || quit_; });
            if (!pending_) {
                return;
            }
            hold.unlock();
            work_();
            hold.lock();
            pending_ = false;
            done_.notify_one();
        }
    }

    std::function<void()> work_;
    std::mutex lock_;
    std::condition_variable started_;
    std::condition_variable done_;
    bool pending_ = false;
    bool quit_ = false;
    std::thread thread_;  // last: it starts once the rest is there
};

// Writes the pieces handed to it in the background, one at a time and in
// order. The caller touches neither the piece nor the outcome from start to wait.
class WriteBehind::PieceWriter {
public:
    explicit PieceWriter(const RawWrite& raw)
        : raw_(raw), work_([this] {
              outcome_ = writeWhole(raw_, piece_);
              piece_.clear();
          }) {}
    // Takes the bytes of piece, which gets an empty buffer back. The piece
    // before must be done (wait).
    void start(std::vector<std::uint8_t>& piece) {
        piece_.swap(piece);
        work_.start();
    }
    // Waits until the piece under way is written.
    WriteOutcome wait() {
        work_.wait();
        return outcome_;
    }

private:
    RawWrite raw_;
    std::vector<std::uint8_t> piece_;
    WriteOutcome outcome_;
    BackgroundWork work_;  // last: its thread uses the rest
};

// ---------------------------------------------------------------- write-behind

WriteBehind::WriteBehind(RawWrite raw) : raw_(std::move(raw)) {}
WriteBehind::~WriteBehind() = default;
WriteBehind::WriteBehind(WriteBehind&&) noexcept = default;
WriteBehind& WriteBehind::operator=(WriteBehind&&) noexcept = default;

void WriteBehind::keepOutcome(const WriteOutcome& outcome) {
    if (!delayed_.failed()) {
        delayed_ = outcome;
    }
}

DosStatus WriteBehind::reportDelayed(std::size_t& written) {
    written = 0;
    const DosStatus delayed = delayed_.status;
    delayed_ = WriteOutcome{};
    return delayed;
}

void WriteBehind::settle() {
    if (underWay_) {
        keepOutcome(pieces_->wait());
        underWay_ = false;
    }
}

void WriteBehind::handOff() {
    settle();
    if (delayed_.failed()) {
        held_.clear();
        return;
    }
    if (!pieces_) {
        try {
            pieces_ = std::make_unique<PieceWriter>(raw_);
        } catch (const std::system_error&) {
            flush();  // no thread to be had: written here
            return;
        }
    }
    pieces_->start(held_);
    underWay_ = true;
}

DosStatus WriteBehind::write(const void* data, std::size_t count, std::size_t& written) {
    written = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (count >= kHostIoPiece) {
        flush();
    } else if (held_.size() + count > kHostIoPiece) {
        handOff();
    }
    if (delayed_.failed()) {
        return reportDelayed(written);
    }
    if (count >= kHostIoPiece) {
        return raw_(bytes, count, written);
    }
    if (held_.capacity() < kHostIoPiece) {
        held_.reserve(kHostIoPiece);
    }
    held_.insert(held_.end(), bytes, bytes + count);
    written = count;
    return DosStatus::success();
}

void WriteBehind::flush() {
    settle();
    if (!held_.empty() && !delayed_.failed()) {
        keepOutcome(writeWhole(raw_, held_));
    }
    held_.clear();
}

DosStatus WriteBehind::finish() {
    flush();
    pieces_.reset();
    const bool wentShort = delayed_.wentShort;
    std::size_t written = 0;
    const DosStatus delayed = reportDelayed(written);
    return wentShort ? DosStatus::failure(dos::diskFull) : delayed;
}

// ---------------------------------------------------------------- disk files

FileBuffer::FileBuffer(int fd, OpenMode mode)
    : fd_(fd),
      mode_(mode),
      writes_([fd](const std::uint8_t* data, std::size_t count, std::size_t& written) {
          return writeToDisk(fd, data, count, written);
      }) {}

DosStatus FileBuffer::read(void* data, std::size_t count, std::size_t& got) {
    got = 0;
    auto* out = static_cast<std::uint8_t*>(data);
    if (mode_ != OpenMode::read || direct_) {
        release();
        return readRaw(fd_, out, count, got);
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
            return readRaw(fd_, out, count, got);
        }
        if (!ahead_) {
            ahead_ = std::make_unique_for_overwrite<std::uint8_t[]>(kHostIoPiece);
        }
        ssize_t n;
        do {
            n = ::read(fd_, ahead_.get(), kHostIoPiece);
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

DosStatus FileBuffer::write(const void* data, std::size_t count, std::size_t& written) {
    if (mode_ != OpenMode::write || direct_) {
        release();
        return writeToDisk(fd_, static_cast<const std::uint8_t*>(data), count, written);
    }
    return writes_.write(data, count, written);
}

void FileBuffer::release() {
    writes_.flush();
    if (next_ < end_) {
        ::lseek(fd_, -static_cast<off_t>(end_ - next_), SEEK_CUR);
    }
    next_ = end_ = 0;
}

DosStatus FileBuffer::finish() {
    release();
    return writes_.finish();
}

void FileBuffer::goDirect() {
    release();
    direct_ = true;
}

}  // namespace qv
