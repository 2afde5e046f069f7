// What one host entry looks like through DOS eyes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/posix/dos_stamp.h"

namespace qv {

enum class EntryKind { directory, file, special };

struct HostEntry {
    EntryKind kind = EntryKind::file;
    std::uint16_t attributes = 0;
    std::uint64_t size = 0;
    DosStamp stamp;
};

// Follows symbolic links; a broken link counts as missing. name is the
// entry's own host name (a leading "." makes it hidden). On failure errno is set.
bool statEntry(const std::string& path, const std::string& name, HostEntry& out);
bool isHostDirectory(const std::string& path);

}  // namespace qv
