// Host file I/O in large pieces under the DOS calls: a print run reads and
// writes blocks of 2,560 bytes, which cost a system call each without these.
// Every call answers what the unbuffered call would, except that the error of
// a delayed write is reported by a later write or by finish() (the close).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/dos_files.h"

namespace qv {

inline constexpr std::size_t kHostIoPiece = 256 * 1024;

// Where held bytes go: all of them, or how many went and why not.
using RawWrite =
    std::function<DosStatus(const std::uint8_t* data, std::size_t count, std::size_t& written)>;

// How a delayed write went.
struct WriteOutcome {
    DosStatus status;
    bool wentShort = false;  // it stored fewer bytes, as a full disk does
    bool failed() const { return !status || wentShort; }
};

// Writes gathered until kHostIoPiece bytes are held, which then go out in
// the background while more are gathered; larger writes go at once. After a
// delayed write fails, nothing held goes out until the failure is reported.
class WriteBehind {
public:
    explicit WriteBehind(RawWrite raw);
    ~WriteBehind();
    WriteBehind(WriteBehind&&) noexcept;
    WriteBehind& operator=(WriteBehind&&) noexcept;

    DosStatus write(const void* data, std::size_t count, std::size_t& written);
    // Every held byte written when it returns; a failure waits for the next
    // write or finish.
    void flush();
    // Flushes, ends the writer thread and answers the failure of any delayed write.
    DosStatus finish();
    bool holding() const { return !held_.empty() || underWay_; }

private:
    // The held bytes go out in the background (a thread started with the first piece).
    void handOff();
    // Waits for the piece under way and keeps how it went.
    void settle();
    void keepOutcome(const WriteOutcome& outcome);
    // The delayed failure as the next write answers it (a full disk: success, 0 written).
    DosStatus reportDelayed(std::size_t& written);

    RawWrite raw_;
    std::vector<std::uint8_t> held_;
    class PieceWriter;
    std::unique_ptr<PieceWriter> pieces_;
    bool underWay_ = false;  // a piece is with the writer thread
    WriteOutcome delayed_;   // the first failed delayed write not yet reported
};

// One disk file's descriptor: read-ahead when opened for reading, write-behind
// when opened for writing. The descriptor stays the caller's; no thread uses
// it once release() or finish() returns.
class FileBuffer {
public:
    FileBuffer(int fd, OpenMode mode);

    DosStatus read(void* data, std::size_t count, std::size_t& got);
    DosStatus write(const void* data, std::size_t count, std::size_t& written);
    // Back to the descriptor's own position: held writes go out (a failure
    // waits for the next write or finish), bytes read ahead are given back.
    void release();
    DosStatus finish();
    // No more buffering: another handle has the same file open.
    void goDirect();
    bool holdingWrites() const { return writes_.holding(); }

private:
    int fd_;
    OpenMode mode_;
    bool direct_ = false;
    WriteBehind writes_;
    std::unique_ptr<std::uint8_t[]> ahead_;
    std::size_t next_ = 0;  // bytes read ahead: ahead_[next_, end_)
    std::size_t end_ = 0;
};

}  // namespace qv
