#include "platform/host/posix/host_entry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace qv {

bool statEntry(const std::string& path, const std::string& name, HostEntry& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ELOOP) {
            errno = ENOENT;
        }
        return false;
    }
    out = HostEntry{};
    if (S_ISDIR(st.st_mode)) {
        out.kind = EntryKind::directory;
        out.attributes = attr::directory;
    } else if (S_ISREG(st.st_mode)) {
        out.kind = EntryKind::file;
        out.attributes = attr::archive;
        out.size = static_cast<std::uint64_t>(st.st_size);
        if (::access(path.c_str(), W_OK) != 0) {
            out.attributes |= attr::readOnly;
        }
    } else {
        // FIFOs, sockets and device nodes: listings leave them out, so nothing
        // ever blocks reading one.
        out.kind = EntryKind::special;
        out.attributes = attr::system;
    }
    if (name.size() > 1 && name[0] == '.' && name != "..") {
        out.attributes |= attr::hidden;
    }
    out.stamp = dosStampOf(st.st_mtim.tv_sec);
    return true;
}

bool isHostDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace qv
