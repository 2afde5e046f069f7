/*
 * Turns what stat reports about a host path into the attributes, size and date stamp that DOS
 * listings show. statEntry gathers type, size, modification time and write access, and hostEntryOf
 * maps them onto a HostEntry; findDataOf then joins that entry to a DOS name. The two path tests
 * at the end do a stat of their own and build no entry.
 */
#include "platform/host/posix/host_entry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_files.h"

namespace qv {

EntryKind entryKindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return EntryKind::directory;
    }
    // FIFOs, sockets and device nodes: listings leave them out, so nothing
    // ever blocks reading one.
    return S_ISREG(mode) ? EntryKind::file : EntryKind::special;
}

bool isHiddenName(const std::string& name) {
    return name.size() > 1 && name[0] == '.' && name != "..";
}

// Only a file carries its size; the other kinds keep 0. A read-only file named ".profile" ends up
// with archive, readOnly and hidden set.
HostEntry hostEntryOf(EntryKind kind, std::uint64_t size, std::time_t mtime,
                      const std::string& name, bool readOnly) {
    HostEntry out;
    out.kind = kind;
    switch (kind) {
        case EntryKind::directory:
            out.attributes = attr::directory;
            break;
        case EntryKind::file:
            out.attributes = readOnly ? attr::archive | attr::readOnly : attr::archive;
            out.size = size;
            break;
        case EntryKind::special:
            out.attributes = attr::system;
            break;
    }
    if (isHiddenName(name)) {
        out.attributes |= attr::hidden;
    }
    out.stamp = dosStampOf(mtime);
    return out;
}

// The DOS name may differ from the host name. The hidden bit was already settled from the host
// name in hostEntryOf, so it is not worked out again here.
FindData findDataOf(const std::string& dosName, const HostEntry& entry) {
    FindData data;
    data.name = dosName;
    data.attributes = entry.attributes;
    data.size = entry.size;
    data.date = entry.stamp.date;
    data.time = entry.stamp.time;
    return data;
}

bool statEntry(const std::string& path, const std::string& name, HostEntry& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A cycle of links leads to no file, so it is reported like a broken link.
        if (errno == ELOOP) {
            errno = ENOENT;
        }
        return false;
    }
    const EntryKind kind = entryKindOf(st.st_mode);
    // access is asked only for regular files, and it also notices a read-only file system, which
    // the mode bits alone would not show.
    const bool readOnly = kind == EntryKind::file && ::access(path.c_str(), W_OK) != 0;
    out = hostEntryOf(kind, static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec, name,
                      readOnly);
    return true;
}

bool hostEntryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool isHostDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace qv
