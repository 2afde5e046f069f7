// The open files and devices by DOS handle, and the I/O on them: disk files
// through their buffers, devices through their port streams.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/dos_files.h"
#include "platform/host/posix/file_buffer.h"
#include "platform/host/posix/port_stream.h"
#include "platform/host/signals/end_signal.h"

namespace qv {

// A copy under way: its scratch file and where it goes at the end.
struct PendingCopy {
    std::string scratch;
    std::string target;
    bool replaces = false;  // an existing destination; else the name must stay free
};

struct OpenFile {
    int fd = -1;                        // disk files
    std::unique_ptr<PortStream> port;   // devices
    std::optional<timespec> stamp;      // set again at close, as DOS does
    FileBuffer io{-1, OpenMode::read};  // disk files: read-ahead or write-behind
    dev_t dev = 0;                      // disk files: the host file
    ino_t ino = 0;
    std::optional<PendingCopy> copy;  // removed at close unless finished
    int hostFd() const { return port ? port->hostFd() : fd; }
};

class OpenFiles {
public:
    OpenFiles();
    // Files left open at the end are closed.
    ~OpenFiles();
    OpenFiles(const OpenFiles&) = delete;
    OpenFiles& operator=(const OpenFiles&) = delete;

    FileHandle add(OpenFile file);
    // The open disk file fd (owned from now on), buffered unless another
    // handle has the same file open.
    FileHandle addDiskFile(int fd, OpenMode mode);
    // The scratch file fd of a copy, written unbuffered. While a copy is
    // open, an end signal waits for the next input pump, and its scratch file
    // goes before the program ends.
    FileHandle addCopy(int fd, PendingCopy copy);
    // The copy leaves the handle, to be closed as a plain file.
    std::optional<PendingCopy> takeCopy(FileHandle h);
    // nullptr for a handle that is not open.
    OpenFile* find(FileHandle h);
    // Whatever looks at a file next finds every byte written to it so far.
    void flushHeldWrites();

    DosStatus read(FileHandle h, void* data, std::size_t count, std::size_t& got);
    DosStatus write(FileHandle h, const void* data, std::size_t count, std::size_t& written);
    DosStatus seek(FileHandle h, std::int64_t offset, SeekFrom from, std::uint64_t& position);
    DosStatus close(FileHandle h);
    DosStatus commit(FileHandle h);
    DosStatus getFileTime(FileHandle h, std::uint16_t& date, std::uint16_t& time);
    DosStatus setFileTime(FileHandle h, std::uint16_t date, std::uint16_t time);
    bool isDevice(FileHandle h);
    bool sameFile(FileHandle a, FileHandle b);

    // Why the latest failed write or close of a device failed, or what
    // noteFailure said since.
    const std::string& failureReason() const { return failureReason_; }
    void noteFailure(std::string reason) { failureReason_ = std::move(reason); }

private:
    // Holds off end signals exactly while a copy is open.
    void guardCopies();
    void removeScratchFiles() const;

    std::map<FileHandle, OpenFile> files_;
    std::string failureReason_;
    std::optional<host::EndSignalDeferral> deferral_;
    host::EndCleanup cleanup_;
};

}  // namespace qv
