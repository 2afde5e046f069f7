/*
 * Adds the flags every open needs to the caller's own and repeats the call while signals interrupt
 * it.
 */
#include "platform/host/posix/host_open.h"

#include <fcntl.h>

#include <cerrno>

namespace qv {

int openHost(const std::string& path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace qv
