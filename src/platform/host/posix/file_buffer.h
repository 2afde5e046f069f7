// Host file I/O in large pieces under the DOS calls: a print run reads and
// writes blocks of 2,560 bytes, which cost a system call each without these.
// Every call answers what the unbuffered call would, except that the error of
// a delayed write is reported by the next write or by finish() (the close).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace qv {

inline constexpr std::size_t kHostIoPiece = 64 * 1024;

// Where held bytes go: all of them, or how many went and why not.
class RawWriter {
public:
    virtual DosStatus writeRaw(const std::uint8_t* data, std::size_t count,
                               std::size_t& written) = 0;

protected:
    ~RawWriter() = default;
};

// Writes gathered until kHostIoPiece bytes are held; larger writes go at once.
class WriteBehind {
public:
    DosStatus write(RawWriter& raw, const void* data, std::size_t count, std::size_t& written);
    // Writes what is held; a failure waits for the next write or finish.
    void flush(RawWriter& raw);
    // Flushes and answers the failure of any delayed write.
    DosStatus finish(RawWriter& raw);
    bool holding() const { return !held_.empty(); }

private:
    bool delayedFailure() const { return !delayed_ || delayedShort_; }
    // The delayed failure as the next write answers it (a full disk: success, 0 written).
    DosStatus reportDelayed(std::size_t& written);

    std::vector<std::uint8_t> held_;
    DosStatus delayed_;          // how the last delayed write went
    bool delayedShort_ = false;  // it stored fewer bytes, as a full disk does
};

// One disk file's descriptor: read-ahead when opened for reading, write-behind
// when opened for writing. The descriptor stays the caller's.
class FileBuffer {
public:
    explicit FileBuffer(OpenMode mode) : mode_(mode) {}

    DosStatus read(int fd, void* data, std::size_t count, std::size_t& got);
    DosStatus write(int fd, const void* data, std::size_t count, std::size_t& written);
    // Back to the descriptor's own position: held writes go out (a failure
    // waits for the next write or finish), bytes read ahead are given back.
    void release(int fd);
    DosStatus finish(int fd);
    // No more buffering: another handle has the same file open.
    void goDirect(int fd);
    bool holdingWrites() const { return writes_.holding(); }

private:
    OpenMode mode_;
    bool direct_ = false;
    WriteBehind writes_;
    std::unique_ptr<std::uint8_t[]> ahead_;
    std::size_t next_ = 0;  // bytes read ahead: ahead_[next_, end_)
    std::size_t end_ = 0;
};

}  // namespace qv
