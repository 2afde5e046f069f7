// Find first / find next over a directory listing. Each entry is looked up
// (relative to the open directory) only when the search reaches it, so what
// a search hands out is current, and a search left early costs no more; an
// entry whose type from the directory read rules it out is not looked up.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/host/posix/dir_listing.h"
#include "platform/host/posix/dos_mask.h"
#include "platform/host/posix/inode_stamp.h"
#include "platform/host/posix/unique_fd.h"

namespace qv {

struct HostEntry;

class DirSearch {
public:
    struct Filter {
        DosFields mask{};
        std::uint16_t attributeMask = 0;
        std::optional<std::uint16_t> exact;  // only entries of exactly these attributes
    };
    // settled: the latest change time to trust, from the clock before the
    // directory was opened.
    DirSearch(UniqueFd dir, std::shared_ptr<Listing> listing, Filter filter, HostTime settled);

    // An entry handed out before the listing ("." and ".."), if the filter wants it.
    void offerFirst(const FindData& entry);
    // The next entry the filter lets through, as it is now; false at the end.
    bool next(FindData& found);

private:
    bool wanted(const DosFields& name, std::uint16_t attributes) const;
    // wanted, and of the exact attributes when the filter names them.
    bool wantedAsFound(const DosFields& name, std::uint16_t attributes) const;
    bool mayBeWanted(const ListedEntry& entry) const;
    bool lookUp(std::size_t index, HostEntry& out);
    bool writable(std::size_t index, const struct statx& sx);

    UniqueFd dir_;
    std::shared_ptr<Listing> listing_;
    Filter filter_;
    HostTime settled_;
    std::vector<FindData> first_;
    std::size_t firstNext_ = 0;
    std::size_t next_ = 0;
};

}  // namespace qv
