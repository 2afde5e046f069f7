/*
 * Walks a shared directory listing and hands out, one call at a time, the entries a filter lets
 * through. An entry is tested first on what the listing holds, its name and readdir type, and then
 * on the attributes a fresh statx gives, which decide. Answers about write access go into the memo
 * of the shared listing, where another search over the same listing can find them.
 */
#include "platform/host/posix/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/host/posix/host_entry.h"

namespace qv {

namespace {

// Kinds left out unless the mask asks for them; read-only and archive are not here, so those bits
// exclude nothing in wanted.
constexpr std::uint16_t kHiddenKinds = attr::hidden | attr::system | attr::directory;

// The attributes readdir's type tells before any lookup; links and unknown
// types tell nothing until they are followed.
std::uint16_t attributesOfType(unsigned char type) {
    switch (type) {
        case DT_DIR:
            return attr::directory;
        case DT_FIFO:
        case DT_SOCK:
        case DT_CHR:
        case DT_BLK:
            return attr::system;
        default:
            return 0;
    }
}

// Whether an entry of this type, with the hidden bit its name gives, can have
// exactly these attributes: a file's read-only bit is the one its type leaves
// open; links and unknown types leave everything open.
bool mayHaveExactly(unsigned char type, std::uint16_t hidden, std::uint16_t exact) {
    switch (type) {
        case DT_LNK:
        case DT_UNKNOWN:
            return true;
        case DT_REG:
            // For a name without the hidden bit, exact = archive | readOnly passes, while exact =
            // directory fails and saves the lookup.
            return (exact & ~attr::readOnly) == (attr::archive | hidden);
        default:
            return exact == (attributesOfType(type) | hidden);
    }
}

}  // namespace

DirSearch::DirSearch(UniqueFd dir, std::shared_ptr<Listing> listing, Filter filter,
                     HostTime settled)
    : dir_(std::move(dir)), listing_(std::move(listing)), filter_(filter), settled_(settled) {}

bool DirSearch::wanted(const DosFields& name, std::uint16_t attributes) const {
    // With a mask of 0 a directory keeps its directory bit and is refused; with directory in the
    // mask it passes, and so do plain files, as the mask adds kinds and does not select them.
    return (attributes & kHiddenKinds & ~filter_.attributeMask) == 0 &&
           fieldsMatch(filter_.mask, name);
}

bool DirSearch::wantedAsFound(const DosFields& name, std::uint16_t attributes) const {
    return wanted(name, attributes) && (!filter_.exact || attributes == *filter_.exact);
}

bool DirSearch::mayBeWanted(const ListedEntry& entry) const {
    const std::uint16_t hidden = isHiddenName(entry.host) ? attr::hidden : 0;
    return wanted(entry.fields, attributesOfType(entry.type) | hidden) &&
           (!filter_.exact || mayHaveExactly(entry.type, hidden, *filter_.exact));
}

void DirSearch::offerFirst(const FindData& entry) {
    if (wantedAsFound(fieldsOfName(entry.name), entry.attributes)) {
        first_.push_back(entry);
    }
}

bool DirSearch::writable(std::size_t index, const struct statx& sx) {
    const InodeStamp stamp = inodeStampOf(sx);
    WriteAccessMemo& memo = listing_->access;
    if (const std::optional<bool> kept = memo.find(index, stamp)) {
        return *kept;
    }
    const std::string& host = listing_->entries[index].host;
    // Any failure counts as not writable. Flags of 0 follow links, as the statx in lookUp does, so
    // answer and stamp both concern the link's target.
    const bool answer = ::faccessat(dir_.get(), host.c_str(), W_OK, 0) == 0;
    memo.keep(index, stamp, answer, settled_);
    return answer;
}

// Follows links as statEntry does; a broken link or a vanished entry is skipped.
bool DirSearch::lookUp(std::size_t index, HostEntry& out) {
    const std::string& host = listing_->entries[index].host;
    struct statx sx {};
    if (::statx(dir_.get(), host.c_str(), AT_NO_AUTOMOUNT, inodeStampMask(), &sx) != 0) {
        return false;
    }
    const EntryKind kind = entryKindOf(sx.stx_mode);
    // Other kinds skip the access check and pass false for read-only.
    const bool readOnly = kind == EntryKind::file && !writable(index, sx);
    out = hostEntryOf(kind, sx.stx_size, static_cast<std::time_t>(sx.stx_mtime.tv_sec), host,
                      readOnly);
    return true;
}

bool DirSearch::next(FindData& found) {
    if (firstNext_ < first_.size()) {
        found = first_[firstNext_++];
        return true;
    }
    const std::vector<ListedEntry>& entries = listing_->entries;
    while (next_ < entries.size()) {
        const std::size_t index = next_++;
        HostEntry host;
        // The order matters: lookUp must fill host before its attributes are tested. A link to a
        // directory passes the first test with no type bits and is refused here if the mask lacks
        // directory.
        if (!mayBeWanted(entries[index]) || !lookUp(index, host) ||
            !wantedAsFound(entries[index].fields, host.attributes)) {
            continue;
        }
        found = findDataOf(entries[index].dos, host);
        return true;
    }
    return false;
}

}  // namespace qv
