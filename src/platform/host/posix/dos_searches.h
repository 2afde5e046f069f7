// Find first / find next: the searches under way, each over one directory's
// names as last read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/host/posix/dir_search.h"
#include "platform/host/posix/dos_paths.h"

namespace qv {

class DosSearches {
public:
    explicit DosSearches(DosPaths& paths) : paths_(paths) {}

    // exact: only entries of exactly these attributes are wanted, so others
    // may be passed over unlooked.
    DosStatus first(std::string_view mask, std::uint16_t attributeMask,
                    std::optional<std::uint16_t> exact, FindData& found);
    DosStatus next(FindData& found);
    void close(FindData& found);

private:
    void add(DirSearch search, FindData& found);

    DosPaths& paths_;
    std::map<std::uint64_t, DirSearch> searches_;
    std::uint64_t nextSearch_ = 1;
};

}  // namespace qv
