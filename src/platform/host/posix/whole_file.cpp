#include "platform/host/posix/whole_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/host/posix/dos_errors.h"
#include "platform/host/posix/host_open.h"
#include "platform/host/posix/shared_links.h"
#include "platform/host/posix/unique_fd.h"

namespace qv {

namespace {

// Writes all bytes and flushes them to the disk.
bool writeAllAndSync(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// An existing regular file, given new contents through a scratch file of a
// name nobody else has, renamed over it; the scratch file takes the file's
// mode and owner. A directory that takes no new file leaves only writing the
// file in place.
DosStatus rewriteFile(const std::string& path, const struct stat& old, const void* data,
                      std::size_t size) {
    const std::size_t slash = path.rfind('/');
    std::string scratch = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
    UniqueFd fd(::mkostemp(scratch.data(), O_CLOEXEC));
    if (!fd) {
        if (errno != EACCES && errno != EPERM) {
            return DosStatus::failure(dosErrorOf(errno));
        }
        UniqueFd inPlace(openHost(path, O_WRONLY | O_TRUNC));
        if (!inPlace) {
            return DosStatus::failure(dosErrorOf(errno));
        }
        return writeAllAndSync(inPlace.get(), data, size)
                   ? DosStatus::success()
                   : DosStatus::failure(dosErrorOf(errno, IoKind::write));
    }
    // Only root can give a file to another owner; anyone else rewrites files
    // whose owner they may stay.
    const bool owned = ::geteuid() != 0 || ::fchown(fd.get(), old.st_uid, old.st_gid) == 0;
    const bool whole = owned && ::fchmod(fd.get(), old.st_mode & 07777) == 0 &&
                       writeAllAndSync(fd.get(), data, size);
    const int error = errno;
    fd.reset();
    if (!whole || ::rename(scratch.c_str(), path.c_str()) != 0) {
        const int failure = whole ? errno : error;
        ::unlink(scratch.c_str());
        return DosStatus::failure(dosErrorOf(failure, IoKind::write));
    }
    return DosStatus::success();
}

}  // namespace

DosStatus writeNewFile(const std::string& path, const void* data, std::size_t size) {
    UniqueFd fd(openHost(path, O_WRONLY | O_CREAT | O_EXCL, 0666));
    if (!fd) {
        return DosStatus::failure(errno == EEXIST ? dos::accessDenied : dosErrorOf(errno));
    }
    if (!writeAllAndSync(fd.get(), data, size)) {
        const int error = errno;
        fd.reset();
        ::unlink(path.c_str());
        return DosStatus::failure(dosErrorOf(error, IoKind::write));
    }
    fd.reset();
    return DosStatus::success();
}

DosStatus rewriteExistingFile(const std::string& path, const void* data, std::size_t size) {
    if (isForeignSharedLink(path)) {
        return DosStatus::failure(dos::accessDenied);
    }
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    const std::string target(real);
    std::free(real);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        return DosStatus::failure(dos::fileExists);
    }
    if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0) {
        return DosStatus::failure(dos::accessDenied);
    }
    return rewriteFile(target, st, data, size);
}

}  // namespace qv
