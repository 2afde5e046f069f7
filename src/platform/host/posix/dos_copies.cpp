#include "platform/host/posix/dos_copies.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/posix/dos_devices.h"
#include "platform/host/posix/dos_errors.h"
#include "platform/host/posix/host_entry.h"
#include "platform/host/posix/host_open.h"
#include "platform/host/posix/no_replace.h"
#include "platform/host/posix/shared_links.h"

namespace qv {

namespace {

// In the kernel where the file system offers it; false leaves the rest to the
// buffer, which also tells a failed read from a failed write.
bool kernelCopy(int from, int to, std::size_t count, CopyStep& step) {
    while (step.copied < count) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, count - step.copied, 0);
        if (n > 0) {
            step.copied += static_cast<std::size_t>(n);
        } else if (n == 0) {
            // The end, or a file whose size the kernel does not know (procfs):
            // a read tells.
            return step.copied != 0;
        } else if (errno != EINTR) {
            step.destinationFull = dosErrorOf(errno, IoKind::write) == dos::diskFull;
            return step.destinationFull;
        }
    }
    return true;
}

}  // namespace

DosStatus DosCopies::hostName(std::string_view path, std::string& name) {
    name.clear();
    DosPaths::Resolved where;
    if (DosStatus status = paths_.resolve(path, where); !status) {
        return status;
    }
    if (deviceOf(where.typedLeaf) != DosDevice::none || where.leaf.empty()) {
        return DosStatus::failure(dos::accessDenied);
    }
    if (!where.exists) {
        return DosStatus::failure(dos::fileNotFound);
    }
    name = where.leaf;
    return DosStatus::success();
}

// The host name is taken as it is: no DOS-name lookup, no device names.
DosStatus DosCopies::targetPath(const CopyTarget& target, std::string& path) {
    const std::string_view name = target.hostName;
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        return DosStatus::failure(dos::pathNotFound);
    }
    std::string directory(target.directory);
    if (directory.empty() || !isSeparator(directory.back())) {
        directory += '\\';
    }
    DosPaths::Resolved where;
    if (DosStatus status = paths_.resolve(directory, where); !status) {
        return status;
    }
    path = joinHostPath(where.dirPath(), {std::string(name)});
    return DosStatus::success();
}

DosStatus DosCopies::findTarget(const CopyTarget& target, FileHandle source,
                                CopyTargetState& state) {
    state = CopyTargetState{};
    std::string path;
    if (DosStatus status = targetPath(target, path); !status) {
        return status;
    }
    HostEntry entry;
    if (!statEntry(path, std::string(target.hostName), entry)) {
        return DosStatus::failure(errno == ENOENT ? dos::fileNotFound : dosErrorOf(errno));
    }
    state.attributes = entry.attributes;
    state.size = entry.size;
    const OpenFile* file = files_.find(source);
    struct stat there {};
    struct stat open {};
    state.isSource = file != nullptr && file->hostFd() >= 0 && ::stat(path.c_str(), &there) == 0 &&
                     ::fstat(file->hostFd(), &open) == 0 && there.st_dev == open.st_dev &&
                     there.st_ino == open.st_ino;
    return DosStatus::success();
}

// A hidden name of its own in the destination's directory, never an existing entry.
DosStatus DosCopies::openScratch(PendingCopy& copy, mode_t mode, int& fd) {
    const std::string directory = copy.target.substr(0, copy.target.find_last_of('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        copy.scratch = directory + ".qv-copy-" + std::to_string(::getpid()) + "-" +
                       std::to_string(nextScratch_++);
        fd = openHost(copy.scratch, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            return DosStatus::success();
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return DosStatus::failure(dosErrorOf(errno));
}

DosStatus DosCopies::create(const CopyTarget& target, FileHandle source, FileHandle& handle) {
    handle = kNoHandle;
    const OpenFile* from = files_.find(source);
    struct stat st {};
    if (from == nullptr || from->port || ::fstat(from->fd, &st) != 0) {
        return DosStatus::failure(dos::invalidHandle);
    }
    PendingCopy copy;
    if (DosStatus status = targetPath(target, copy.target); !status) {
        return status;
    }
    // A new copy gets the source's bits less the umask, as cp gives them.
    mode_t mode = st.st_mode & 0777;
    if (struct stat existing{}; ::lstat(copy.target.c_str(), &existing) == 0) {
        // Replaced where it really is, so a link to it stays a link; a dangling
        // link is refused, as create refuses it, and so is another user's link
        // in a shared directory.
        if (isForeignSharedLink(copy.target)) {
            return DosStatus::failure(dos::accessDenied);
        }
        char* real = ::realpath(copy.target.c_str(), nullptr);
        if (real == nullptr) {
            return DosStatus::failure(dos::accessDenied);
        }
        copy.target = real;
        ::free(real);
        HostEntry entry;
        if (!statEntry(copy.target, std::string(target.hostName), entry) ||
            ::stat(copy.target.c_str(), &existing) != 0) {
            return DosStatus::failure(dosErrorOf(errno));
        }
        if (entry.kind == EntryKind::directory) {
            return DosStatus::failure(dos::fileExists);
        }
        if (entry.kind != EntryKind::file || (entry.attributes & attr::readOnly) != 0) {
            return DosStatus::failure(dos::accessDenied);
        }
        // Only the bits both allow: a private file copied over a shared one stays private.
        mode &= existing.st_mode;
        copy.replaces = true;
    }
    int fd = -1;
    if (DosStatus status = openScratch(copy, mode, fd); !status) {
        return status;
    }
    if (copy.replaces) {
        ::fchmod(fd, mode);  // whatever the umask
    }
    handle = files_.addCopy(fd, std::move(copy));
    return DosStatus::success();
}

DosStatus DosCopies::copyData(FileHandle from, FileHandle to, std::span<std::uint8_t> buffer,
                              CopyStep& step) {
    step = CopyStep{};
    OpenFile* source = files_.find(from);
    OpenFile* destination = files_.find(to);
    if (source == nullptr || destination == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    const std::size_t count = buffer.size();
    if (!source->port && !destination->port) {
        // The kernel copies at the descriptors' own positions.
        source->io.release();
        destination->io.release();
    }
    if (!source->port && !destination->port &&
        kernelCopy(source->fd, destination->fd, count, step)) {
        return DosStatus::success();
    }
    while (step.copied < count) {
        const std::size_t asked = count - step.copied;
        std::size_t got = 0;
        if (DosStatus status = service_.read(from, buffer.data(), asked, got); !status) {
            step.readFailed = true;
            return status;
        }
        std::size_t written = 0;
        if (DosStatus status = service_.write(to, buffer.data(), got, written); !status) {
            return status;
        }
        step.copied += written;
        step.destinationFull = written < got;
        if (step.destinationFull || got < asked) {
            break;
        }
    }
    return DosStatus::success();
}

DosStatus DosCopies::copyFileTime(FileHandle from, FileHandle to) {
    const OpenFile* source = files_.find(from);
    OpenFile* destination = files_.find(to);
    if (source == nullptr || destination == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    struct stat st {};
    if (source->port || destination->port || ::fstat(source->fd, &st) != 0) {
        return DosStatus::failure(dos::invalidHandle);
    }
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    if (::futimens(destination->fd, times) != 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    destination->stamp = st.st_mtim;
    return DosStatus::success();
}

DosStatus DosCopies::finish(FileHandle h, bool keep) {
    const std::optional<PendingCopy> taken = files_.takeCopy(h);
    if (!taken) {
        return DosStatus::failure(dos::invalidHandle);
    }
    const PendingCopy& copy = *taken;
    DosStatus status = service_.close(h);
    if (keep && status) {
        // A destination that did not exist when the copy began is not
        // overwritten should one have appeared since.
        const int error =
            copy.replaces ? (::rename(copy.scratch.c_str(), copy.target.c_str()) == 0 ? 0 : errno)
                          : renameNoReplace(copy.scratch, copy.target);
        if (error == 0) {
            return DosStatus::success();
        }
        status = DosStatus::failure(error == EEXIST ? dos::accessDenied
                                                    : dosErrorOf(error, IoKind::write));
    }
    ::unlink(copy.scratch.c_str());
    return status;
}

}  // namespace qv
