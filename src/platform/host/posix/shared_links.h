// Symbolic links in directories that others share: the kernel's rule for
// protected symlinks (fs.protected_symlinks), kept whatever the system's
// setting, so that no other user's link there turns a write of ours onto a
// file of their choosing.
#pragma once

#include <string>

namespace qv {

// Whether path is a symbolic link in a sticky directory that everyone may
// write, belonging neither to us nor to the directory's owner.
bool isForeignSharedLink(const std::string& path);

}  // namespace qv
