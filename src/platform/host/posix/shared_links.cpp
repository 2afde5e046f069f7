/*
 * Asks lstat about the link itself and stat about its directory, then weighs the owners; a path
 * that is missing or no link gives false.
 */
#include "platform/host/posix/shared_links.h"

#include <sys/stat.h>
#include <unistd.h>

namespace qv {

bool isForeignSharedLink(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return false;
    }
    // A bare "x" is looked for in ".", "/x" in "/", and "/tmp/x" in "/tmp".
    const std::size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : path.substr(0, slash);
    struct stat parent {};
    if (::stat(directory.c_str(), &parent) != 0) {
        return true;  // nothing to tell it by: not followed
    }
    const bool shared = (parent.st_mode & S_ISVTX) != 0 && (parent.st_mode & S_IWOTH) != 0;
    return shared && link.st_uid != ::geteuid() && link.st_uid != parent.st_uid;
}

}  // namespace qv
