// Renames that never replace an entry already at the new name.
#pragma once

#include <string>

namespace qv {

// Answers 0 or the errno (EEXIST when the name is taken).
int renameNoReplace(const std::string& from, const std::string& to);

// The same for file systems without RENAME_NOREPLACE: the new name is claimed
// first, by a hard link for a file or an empty directory of our own for a
// directory, so an entry that appears meanwhile is never overwritten.
int renameByClaiming(const std::string& from, const std::string& to);

}  // namespace qv
