/*
 * Keeps the table from DOS handles to open files and devices and carries out the calls made on
 * them. Each I/O call looks its handle up, answers invalidHandle if it is not open, and then takes
 * either the device's port or the file's buffer and descriptor. Calls that use the descriptor
 * directly first empty the buffer, so that position, contents and times agree with what the
 * program has done. Scratch files of copies are tied to their handles, and guardCopies keeps the
 * hold on end signals in step with them.
 */
#include "platform/host/posix/open_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/host/posix/dos_errors.h"
#include "platform/host/posix/dos_stamp.h"

namespace qv {

namespace {

constexpr std::uint16_t kInvalidData = 13;
constexpr std::uint16_t kSeekError = 25;
constexpr FileHandle kFirstHandle = 5;  // 0 to 4 are DOS's standard handles

}  // namespace

// The callback holds this object's address, so the object must stay where it was built.
OpenFiles::OpenFiles() : cleanup_([this] { removeScratchFiles(); }) {}

OpenFiles::~OpenFiles() {
    // Nobody is left to report a failed close to.
    while (!files_.empty()) {
        // close erases the entry before any step that can fail, so the loop ends even if every
        // close reports an error.
        static_cast<void>(close(files_.begin()->first));
    }
}

// Gives out the lowest free handle, relying on the map's ascending order. With 5, 6 and 8 open, h
// reaches 7, differs from 8, and 7 is returned; an empty table gives 5.
FileHandle OpenFiles::add(OpenFile file) {
    FileHandle h = kFirstHandle;
    for (const auto& entry : files_) {
        if (entry.first != h) {
            break;
        }
        ++h;
    }
    files_.emplace(h, std::move(file));
    return h;
}

// The pointer stays valid while other handles come and go, because map entries do not move, but it
// dies when this handle is closed.
OpenFile* OpenFiles::find(FileHandle h) {
    const auto it = files_.find(h);
    return it == files_.end() ? nullptr : &it->second;
}

// A file that two handles have open is read and written unbuffered by both,
// so each sees the other's bytes at once.
FileHandle OpenFiles::addDiskFile(int fd, OpenMode mode) {
    OpenFile file;
    file.fd = fd;
    file.io = FileBuffer(fd, mode);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Without a device and inode number, another handle on the same file could not be
        // recognised, so nothing is buffered here.
        file.io.goDirect();
    }
    file.dev = st.st_dev;
    file.ino = st.st_ino;
    for (auto& [handle, other] : files_) {
        // Devices have an fd of -1 and are passed over. The new file is not in the table yet, so
        // it cannot match itself.
        if (other.fd >= 0 && other.dev == file.dev && other.ino == file.ino) {
            other.io.goDirect();
            file.io.goDirect();
        }
    }
    return add(std::move(file));
}

FileHandle OpenFiles::addCopy(int fd, PendingCopy copy) {
    const FileHandle h = addDiskFile(fd, OpenMode::write);
    OpenFile& file = files_.at(h);
    // A copy writes in steps of its own size; bytes held back would show a
    // full disk only at the close, as a failed write.
    file.io.goDirect();
    file.copy = std::move(copy);
    // Must follow the assignment above, since guardCopies looks for copies in the table itself.
    guardCopies();
    return h;
}

// Once the copy is taken, close no longer deletes the scratch file, and what becomes of it is up
// to the caller. An unknown handle and a handle without a copy both give nullopt.
std::optional<PendingCopy> OpenFiles::takeCopy(FileHandle h) {
    OpenFile* file = find(h);
    if (file == nullptr) {
        return std::nullopt;
    }
    std::optional<PendingCopy> copy = std::exchange(file->copy, std::nullopt);
    guardCopies();
    return copy;
}

// Works from the table rather than a counter, so it has to be called after each change to a copy
// member. A second copy keeps the deferral already in place, and only the end of the last one
// lifts it.
void OpenFiles::guardCopies() {
    const bool copying =
        std::any_of(files_.begin(), files_.end(), [](const auto& f) { return f.second.copy; });
    if (copying && !deferral_) {
        deferral_.emplace();
    } else if (!copying) {
        deferral_.reset();
    }
}

// An end signal came: a copy cut short leaves nothing behind.
void OpenFiles::removeScratchFiles() const {
    for (const auto& [handle, file] : files_) {
        if (file.copy) {
            ::unlink(file.copy->scratch.c_str());
        }
    }
}

// A handle opened on a file, or a listing's size and date, sees it whole.
void OpenFiles::flushHeldWrites() {
    for (auto& [handle, file] : files_) {
        if (file.port) {
            file.port->flush();
        } else if (file.io.holdingWrites()) {
            // Only held writes matter here; a buffer that is reading ahead keeps its bytes.
            file.io.release();
        }
    }
}

DosStatus OpenFiles::read(FileHandle h, void* data, std::size_t count, std::size_t& got) {
    got = 0;
    OpenFile* file = find(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    if (file->port) {
        // Reading from a device looks like the end of a file: success with 0 bytes.
        return DosStatus::success();
    }
    return file->io.read(data, count, got);
}

DosStatus OpenFiles::write(FileHandle h, const void* data, std::size_t count,
                           std::size_t& written) {
    written = 0;
    OpenFile* file = find(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    if (file->port) {
        const DosStatus status = file->port->write(data, count, written);
        if (!status) {
            failureReason_ = file->port->failureReason();
        }
        return status;
    }
    return file->io.write(data, count, written);
}

DosStatus OpenFiles::seek(FileHandle h, std::int64_t offset, SeekFrom from,
                          std::uint64_t& position) {
    OpenFile* file = find(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    if (file->port) {
        position = 0;
        return DosStatus::success();
    }
    // Buffered bytes leave the host's offset or file length out of step with what the program has
    // read or written, and lseek counts from the host's values.
    file->io.release();
    const int whence = from == SeekFrom::start     ? SEEK_SET
                       : from == SeekFrom::current ? SEEK_CUR
                                                   : SEEK_END;
    const off_t result = ::lseek(file->fd, static_cast<off_t>(offset), whence);
    if (result < 0) {
        // lseek answers EINVAL for a target before the start of the file, which becomes the DOS
        // seek error. position is left untouched on failure.
        return DosStatus::failure(errno == EINVAL ? kSeekError : dosErrorOf(errno));
    }
    position = static_cast<std::uint64_t>(result);
    return DosStatus::success();
}

DosStatus OpenFiles::close(FileHandle h) {
    const auto it = files_.find(h);
    if (it == files_.end()) {
        return DosStatus::failure(dos::invalidHandle);
    }
    OpenFile file = std::move(it->second);
    // From here on the handle is free for reuse, whatever the later steps report.
    files_.erase(it);
    if (file.copy) {
        guardCopies();
    }
    if (file.port) {
        const DosStatus status = file.port->close();
        if (!status) {
            // The port is destroyed on return, so its reason has to be copied out now.
            failureReason_ = file.port->failureReason();
        }
        return status;
    }
    // The order matters: writing the held bytes changes the modification time, so the stamp is set
    // after them, and setting it needs the descriptor still open.
    const DosStatus held = file.io.finish();
    if (file.stamp) {
        const timespec times[2] = {{0, UTIME_OMIT}, *file.stamp};
        ::futimens(file.fd, times);
    }
    // On Linux the descriptor is gone even when close is interrupted; a retry could close a
    // descriptor opened since by another thread.
    const bool closed = ::close(file.fd) == 0 || errno == EINTR;
    // Saved because the unlink below may overwrite errno.
    const int error = errno;
    if (file.copy) {
        ::unlink(file.copy->scratch.c_str());  // an unfinished copy
    }
    // A failed close is reported ahead of a failed write of held bytes; without one, the outcome
    // of the held bytes is the answer.
    if (!closed) {
        return DosStatus::failure(dosErrorOf(error, IoKind::write));
    }
    return held;
}

DosStatus OpenFiles::commit(FileHandle h) {
    OpenFile* file = find(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    if (file->port) {
        return DosStatus::success();
    }
    if (DosStatus held = file->io.finish(); !held) {
        return held;
    }
    // EINVAL means that this kind of descriptor cannot be synced, which does not count as a
    // failure.
    if (::fsync(file->fd) != 0 && errno != EINVAL) {
        return DosStatus::failure(dosErrorOf(errno, IoKind::write));
    }
    return DosStatus::success();
}

DosStatus OpenFiles::getFileTime(FileHandle h, std::uint16_t& date, std::uint16_t& time) {
    OpenFile* file = find(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    // A device has no time of its own and answers with the current one.
    DosStamp stamp = dosStampOf(std::time(nullptr));
    if (!file->port) {
        file->io.release();  // held bytes would change the time when written
        struct stat st {};
        if (::fstat(file->fd, &st) != 0) {
            return DosStatus::failure(dosErrorOf(errno));
        }
        stamp = dosStampOf(st.st_mtim.tv_sec);
    }
    date = stamp.date;
    time = stamp.time;
    return DosStatus::success();
}

DosStatus OpenFiles::setFileTime(FileHandle h, std::uint16_t date, std::uint16_t time) {
    OpenFile* file = find(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    if (file->port) {
        return DosStatus::success();
    }
    const std::optional<std::time_t> t = hostTimeOf(date, time);
    // A date and time that hostTimeOf cannot turn into a host time is refused before anything is
    // changed.
    if (!t) {
        return DosStatus::failure(kInvalidData);
    }
    const timespec stamp{*t, 0};
    // UTIME_OMIT leaves the access time alone.
    const timespec times[2] = {{0, UTIME_OMIT}, stamp};
    // Bytes written out after the stamp was set would replace it with the current time.
    file->io.release();
    if (::futimens(file->fd, times) != 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    // Later writes through this handle still move the file's time, so close sets the stamp once
    // more.
    file->stamp = stamp;
    return DosStatus::success();
}

bool OpenFiles::isDevice(FileHandle h) {
    const OpenFile* file = find(h);
    return file != nullptr && file->port != nullptr;
}

// Compares device and inode, so two separate opens or two hard links of one file count as the
// same. A handle that is not open or has no host descriptor matches nothing, not even itself.
bool OpenFiles::sameFile(FileHandle a, FileHandle b) {
    const OpenFile* first = find(a);
    const OpenFile* second = find(b);
    if (first == nullptr || second == nullptr || first->hostFd() < 0 || second->hostFd() < 0) {
        return false;
    }
    struct stat one {};
    struct stat two {};
    return ::fstat(first->hostFd(), &one) == 0 && ::fstat(second->hostFd(), &two) == 0 &&
           one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

}  // namespace qv
