// What one host entry looks like through DOS eyes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/dos_files.h"
#include "platform/host/posix/dos_stamp.h"

namespace qv {

enum class EntryKind { directory, file, special };

struct HostEntry {
    EntryKind kind = EntryKind::file;
    std::uint16_t attributes = 0;
    std::uint64_t size = 0;
    DosStamp stamp;
};

EntryKind entryKindOf(mode_t mode);
// Names starting with "." other than "." and ".." are hidden.
bool isHiddenName(const std::string& name);
// The entry as DOS shows it, from its (followed) type, size and modification
// time; only a file can be read-only.
HostEntry hostEntryOf(EntryKind kind, std::uint64_t size, std::time_t mtime,
                      const std::string& name, bool readOnly);

FindData findDataOf(const std::string& dosName, const HostEntry& entry);

// Follows symbolic links; a broken link counts as missing. name is the
// entry's own host name (a leading "." makes it hidden). On failure errno is set.
bool statEntry(const std::string& path, const std::string& name, HostEntry& out);
// Whether the path names an entry, following links as statEntry does.
bool hostEntryExists(const std::string& path);
bool isHostDirectory(const std::string& path);

}  // namespace qv
