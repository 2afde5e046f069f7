/*
 * Renames an entry in one kernel step where that is supported, and otherwise claims the new name
 * first, moves the entry and withdraws the claim if the move fails.
 */
#include "platform/host/posix/no_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qv {

int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // EINVAL comes from a file system without the flag and ENOSYS from a kernel without the call.
    // Other errors, EEXIST among them, are the answer itself.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    return renameByClaiming(from, to);
}

int renameByClaiming(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) {
        return errno;
    }
    if (S_ISDIR(st.st_mode)) {
        // rename() replaces only an empty directory: the one made here.
        if (::mkdir(to.c_str(), 0700) != 0) {
            return errno;
        }
        if (::rename(from.c_str(), to.c_str()) != 0) {
            // errno is saved first because the clean-up call may overwrite it.
            const int error = errno;
            ::rmdir(to.c_str());
            return error;
        }
        return 0;
    }
    // link fails with EEXIST on a name already taken, even by a dangling link, so test and claim
    // are one step. Until the unlink below the file has both names.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

}  // namespace qv
