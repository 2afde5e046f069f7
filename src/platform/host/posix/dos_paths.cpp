/*
 * Resolves DOS and host paths to a drive, the host names of the directories below its root, and a
 * leaf. resolve splits the text, picks the drive and starts from its root or current directory;
 * walk then matches each directory through lookup, which asks the directory's name table and
 * checks the host. dirs_ caches those tables with an inode stamp, and scanned and listingForSearch
 * decide when to read them again. cwd_ holds one current directory per drive as host names, and
 * currentParts shortens it if directories have gone.
 */
#include "platform/host/posix/dos_paths.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "platform/host/posix/dos_devices.h"
#include "platform/host/posix/host_entry.h"
#include "platform/host/posix/unique_fd.h"

namespace qv {

namespace {

struct ParsedPath {
    int drive = -1;  // -1: the current drive
    bool absolute = false;
    bool host = false;  // a host path ("/home/ann"), its parts host names
    std::vector<std::string> comps;
    bool namesDirectory = false;  // ends in a separator, ".", "..", or is just "D:"
};

// "c:foo\bar" gives drive 2, not absolute, with the parts foo and bar. Only a leading "/" without
// a drive makes a host path: "\foo" starts at the root of the current drive, and so does "C:/foo"
// on its own drive.
ParsedPath parseDosPath(std::string_view path) {
    ParsedPath parsed;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        parsed.drive = std::toupper(static_cast<unsigned char>(path[0])) - 'A';
        path.remove_prefix(2);
    } else if (!path.empty() && path[0] == '/') {
        parsed.host = true;
    }
    parsed.absolute = !path.empty() && isSeparator(path[0]);
    std::string comp;
    for (char c : path) {
        if (isSeparator(c)) {
            // Runs of separators add no empty parts, so "A\\B" equals "A\B".
            if (!comp.empty()) {
                parsed.comps.push_back(std::move(comp));
            }
            comp.clear();
        } else {
            comp += c;
        }
    }
    if (!comp.empty()) {
        parsed.comps.push_back(std::move(comp));
    }
    // The test for no parts comes first because back() needs at least one.
    parsed.namesDirectory = parsed.comps.empty() || (!path.empty() && isSeparator(path.back())) ||
                            parsed.comps.back() == "." || parsed.comps.back() == "..";
    return parsed;
}

}  // namespace

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool isTypeableName(const std::string& name) {
    return !name.empty() && name.find_first_of("*?") == std::string::npos;
}

std::string DosPaths::Resolved::dirPath() const {
    return joinHostPath(root == nullptr ? "/" : *root, dirParts);
}

std::string DosPaths::Resolved::hostPath() const {
    std::vector<std::string> parts = dirParts;
    if (!leaf.empty()) {
        parts.push_back(leaf);
    }
    return joinHostPath(root == nullptr ? "/" : *root, parts);
}

DosPaths::DosPaths(const std::map<char, std::string>& drives, const std::string& startDirectory,
                   int stampSettleMs)
    : drives_(drives, startDirectory), stampSettleMs_(stampSettleMs) {
    // An empty start directory counts as "/". If no drive covers the start, the first mapped drive
    // becomes current at its root.
    const std::string start =
        normalizeHostPath(startDirectory.empty() ? std::string("/") : startDirectory, "/");
    if (auto location = drives_.locate(start)) {
        currentDrive_ = location->drive;
        cwd_[static_cast<std::size_t>(currentDrive_)] = std::move(location->parts);
    } else {
        currentDrive_ = drives_.firstMapped();
    }
}

// ---------------------------------------------------------------- drives

DosStatus DosPaths::driveRoot(int drive, const std::string*& root) {
    // An unknown drive is invalidDrive; a known one without a root, or whose root is no directory
    // now, is notReady. The callers use root only after success.
    if (!drives_.exists(drive)) {
        return DosStatus::failure(dos::invalidDrive);
    }
    root = drives_.root(drive);
    if (root == nullptr || !isHostDirectory(*root)) {
        return DosStatus::failure(dos::notReady);
    }
    return DosStatus::success();
}

int DosPaths::selectDrive(int drive) {
    // A drive that does not exist leaves the current one selected; the count is returned either
    // way.
    if (drives_.exists(drive)) {
        currentDrive_ = drive;
    }
    return drives_.count();
}

// ---------------------------------------------------------------- current directories

std::vector<std::string>& DosPaths::currentParts(int drive) {
    // A current directory removed behind our back moves up to what still
    // exists, so the listing never keeps failing on it.
    std::vector<std::string>& parts = cwd_[static_cast<std::size_t>(drive)];
    const std::string* root = drives_.root(drive);
    // With the parts a, b, c and b removed, c and then b are dropped and a stays. The change is
    // made in cwd_ itself, so it lasts. The root is not tested here; driveRoot does that.
    while (root != nullptr && !parts.empty() && !isHostDirectory(joinHostPath(*root, parts))) {
        parts.pop_back();
    }
    return parts;
}

DosStatus DosPaths::currentDirectory(int drive, std::string& path) {
    // Here 0 means the current drive and 1 is A, whereas the class counts from 0 for A.
    const int d = drive == 0 ? currentDrive_ : drive - 1;
    const std::string* root = nullptr;
    if (DosStatus status = driveRoot(d, root); !status) {
        return status;
    }
    path.clear();
    std::vector<std::string> above;
    // Each part's DOS name depends on the directory holding it, so above grows one part behind.
    // The result has no drive and no leading backslash, and is empty at the root.
    for (const std::string& part : currentParts(d)) {
        if (!path.empty()) {
            path += '\\';
        }
        path += dosNameOf(joinHostPath(*root, above), part);
        above.push_back(part);
    }
    return DosStatus::success();
}

DosStatus DosPaths::currentHostDirectory(int drive, std::string& path) {
    const int d = drive == 0 ? currentDrive_ : drive - 1;
    const std::string* root = nullptr;
    if (DosStatus status = driveRoot(d, root); !status) {
        return status;
    }
    path = joinHostPath(*root, currentParts(d));
    return DosStatus::success();
}

DosStatus DosPaths::changeDirectory(std::string_view path) {
    Resolved where;
    if (DosStatus status = resolve(path, where); !status) {
        return status;
    }
    // resolve succeeds for a missing leaf and for a plain file, so both are refused here.
    if (!where.exists || !isHostDirectory(where.hostPath())) {
        return DosStatus::failure(dos::pathNotFound);
    }
    std::vector<std::string> parts = where.dirParts;
    if (!where.leaf.empty()) {
        parts.push_back(where.leaf);
    }
    // Sets the directory of the drive named in the path; the current drive does not change.
    cwd_[static_cast<std::size_t>(where.drive)] = std::move(parts);
    return DosStatus::success();
}

bool DosPaths::isCurrentDirectory(int drive, const std::vector<std::string>& parts) {
    // The root is dereferenced untested, so drive must be a mapped one.
    const std::string target = joinHostPath(*drives_.root(drive), parts);
    for (int d = 0; d < drives_.count(); ++d) {
        const std::string* root = drives_.root(d);
        if (root == nullptr) {
            continue;
        }
        const std::string current = joinHostPath(*root, currentParts(d));
        // A directory above a current one counts too. The added "/" keeps /a/b from counting as a
        // parent of /a/bc. All drives are compared by host path, since the roots of two drives may
        // overlap.
        if (current == target || current.rfind(target + "/", 0) == 0) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- the directories' names

HostTime DosPaths::settledNow() const {
    return settledBy(hostClockNow(), stampSettleMs_);
}

// Lookups take the names as last read while the directory looks unchanged; a
// name they miss makes them read it afresh, unless that read can be trusted.
DosPaths::DirState& DosPaths::scanned(const std::string& dirPath, bool force) {
    DirState& state = dirs_[dirPath];
    // Taken before the stamp and the names, so that a change made during the read is later than
    // the time recorded for it.
    const HostTime settled = settledNow();
    struct statx sx {};
    // If the directory cannot be examined, the caller gets the names last read, or an empty table;
    // lookup therefore checks its finds on the host.
    if (::statx(AT_FDCWD, dirPath.c_str(), AT_NO_AUTOMOUNT, inodeStampMask(), &sx) != 0) {
        return state;
    }
    const InodeStamp stamp = inodeStampOf(sx);
    // Forced, the names are read again unless the last read can be trusted
    // as a search trusts it: a directory of many names costs a read each time.
    if (state.scanned && state.stamp == stamp && (!force || stamp.ctime <= state.settled)) {
        return state;
    }
    if (const UniqueFd dir(openHostDirectory(dirPath)); dir) {
        rescan(state, dir.get(), stamp, settled);
    }
    return state;
}

// A search must see every entry, so it trusts the names as last read only
// when the directory is unchanged since and its change time had settled
// before that read: a change within the same timestamp step would not show.
std::shared_ptr<Listing> DosPaths::listingForSearch(const std::string& dirPath, int dirFd,
                                                    HostTime settled, InodeStamp& stamp) {
    DirState& state = dirs_[dirPath];
    struct statx sx {};
    // The open descriptor is examined, not the path, so stamp and names belong to the same
    // directory even if the path is renamed meanwhile.
    if (::statx(dirFd, "", AT_EMPTY_PATH, inodeStampMask(), &sx) != 0) {
        return nullptr;
    }
    stamp = inodeStampOf(sx);
    const bool trusted = state.scanned && state.stamp == stamp && stamp.ctime <= state.settled;
    if (!trusted && !rescan(state, dirFd, stamp, settled)) {
        return nullptr;
    }
    return state.listing;
}

bool DosPaths::rescan(DirState& state, int dirFd, const InodeStamp& stamp, HostTime settled) {
    // A new listing replaces the old one instead of changing it, so a search still holding the
    // earlier pointer keeps its own object.
    auto listing = std::make_shared<Listing>();
    if (!readListing(dirFd, state.names, hostText_, *state.listing, *listing)) {
        return false;
    }
    state.listing = std::move(listing);
    // Stored only after a successful read, so a failed one does not pass for current. The stamp
    // was taken before the read: a change in between shows as a different stamp next time.
    state.stamp = stamp;
    state.settled = settled;
    state.scanned = true;
    return true;
}

std::string DosPaths::dosNameOf(const std::string& dirPath, const std::string& host) {
    // The first round uses the cached names, the second asks for a fresh read. A name missing from
    // both is shown in ASCII upper case.
    for (bool force : {false, true}) {
        if (const std::string* name = scanned(dirPath, force).names.dosName(host)) {
            return *name;
        }
    }
    return upperAscii(host);
}

// ---------------------------------------------------------------- resolution

bool DosPaths::lookup(const std::string& dirPath, const std::string& name, bool hostFirst,
                      std::string& host) {
    const auto present = [&](const std::string& candidate) {
        return hostEntryExists(joinHostPath(dirPath, {candidate}));
    };
    // Parts of a host path are exact names, so "readme" must reach readme even where README owns
    // the DOS name. A typed DOS name tries the DOS names first and would reach README.
    if (hostFirst && present(name)) {
        host = name;
        return true;
    }
    for (bool force : {false, true}) {
        const NameTable& names = scanned(dirPath, force).names;
        // A cached name may be gone from the host, so a find counts only if the entry is there;
        // otherwise the next rule or the forced round gets its turn.
        if (const std::string* found = names.hostOf(name); found != nullptr && present(*found)) {
            host = *found;
            return true;
        }
        if (!hostFirst && present(name)) {
            host = name;
            return true;
        }
        if (const std::string* found = names.uniqueHostIgnoringCase(name);
            found != nullptr && present(*found)) {
            host = *found;
            return true;
        }
    }
    return false;
}

// Extends parts in place and leaves it partly changed on failure. From the parts DOS, the path
// "..\GAMES" drops DOS and adds the host name of GAMES.
DosStatus DosPaths::walk(int drive, std::vector<std::string>& parts,
                         const std::vector<std::string>& comps, bool hostFirst) {
    const std::string& root = *drives_.root(drive);
    for (const std::string& comp : comps) {
        if (comp == ".") {
            continue;
        }
        // At the root ".." stays there. It removes the last part by name and does not ask the host
        // for the parent, so it cannot leave the drive.
        if (comp == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        std::string host;
        if (!lookup(joinHostPath(root, parts), comp, hostFirst, host)) {
            return DosStatus::failure(dos::pathNotFound);
        }
        parts.push_back(host);
        // A file in the middle of a path is found by lookup but has to fail as a missing path.
        if (!isHostDirectory(joinHostPath(root, parts))) {
            return DosStatus::failure(dos::pathNotFound);
        }
    }
    return DosStatus::success();
}

// Fails if a directory on the way is missing, but succeeds with exists false if only the leaf is,
// so that callers can create it.
DosStatus DosPaths::resolve(std::string_view path, Resolved& out) {
    out = Resolved{};
    if (path.empty()) {
        return DosStatus::failure(dos::pathNotFound);
    }
    ParsedPath parsed = parseDosPath(path);
    int drive = parsed.drive < 0 ? currentDrive_ : parsed.drive;
    if (parsed.host) {
        std::string hostPath(path);
        std::replace(hostPath.begin(), hostPath.end(), '\\', '/');
        auto location = drives_.locate(normalizeHostPath(hostPath, "/"));
        if (!location) {
            return DosStatus::failure(dos::pathNotFound);
        }
        drive = location->drive;
        parsed.comps = std::move(location->parts);
        // A host path that is itself a drive's root leaves no parts, and taking the last one as
        // the leaf would then be undefined.
        parsed.namesDirectory = parsed.namesDirectory || parsed.comps.empty();
    }
    const std::string* root = nullptr;
    if (DosStatus status = driveRoot(drive, root); !status) {
        return status;
    }
    out.drive = drive;
    out.root = root;
    out.dirParts = parsed.absolute ? std::vector<std::string>{} : currentParts(drive);
    if (parsed.namesDirectory) {
        // Set before the walk, so exists means something only when the status is success. The leaf
        // stays empty, and dirParts names the directory itself.
        out.exists = true;
        return walk(drive, out.dirParts, parsed.comps, parsed.host);
    }
    out.typedLeaf = parsed.comps.back();
    parsed.comps.pop_back();
    if (DosStatus status = walk(drive, out.dirParts, parsed.comps, parsed.host); !status) {
        return status;
    }
    // A device name reaches the device whatever the directory holds.
    out.exists = deviceOf(out.typedLeaf) == DosDevice::none &&
                 lookup(out.dirPath(), out.typedLeaf, parsed.host, out.leaf);
    // For a new file the leaf is the name to create, in UTF-8. A device name ends up here too, so
    // callers test typedLeaf for devices.
    if (!out.exists) {
        out.leaf = hostFormOf(out.typedLeaf);
    }
    return DosStatus::success();
}

}  // namespace qv
