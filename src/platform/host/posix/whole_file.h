// A host file given exactly these bytes, made whole or left as it was.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dos_status.h"

namespace qv {

// A new file at path: written and flushed to the disk, or not there at all.
DosStatus writeNewFile(const std::string& path, const void* data, std::size_t size);

// The existing file at path (a symbolic link stays a link: the file it names
// is the one rewritten, unless it is another user's link in a shared
// directory) takes the new bytes once they are on the disk. Only a regular
// file the user may write takes them.
DosStatus rewriteExistingFile(const std::string& path, const void* data, std::size_t size);

}  // namespace qv
