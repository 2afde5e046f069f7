/*
 * Runs DOS directory searches over host directories. Starting one resolves the directory part of
 * the mask, opens and lists that directory, and stores a DirSearch under a fresh id that travels
 * in the caller's FindData. Each later step finds the search again by that id, and a search that
 * runs out is erased and its id set to 0.
 */
#include "platform/host/posix/dos_searches.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/posix/dos_errors.h"
#include "platform/host/posix/host_entry.h"
#include "platform/host/posix/unique_fd.h"

namespace qv {

namespace {

constexpr std::size_t kMaxSearches = 64;  // DOS has no find-close; old searches are dropped

}  // namespace

DosStatus DosSearches::first(std::string_view mask, std::uint16_t attributeMask,
                             std::optional<std::uint16_t> exact, FindData& found) {
    // A FindData used again gives up its earlier search here, so the failure returns below leave
    // its id at 0.
    close(found);
    // "C:\DOS\*.TXT" splits into "C:\DOS\." and "*.TXT", "A:*.*" into "A:." and "*.*"; a bare
    // "*.*" searches ".".
    std::size_t split = mask.find_last_of("\\/");
    if (split == std::string_view::npos && mask.size() >= 2 && mask[1] == ':') {
        split = 1;
    }
    const std::string_view pattern =
        split == std::string_view::npos ? mask : mask.substr(split + 1);
    const std::string dirPart =
        std::string(split == std::string_view::npos ? std::string_view{}
                                                    : mask.substr(0, split + 1)) +
        ".";
    DosPaths::Resolved where;
    if (DosStatus status = paths_.resolve(dirPart, where); !status) {
        return status;
    }
    if (pattern.empty() || attributeMask == attr::volume) {
        return DosStatus::failure(dos::noMoreFiles);  // no volume labels here
    }
    const std::string dirPath = where.dirPath();
    // Taken before the directory is opened and read, so a change made during the read is not
    // covered by it.
    const HostTime settled = paths_.settledNow();
    UniqueFd dir(openHostDirectory(dirPath));
    InodeStamp mount;
    std::shared_ptr<Listing> listing =
        dir ? paths_.listingForSearch(dirPath, dir.get(), settled, mount) : nullptr;
    if (!listing) {
        // A directory removed meanwhile lists as empty; one that cannot be read fails.
        return DosStatus::failure(errno == ENOENT ? dos::noMoreFiles : dosErrorOf(errno));
    }
    struct statvfs vfs {};
    // Needs the descriptor, so it must precede the move of dir below. If mountKnown is already
    // false the call is skipped and the zeroed flags read as writable.
    mount.mountKnown = mount.mountKnown && ::fstatvfs(dir.get(), &vfs) == 0;
    listing->access.setMount(mount, (vfs.f_flag & ST_RDONLY) != 0);
    DirSearch search(std::move(dir), std::move(listing),
                     DirSearch::Filter{fieldsOfMask(pattern), attributeMask, exact}, settled);
    // A drive's root gets no dot entries. For parts {A, B}, ".." is read from A below the root.
    if (!where.dirParts.empty() && (attributeMask & attr::directory) != 0) {
        std::vector<std::string> parent = where.dirParts;
        parent.pop_back();
        HostEntry entry;
        for (const auto& [name, path] :
             {std::pair{std::string("."), dirPath},
              std::pair{std::string(".."), joinHostPath(*where.root, parent)}}) {
            if (statEntry(path, name, entry)) {
                search.offerFirst(findDataOf(name, entry));
            }
        }
    }
    add(std::move(search), found);
    return next(found);
}

void DosSearches::add(DirSearch search, FindData& found) {
    // Ids only grow, so the first key is the search started longest ago, even if it is still in
    // use; its next step then answers noMoreFiles.
    while (searches_.size() >= kMaxSearches) {
        searches_.erase(searches_.begin());
    }
    found.searchId = nextSearch_++;
    searches_.emplace(found.searchId, std::move(search));
}

DosStatus DosSearches::next(FindData& found) {
    const auto it = searches_.find(found.searchId);
    if (it == searches_.end()) {
        return DosStatus::failure(dos::noMoreFiles);
    }
    // Put back after the step, so the id survives whatever the search writes into found.
    const std::uint64_t id = found.searchId;
    if (!it->second.next(found)) {
        searches_.erase(it);
        found.searchId = 0;
        return DosStatus::failure(dos::noMoreFiles);
    }
    found.searchId = id;
    return DosStatus::success();
}

void DosSearches::close(FindData& found) {
    if (found.searchId != 0) {
        searches_.erase(found.searchId);
        found.searchId = 0;
    }
}

}  // namespace qv
