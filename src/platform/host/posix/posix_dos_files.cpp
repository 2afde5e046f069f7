#include "platform/host/posix/posix_dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host/posix/dos_errors.h"
#include "platform/host/posix/dos_mask.h"
#include "platform/host/posix/dos_stamp.h"
#include "platform/host/posix/host_entry.h"
#include "platform/host/posix/no_replace.h"
#include "platform/host/posix/unique_fd.h"

namespace qv {

namespace {

constexpr std::uint16_t kInvalidData = 13;
constexpr std::uint16_t kCurrentDirectory = 16;
constexpr std::uint16_t kSeekError = 25;
constexpr FileHandle kFirstHandle = 5;    // 0 to 4 are DOS's standard handles
constexpr std::size_t kMaxSearches = 64;  // DOS has no find-close; old searches are dropped

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

struct ParsedPath {
    int drive = -1;  // -1: the current drive
    bool absolute = false;
    bool host = false;  // a host path ("/home/ann"), its parts host names
    std::vector<std::string> comps;
    bool namesDirectory = false;  // ends in a separator, ".", "..", or is just "D:"
};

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
    parsed.namesDirectory = parsed.comps.empty() || (!path.empty() && isSeparator(path.back())) ||
                            parsed.comps.back() == "." || parsed.comps.back() == "..";
    return parsed;
}

bool isTypeableName(const std::string& name) {
    return !name.empty() && name.find_first_of("*?") == std::string::npos;
}

int openHost(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

DosStamp stampNow() {
    return dosStampOf(std::time(nullptr));
}

// Writes all bytes and flushes them to the disk.
bool writeAllAndSync(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// A new file, made whole or not at all.
DosStatus writeNewFile(const std::string& path, const void* data, std::size_t size) {
    UniqueFd fd(openHost(path, O_WRONLY | O_CREAT | O_EXCL, 0666));
    if (!fd) {
        return DosStatus::failure(errno == EEXIST ? dos::accessDenied : dosErrorOf(errno));
    }
    if (!writeAllAndSync(fd.get(), data, size)) {
        const int error = errno;
        fd.reset();
        ::unlink(path.c_str());
        return DosStatus::failure(dosErrorOf(error, IoKind::write));
    }
    fd.reset();
    return DosStatus::success();
}

// An existing regular file, given new contents through a scratch file of a
// name nobody else has, renamed over it; the scratch file takes the file's
// mode and owner. A directory that takes no new file leaves only writing the
// file in place.
DosStatus rewriteFile(const std::string& path, const struct stat& old, const void* data,
                      std::size_t size) {
    const std::size_t slash = path.rfind('/');
    std::string scratch = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
    UniqueFd fd(::mkostemp(scratch.data(), O_CLOEXEC));
    if (!fd) {
        if (errno != EACCES && errno != EPERM) {
            return DosStatus::failure(dosErrorOf(errno));
        }
        UniqueFd inPlace(openHost(path, O_WRONLY | O_TRUNC));
        if (!inPlace) {
            return DosStatus::failure(dosErrorOf(errno));
        }
        return writeAllAndSync(inPlace.get(), data, size)
                   ? DosStatus::success()
                   : DosStatus::failure(dosErrorOf(errno, IoKind::write));
    }
    // Only root can give a file to another owner; anyone else rewrites files
    // whose owner they may stay.
    const bool owned = ::geteuid() != 0 || ::fchown(fd.get(), old.st_uid, old.st_gid) == 0;
    const bool whole = owned && ::fchmod(fd.get(), old.st_mode & 07777) == 0 &&
                       writeAllAndSync(fd.get(), data, size);
    const int error = errno;
    fd.reset();
    if (!whole || ::rename(scratch.c_str(), path.c_str()) != 0) {
        const int failure = whole ? errno : error;
        ::unlink(scratch.c_str());
        return DosStatus::failure(dosErrorOf(failure, IoKind::write));
    }
    return DosStatus::success();
}

}  // namespace

std::string PosixDosFiles::Resolved::dirPath() const {
    return joinHostPath(root == nullptr ? "/" : *root, dirParts);
}

std::string PosixDosFiles::Resolved::hostPath() const {
    std::vector<std::string> parts = dirParts;
    if (!leaf.empty()) {
        parts.push_back(leaf);
    }
    return joinHostPath(root == nullptr ? "/" : *root, parts);
}

PosixDosFiles::PosixDosFiles(PosixConfig config)
    : config_(std::move(config)),
      spooler_({config_.spoolerCheckMs, config_.portTimeoutMs, config_.spoolerSilentMs}),
      drives_(config_.drives, config_.startDirectory) {
    const std::string start = normalizeHostPath(
        config_.startDirectory.empty() ? std::string("/") : config_.startDirectory, "/");
    if (auto location = drives_.locate(start)) {
        currentDrive_ = location->drive;
        cwd_[static_cast<std::size_t>(currentDrive_)] = std::move(location->parts);
    } else {
        currentDrive_ = drives_.firstMapped();
    }
}

PosixDosFiles::~PosixDosFiles() {
    // Files left open at the end have nobody left to report a failed close to.
    while (!files_.empty()) {
        static_cast<void>(close(files_.begin()->first));
    }
}

// ---------------------------------------------------------------- drives and paths

DosStatus PosixDosFiles::driveRoot(int drive, const std::string*& root) {
    if (!drives_.exists(drive)) {
        return DosStatus::failure(dos::invalidDrive);
    }
    root = drives_.root(drive);
    if (root == nullptr || !isHostDirectory(*root)) {
        return DosStatus::failure(dos::notReady);
    }
    return DosStatus::success();
}

std::vector<std::string>& PosixDosFiles::currentParts(int drive) {
    // A current directory removed behind our back moves up to what still
    // exists, so the listing never keeps failing on it.
    std::vector<std::string>& parts = cwd_[static_cast<std::size_t>(drive)];
    const std::string* root = drives_.root(drive);
    while (root != nullptr && !parts.empty() && !isHostDirectory(joinHostPath(*root, parts))) {
        parts.pop_back();
    }
    return parts;
}

// Lookups take the names as last read while the directory looks unchanged; a
// name they miss makes them read it afresh, unless that read can be trusted.
PosixDosFiles::DirState& PosixDosFiles::scanned(const std::string& dirPath, bool force) {
    DirState& state = dirs_[dirPath];
    const HostTime settled = settledBy(hostClockNow(), config_.stampSettleMs);
    struct statx sx {};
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
bool PosixDosFiles::refreshForSearch(DirState& state, int dirFd, HostTime settled) {
    struct statx sx {};
    if (::statx(dirFd, "", AT_EMPTY_PATH, inodeStampMask(), &sx) != 0) {
        return false;
    }
    const InodeStamp stamp = inodeStampOf(sx);
    if (state.scanned && state.stamp == stamp && stamp.ctime <= state.settled) {
        return true;
    }
    return rescan(state, dirFd, stamp, settled);
}

bool PosixDosFiles::rescan(DirState& state, int dirFd, const InodeStamp& stamp, HostTime settled) {
    auto listing = std::make_shared<Listing>();
    if (!readListing(dirFd, state.names, hostText_, *state.listing, *listing)) {
        return false;
    }
    state.listing = std::move(listing);
    state.stamp = stamp;
    state.settled = settled;
    state.scanned = true;
    return true;
}

bool PosixDosFiles::lookup(const std::string& dirPath, const std::string& name, bool hostFirst,
                           std::string& host) {
    const auto present = [&](const std::string& candidate) {
        return hostEntryExists(joinHostPath(dirPath, {candidate}));
    };
    if (hostFirst && present(name)) {
        host = name;
        return true;
    }
    for (bool force : {false, true}) {
        const NameTable& names = scanned(dirPath, force).names;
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

DosStatus PosixDosFiles::walk(int drive, std::vector<std::string>& parts,
                              const std::vector<std::string>& comps, bool hostFirst) {
    const std::string& root = *drives_.root(drive);
    for (const std::string& comp : comps) {
        if (comp == ".") {
            continue;
        }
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
        if (!isHostDirectory(joinHostPath(root, parts))) {
            return DosStatus::failure(dos::pathNotFound);
        }
    }
    return DosStatus::success();
}

DosStatus PosixDosFiles::resolve(std::string_view path, Resolved& out) {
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
    if (!out.exists) {
        out.leaf = hostFormOf(out.typedLeaf);
    }
    return DosStatus::success();
}

std::string PosixDosFiles::dosNameOf(const std::string& dirPath, const std::string& host) {
    for (bool force : {false, true}) {
        if (const std::string* name = scanned(dirPath, force).names.dosName(host)) {
            return *name;
        }
    }
    return upperAscii(host);
}

int PosixDosFiles::selectDrive(int drive) {
    if (drives_.exists(drive)) {
        currentDrive_ = drive;
    }
    return drives_.count();
}

DosStatus PosixDosFiles::currentDirectory(int drive, std::string& path) {
    const int d = drive == 0 ? currentDrive_ : drive - 1;
    const std::string* root = nullptr;
    if (DosStatus status = driveRoot(d, root); !status) {
        return status;
    }
    path.clear();
    std::vector<std::string> above;
    for (const std::string& part : currentParts(d)) {
        if (!path.empty()) {
            path += '\\';
        }
        path += dosNameOf(joinHostPath(*root, above), part);
        above.push_back(part);
    }
    return DosStatus::success();
}

DosStatus PosixDosFiles::changeDirectory(std::string_view path) {
    Resolved where;
    if (DosStatus status = resolve(path, where); !status) {
        return status;
    }
    if (!where.exists || !isHostDirectory(where.hostPath())) {
        return DosStatus::failure(dos::pathNotFound);
    }
    std::vector<std::string> parts = where.dirParts;
    if (!where.leaf.empty()) {
        parts.push_back(where.leaf);
    }
    cwd_[static_cast<std::size_t>(where.drive)] = std::move(parts);
    return DosStatus::success();
}

bool PosixDosFiles::isCurrentDirectory(int drive, const std::vector<std::string>& parts) {
    const std::string target = joinHostPath(*drives_.root(drive), parts);
    for (int d = 0; d < drives_.count(); ++d) {
        const std::string* root = drives_.root(d);
        if (root == nullptr) {
            continue;
        }
        const std::string current = joinHostPath(*root, currentParts(d));
        if (current == target || current.rfind(target + "/", 0) == 0) {
            return true;
        }
    }
    return false;
}

DosStatus PosixDosFiles::makeDirectory(std::string_view path) {
    Resolved where;
    if (DosStatus status = resolve(path, where); !status) {
        return status;
    }
    if (where.exists || deviceOf(where.typedLeaf) != DosDevice::none) {
        return DosStatus::failure(dos::accessDenied);
    }
    if (!isTypeableName(where.typedLeaf)) {
        return DosStatus::failure(dos::pathNotFound);
    }
    if (::mkdir(where.hostPath().c_str(), 0777) != 0) {
        const std::uint16_t error = dosErrorOf(errno);
        return DosStatus::failure(error == dos::fileExists ? dos::accessDenied : error);
    }
    return DosStatus::success();
}

DosStatus PosixDosFiles::removeDirectory(std::string_view path) {
    Resolved where;
    if (DosStatus status = resolve(path, where); !status) {
        return status;
    }
    if (where.leaf.empty()) {
        return DosStatus::failure(kCurrentDirectory);  // ".", ".." or a path ending in "\"
    }
    if (!where.exists || !isHostDirectory(where.hostPath())) {
        return DosStatus::failure(dos::pathNotFound);
    }
    std::vector<std::string> parts = where.dirParts;
    parts.push_back(where.leaf);
    if (isCurrentDirectory(where.drive, parts)) {
        return DosStatus::failure(kCurrentDirectory);
    }
    if (::rmdir(where.hostPath().c_str()) != 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    return DosStatus::success();
}

DosStatus PosixDosFiles::freeSpace(int drive, std::uint64_t& bytes) {
    const int d = drive == 0 ? currentDrive_ : drive - 1;
    const std::string* root = nullptr;
    if (DosStatus status = driveRoot(d, root); !status) {
        return status;
    }
    struct statvfs vfs {};
    if (::statvfs(joinHostPath(*root, currentParts(d)).c_str(), &vfs) != 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    bytes = static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
    return DosStatus::success();
}

// ---------------------------------------------------------------- entries

DosStatus PosixDosFiles::getAttributes(std::string_view path, std::uint16_t& attributes) {
    Resolved where;
    if (DosStatus status = resolve(path, where); !status) {
        return status;
    }
    if (deviceOf(where.typedLeaf) != DosDevice::none) {
        attributes = 0;
        return DosStatus::success();
    }
    if (!where.exists) {
        return DosStatus::failure(dos::fileNotFound);
    }
    HostEntry entry;
    const std::string name = !where.leaf.empty()      ? where.leaf
                             : where.dirParts.empty() ? std::string(".")
                                                      : where.dirParts.back();
    if (!statEntry(where.hostPath(), name, entry)) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    attributes = entry.attributes;
    return DosStatus::success();
}

DosStatus PosixDosFiles::remove(std::string_view path) {
    Resolved where;
    if (DosStatus status = resolve(path, where); !status) {
        return status;
    }
    if (deviceOf(where.typedLeaf) != DosDevice::none || where.leaf.empty()) {
        return DosStatus::failure(dos::accessDenied);
    }
    HostEntry entry;
    if (!where.exists || !statEntry(where.hostPath(), where.leaf, entry)) {
        return DosStatus::failure(dos::fileNotFound);
    }
    // As on DOS, a directory or a read-only file is not deleted.
    if (entry.kind == EntryKind::directory || (entry.attributes & attr::readOnly) != 0) {
        return DosStatus::failure(dos::accessDenied);
    }
    if (::unlink(where.hostPath().c_str()) != 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    return DosStatus::success();
}

DosStatus PosixDosFiles::rename(std::string_view from, std::string_view to) {
    return renameEntry(from, to, false);
}

DosStatus PosixDosFiles::replace(std::string_view from, std::string_view to) {
    return renameEntry(from, to, true);
}

DosStatus PosixDosFiles::writeWhole(std::string_view path, const void* data, std::size_t size) {
    flushHeldWrites();
    Resolved where;
    if (DosStatus status = resolve(path, where); !status) {
        return status;
    }
    if (deviceOf(where.typedLeaf) != DosDevice::none) {
        return DosStatus::failure(dos::accessDenied);
    }
    if (where.leaf.empty()) {
        return DosStatus::failure(dos::fileExists);
    }
    if (!where.exists) {
        if (!isTypeableName(where.typedLeaf)) {
            return DosStatus::failure(dos::pathNotFound);
        }
        return writeNewFile(where.hostPath(), data, size);
    }
    // A symbolic link stays a link: the file it names is the one rewritten.
    char* real = ::realpath(where.hostPath().c_str(), nullptr);
    if (real == nullptr) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    const std::string target(real);
    std::free(real);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        return DosStatus::failure(dos::fileExists);
    }
    if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0) {
        return DosStatus::failure(dos::accessDenied);
    }
    return rewriteFile(target, st, data, size);
}

DosStatus PosixDosFiles::renameEntry(std::string_view from, std::string_view to, bool overwrite) {
    Resolved source;
    Resolved target;
    if (DosStatus status = resolve(from, source); !status) {
        return status;
    }
    if (deviceOf(source.typedLeaf) != DosDevice::none || source.leaf.empty()) {
        return DosStatus::failure(dos::accessDenied);
    }
    if (!source.exists) {
        return DosStatus::failure(dos::fileNotFound);
    }
    if (DosStatus status = resolve(to, target); !status) {
        return status;
    }
    if (target.drive != source.drive) {
        return DosStatus::failure(dos::notSameDevice);
    }
    if (deviceOf(target.typedLeaf) != DosDevice::none || target.leaf.empty()) {
        return DosStatus::failure(dos::accessDenied);
    }
    const bool sameEntry = target.exists && target.hostPath() == source.hostPath();
    if (sameEntry && (target.typedLeaf == source.leaf ||
                      upperDos(target.typedLeaf) == dosNameOf(source.dirPath(), source.leaf))) {
        return DosStatus::success();
    }
    if (target.exists && !sameEntry) {
        if (!overwrite) {
            return DosStatus::failure(dos::accessDenied);  // DOS never renames over a file
        }
        if (::rename(source.hostPath().c_str(), target.hostPath().c_str()) != 0) {
            return DosStatus::failure(dosErrorOf(errno));
        }
        return DosStatus::success();
    }
    if (!isTypeableName(target.typedLeaf)) {
        return DosStatus::failure(dos::pathNotFound);
    }
    target.leaf = hostFormOf(target.typedLeaf);  // a renamed entry gets the name as typed
    if (const int error = renameNoReplace(source.hostPath(), target.hostPath()); error != 0) {
        return DosStatus::failure(error == EEXIST ? dos::accessDenied : dosErrorOf(error));
    }
    return DosStatus::success();
}

// ---------------------------------------------------------------- copies

DosStatus PosixDosFiles::hostName(std::string_view path, std::string& name) {
    name.clear();
    Resolved where;
    if (DosStatus status = resolve(path, where); !status) {
        return status;
    }
    if (deviceOf(where.typedLeaf) != DosDevice::none || where.leaf.empty()) {
        return DosStatus::failure(dos::accessDenied);
    }
    if (!where.exists) {
        return DosStatus::failure(dos::fileNotFound);
    }
    name = where.leaf;
    return DosStatus::success();
}

// The host name is taken as it is: no DOS-name lookup, no device names.
DosStatus PosixDosFiles::copyTargetPath(const CopyTarget& target, std::string& path) {
    const std::string_view name = target.hostName;
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        return DosStatus::failure(dos::pathNotFound);
    }
    std::string directory(target.directory);
    if (directory.empty() || !isSeparator(directory.back())) {
        directory += '\\';
    }
    Resolved where;
    if (DosStatus status = resolve(directory, where); !status) {
        return status;
    }
    path = joinHostPath(where.dirPath(), {std::string(name)});
    return DosStatus::success();
}

DosStatus PosixDosFiles::findCopyTarget(const CopyTarget& target, FileHandle source,
                                        CopyTargetState& state) {
    state = CopyTargetState{};
    std::string path;
    if (DosStatus status = copyTargetPath(target, path); !status) {
        return status;
    }
    HostEntry entry;
    if (!statEntry(path, std::string(target.hostName), entry)) {
        return DosStatus::failure(errno == ENOENT ? dos::fileNotFound : dosErrorOf(errno));
    }
    state.attributes = entry.attributes;
    state.size = entry.size;
    const OpenFile* file = fileOf(source);
    struct stat there {};
    struct stat open {};
    state.isSource = file != nullptr && file->hostFd() >= 0 && ::stat(path.c_str(), &there) == 0 &&
                     ::fstat(file->hostFd(), &open) == 0 && there.st_dev == open.st_dev &&
                     there.st_ino == open.st_ino;
    return DosStatus::success();
}

// A hidden name of its own in the destination's directory, never an existing entry.
DosStatus PosixDosFiles::openScratch(PendingCopy& copy, mode_t mode, int& fd) {
    const std::string directory = copy.target.substr(0, copy.target.find_last_of('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        copy.scratch = directory + ".qv-copy-" + std::to_string(::getpid()) + "-" +
                       std::to_string(nextScratch_++);
        fd = openHost(copy.scratch, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            return DosStatus::success();
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return DosStatus::failure(dosErrorOf(errno));
}

DosStatus PosixDosFiles::createCopy(const CopyTarget& target, FileHandle source,
                                    FileHandle& handle) {
    handle = kNoHandle;
    const OpenFile* from = fileOf(source);
    struct stat st {};
    if (from == nullptr || from->port || ::fstat(from->fd, &st) != 0) {
        return DosStatus::failure(dos::invalidHandle);
    }
    PendingCopy copy;
    if (DosStatus status = copyTargetPath(target, copy.target); !status) {
        return status;
    }
    // A new copy gets the source's bits less the umask, as cp gives them.
    mode_t mode = st.st_mode & 0777;
    if (struct stat existing{}; ::lstat(copy.target.c_str(), &existing) == 0) {
        // Replaced where it really is, so a link to it stays a link; a dangling
        // link is refused, as create refuses it.
        char* real = ::realpath(copy.target.c_str(), nullptr);
        if (real == nullptr) {
            return DosStatus::failure(dos::accessDenied);
        }
        copy.target = real;
        ::free(real);
        HostEntry entry;
        if (!statEntry(copy.target, std::string(target.hostName), entry) ||
            ::stat(copy.target.c_str(), &existing) != 0) {
            return DosStatus::failure(dosErrorOf(errno));
        }
        if (entry.kind == EntryKind::directory) {
            return DosStatus::failure(dos::fileExists);
        }
        if (entry.kind != EntryKind::file || (entry.attributes & attr::readOnly) != 0) {
            return DosStatus::failure(dos::accessDenied);
        }
        mode = existing.st_mode & 0777;
        copy.replaces = true;
    }
    int fd = -1;
    if (DosStatus status = openScratch(copy, mode, fd); !status) {
        return status;
    }
    if (copy.replaces) {
        ::fchmod(fd, mode);  // the replaced file's own bits, whatever the umask
    }
    handle = addDiskFile(fd, OpenMode::write);
    fileOf(handle)->copy = std::move(copy);
    return DosStatus::success();
}

namespace {

// In the kernel where the file system offers it; false leaves the rest to the
// buffer, which also tells a failed read from a failed write.
bool kernelCopy(int from, int to, std::size_t count, CopyStep& step) {
    while (step.copied < count) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, count - step.copied, 0);
        if (n > 0) {
            step.copied += static_cast<std::size_t>(n);
        } else if (n == 0) {
            // The end, or a file whose size the kernel does not know (procfs):
            // a read tells.
            return step.copied != 0;
        } else if (errno != EINTR) {
            step.destinationFull = dosErrorOf(errno, IoKind::write) == dos::diskFull;
            return step.destinationFull;
        }
    }
    return true;
}

}  // namespace

DosStatus PosixDosFiles::copyData(FileHandle from, FileHandle to, std::span<std::uint8_t> buffer,
                                  CopyStep& step) {
    step = CopyStep{};
    OpenFile* source = fileOf(from);
    OpenFile* destination = fileOf(to);
    if (source == nullptr || destination == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    const std::size_t count = buffer.size();
    if (!source->port && !destination->port) {
        // The kernel copies at the descriptors' own positions.
        source->io.release();
        destination->io.release();
    }
    if (!source->port && !destination->port &&
        kernelCopy(source->fd, destination->fd, count, step)) {
        return DosStatus::success();
    }
    while (step.copied < count) {
        const std::size_t asked = count - step.copied;
        std::size_t got = 0;
        if (DosStatus status = read(from, buffer.data(), asked, got); !status) {
            step.readFailed = true;
            return status;
        }
        std::size_t written = 0;
        if (DosStatus status = write(to, buffer.data(), got, written); !status) {
            return status;
        }
        step.copied += written;
        step.destinationFull = written < got;
        if (step.destinationFull || got < asked) {
            break;
        }
    }
    return DosStatus::success();
}

DosStatus PosixDosFiles::copyFileTime(FileHandle from, FileHandle to) {
    const OpenFile* source = fileOf(from);
    OpenFile* destination = fileOf(to);
    if (source == nullptr || destination == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    struct stat st {};
    if (source->port || destination->port || ::fstat(source->fd, &st) != 0) {
        return DosStatus::failure(dos::invalidHandle);
    }
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    if (::futimens(destination->fd, times) != 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    destination->stamp = st.st_mtim;
    return DosStatus::success();
}

DosStatus PosixDosFiles::finishCopy(FileHandle h, bool keep) {
    OpenFile* file = fileOf(h);
    if (file == nullptr || !file->copy) {
        return DosStatus::failure(dos::invalidHandle);
    }
    const PendingCopy copy = std::move(*file->copy);
    file->copy.reset();
    DosStatus status = close(h);
    if (keep && status) {
        // A destination that did not exist when the copy began is not
        // overwritten should one have appeared since.
        const int error =
            copy.replaces ? (::rename(copy.scratch.c_str(), copy.target.c_str()) == 0 ? 0 : errno)
                          : renameNoReplace(copy.scratch, copy.target);
        if (error == 0) {
            return DosStatus::success();
        }
        status = DosStatus::failure(error == EEXIST ? dos::accessDenied
                                                    : dosErrorOf(error, IoKind::write));
    }
    ::unlink(copy.scratch.c_str());
    return status;
}

// ---------------------------------------------------------------- find first / next

DosStatus PosixDosFiles::findFirst(std::string_view mask, std::uint16_t attributeMask,
                                   FindData& found) {
    return startSearch(mask, attributeMask, std::nullopt, found);
}

DosStatus PosixDosFiles::findFirstExactly(std::string_view mask, std::uint16_t attributeMask,
                                          std::uint16_t exact, FindData& found) {
    return startSearch(mask, attributeMask, exact, found);
}

DosStatus PosixDosFiles::startSearch(std::string_view mask, std::uint16_t attributeMask,
                                     std::optional<std::uint16_t> exact, FindData& found) {
    findClose(found);
    flushHeldWrites();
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
    Resolved where;
    if (DosStatus status = resolve(dirPart, where); !status) {
        return status;
    }
    if (pattern.empty() || attributeMask == attr::volume) {
        return DosStatus::failure(dos::noMoreFiles);  // no volume labels here
    }
    const std::string dirPath = where.dirPath();
    const HostTime settled = settledBy(hostClockNow(), config_.stampSettleMs);
    DirState& state = dirs_[dirPath];
    UniqueFd dir(openHostDirectory(dirPath));
    if (!dir || !refreshForSearch(state, dir.get(), settled)) {
        // A directory removed meanwhile lists as empty; one that cannot be read fails.
        return DosStatus::failure(errno == ENOENT ? dos::noMoreFiles : dosErrorOf(errno));
    }
    InodeStamp mount = state.stamp;
    struct statvfs vfs {};
    mount.mountKnown = mount.mountKnown && ::fstatvfs(dir.get(), &vfs) == 0;
    state.listing->access.setMount(mount, (vfs.f_flag & ST_RDONLY) != 0);
    DirSearch search(std::move(dir), state.listing,
                     DirSearch::Filter{fieldsOfMask(pattern), attributeMask, exact}, settled);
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
    addSearch(std::move(search), found);
    return findNext(found);
}

void PosixDosFiles::addSearch(DirSearch search, FindData& found) {
    while (searches_.size() >= kMaxSearches) {
        searches_.erase(searches_.begin());
    }
    found.searchId = nextSearch_++;
    searches_.emplace(found.searchId, std::move(search));
}

DosStatus PosixDosFiles::findNext(FindData& found) {
    const auto it = searches_.find(found.searchId);
    if (it == searches_.end()) {
        return DosStatus::failure(dos::noMoreFiles);
    }
    const std::uint64_t id = found.searchId;
    if (!it->second.next(found)) {
        searches_.erase(it);
        found.searchId = 0;
        return DosStatus::failure(dos::noMoreFiles);
    }
    found.searchId = id;
    return DosStatus::success();
}

void PosixDosFiles::findClose(FindData& found) {
    if (found.searchId != 0) {
        searches_.erase(found.searchId);
        found.searchId = 0;
    }
}

// ---------------------------------------------------------------- handles

FileHandle PosixDosFiles::addHandle(OpenFile file) {
    FileHandle h = kFirstHandle;
    for (const auto& entry : files_) {
        if (entry.first != h) {
            break;
        }
        ++h;
    }
    files_.emplace(h, std::move(file));
    return h;
}

PosixDosFiles::OpenFile* PosixDosFiles::fileOf(FileHandle h) {
    const auto it = files_.find(h);
    return it == files_.end() ? nullptr : &it->second;
}

// A file that two handles have open is read and written unbuffered by both,
// so each sees the other's bytes at once.
FileHandle PosixDosFiles::addDiskFile(int fd, OpenMode mode) {
    OpenFile file;
    file.fd = fd;
    file.io = FileBuffer(fd, mode);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        file.io.goDirect();
    }
    file.dev = st.st_dev;
    file.ino = st.st_ino;
    for (auto& [handle, other] : files_) {
        if (other.fd >= 0 && other.dev == file.dev && other.ino == file.ino) {
            other.io.goDirect();
            file.io.goDirect();
        }
    }
    return addHandle(std::move(file));
}

// Whatever looks at a file next (a handle opened on it, a listing's size and
// date) finds every byte written to it so far.
void PosixDosFiles::flushHeldWrites() {
    for (auto& [handle, file] : files_) {
        if (file.port) {
            file.port->flush();
        } else if (file.io.holdingWrites()) {
            file.io.release();
        }
    }
}

DosStatus PosixDosFiles::openDevice(DosDevice device, OpenMode mode, FileHandle& handle) {
    const std::string* destination = device == DosDevice::lpt1   ? &config_.lpt1
                                     : device == DosDevice::lpt2 ? &config_.lpt2
                                     : device == DosDevice::com1 ? &config_.com1
                                                                 : nullptr;
    OpenFile file;
    if (destination != nullptr && destination->empty()) {
        return DosStatus::failure(dos::notReady);
    }
    if (destination == nullptr || mode == OpenMode::read) {
        file.port = makeDiscardingPort();  // reads of a device answer no bytes
    } else if (DosStatus status = openPortDestination(*destination, config_.portTimeoutMs,
                                                      pdf::systemPaperSize(config_.papersizeFile),
                                                      spooler_, file.port);
               !status) {
        return status;
    }
    handle = addHandle(std::move(file));
    return DosStatus::success();
}

DosStatus PosixDosFiles::openRegular(const Resolved& where, OpenMode mode, FileHandle& handle) {
    if (!where.exists) {
        return DosStatus::failure(dos::fileNotFound);
    }
    const std::string path = where.hostPath();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return DosStatus::failure(dosErrorOf(errno == ELOOP ? ENOENT : errno));
    }
    OpenFile file;
    if (S_ISCHR(st.st_mode) && mode == OpenMode::write) {
        // A device file named as the output (/dev/usb/lp0) is a port.
        if (DosStatus status = openHostPort(path, config_.portTimeoutMs, file.port); !status) {
            return status;
        }
        handle = addHandle(std::move(file));
        return DosStatus::success();
    }
    if (entryKindOf(st.st_mode) != EntryKind::file) {
        return DosStatus::failure(dos::accessDenied);
    }
    const int fd = openHost(path, (mode == OpenMode::read ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
    if (fd < 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    ::fcntl(fd, F_SETFL, 0);
    handle = addDiskFile(fd, mode);
    return DosStatus::success();
}

DosStatus PosixDosFiles::open(std::string_view path, OpenMode mode, FileHandle& handle) {
    handle = kNoHandle;
    flushHeldWrites();
    Resolved where;
    if (DosStatus status = resolve(path, where); !status) {
        return status;
    }
    if (const DosDevice device = deviceOf(where.typedLeaf); device != DosDevice::none) {
        return openDevice(device, mode, handle);
    }
    return openRegular(where, mode, handle);
}

DosStatus PosixDosFiles::create(std::string_view path, FileHandle& handle) {
    handle = kNoHandle;
    flushHeldWrites();  // a file emptied now must not get old bytes later
    Resolved where;
    if (DosStatus status = resolve(path, where); !status) {
        return status;
    }
    if (const DosDevice device = deviceOf(where.typedLeaf); device != DosDevice::none) {
        return openDevice(device, OpenMode::write, handle);
    }
    if (where.leaf.empty()) {
        return DosStatus::failure(dos::fileExists);
    }
    if (where.exists) {
        struct stat st {};
        ::stat(where.hostPath().c_str(), &st);
        if (S_ISDIR(st.st_mode)) {
            return DosStatus::failure(dos::fileExists);
        }
        if (!S_ISREG(st.st_mode)) {
            return openRegular(where, OpenMode::write, handle);  // a device file, or refused
        }
    } else if (!isTypeableName(where.typedLeaf)) {
        return DosStatus::failure(dos::pathNotFound);
    }
    // A new file gets the name as typed; O_EXCL keeps a dangling link from
    // creating a file somewhere else.
    const int flags = where.exists ? O_WRONLY | O_TRUNC : O_WRONLY | O_CREAT | O_EXCL;
    const int fd = openHost(where.hostPath(), flags, 0666);
    if (fd < 0) {
        return DosStatus::failure(errno == EEXIST ? dos::accessDenied : dosErrorOf(errno));
    }
    handle = addDiskFile(fd, OpenMode::write);
    return DosStatus::success();
}

DosStatus PosixDosFiles::read(FileHandle h, void* data, std::size_t count, std::size_t& got) {
    got = 0;
    OpenFile* file = fileOf(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    if (file->port) {
        return DosStatus::success();
    }
    return file->io.read(data, count, got);
}

DosStatus PosixDosFiles::write(FileHandle h, const void* data, std::size_t count,
                               std::size_t& written) {
    written = 0;
    OpenFile* file = fileOf(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    if (file->port) {
        return file->port->write(data, count, written);
    }
    return file->io.write(data, count, written);
}

DosStatus PosixDosFiles::seek(FileHandle h, std::int64_t offset, SeekFrom from,
                              std::uint64_t& position) {
    OpenFile* file = fileOf(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    if (file->port) {
        position = 0;
        return DosStatus::success();
    }
    file->io.release();
    const int whence = from == SeekFrom::start     ? SEEK_SET
                       : from == SeekFrom::current ? SEEK_CUR
                                                   : SEEK_END;
    const off_t result = ::lseek(file->fd, static_cast<off_t>(offset), whence);
    if (result < 0) {
        return DosStatus::failure(errno == EINVAL ? kSeekError : dosErrorOf(errno));
    }
    position = static_cast<std::uint64_t>(result);
    return DosStatus::success();
}

DosStatus PosixDosFiles::close(FileHandle h) {
    const auto it = files_.find(h);
    if (it == files_.end()) {
        return DosStatus::failure(dos::invalidHandle);
    }
    OpenFile file = std::move(it->second);
    files_.erase(it);
    if (file.port) {
        return file.port->close();
    }
    const DosStatus held = file.io.finish();
    if (file.stamp) {
        const timespec times[2] = {{0, UTIME_OMIT}, *file.stamp};
        ::futimens(file.fd, times);
    }
    const bool closed = ::close(file.fd) == 0 || errno == EINTR;
    const int error = errno;
    if (file.copy) {
        ::unlink(file.copy->scratch.c_str());  // an unfinished copy
    }
    if (!closed) {
        return DosStatus::failure(dosErrorOf(error, IoKind::write));
    }
    return held;
}

DosStatus PosixDosFiles::getFileTime(FileHandle h, std::uint16_t& date, std::uint16_t& time) {
    OpenFile* file = fileOf(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    DosStamp stamp = stampNow();
    if (!file->port) {
        file->io.release();  // held bytes would change the time when written
        struct stat st {};
        if (::fstat(file->fd, &st) != 0) {
            return DosStatus::failure(dosErrorOf(errno));
        }
        stamp = dosStampOf(st.st_mtim.tv_sec);
    }
    date = stamp.date;
    time = stamp.time;
    return DosStatus::success();
}

DosStatus PosixDosFiles::setFileTime(FileHandle h, std::uint16_t date, std::uint16_t time) {
    OpenFile* file = fileOf(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    if (file->port) {
        return DosStatus::success();
    }
    const std::optional<std::time_t> t = hostTimeOf(date, time);
    if (!t) {
        return DosStatus::failure(kInvalidData);
    }
    const timespec stamp{*t, 0};
    const timespec times[2] = {{0, UTIME_OMIT}, stamp};
    file->io.release();
    if (::futimens(file->fd, times) != 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    file->stamp = stamp;
    return DosStatus::success();
}

DosStatus PosixDosFiles::describeJob(FileHandle h, const PrintJobInfo& info) {
    OpenFile* file = fileOf(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    if (info.pdfFile && !file->port) {
        // From here on the file takes rendered pages; the port owns its
        // descriptor, after what was written before it.
        if (DosStatus held = file->io.finish(); !held) {
            return held;
        }
        file->port = makePdfFileStream(file->fd, pdf::systemPaperSize(config_.papersizeFile));
        file->fd = -1;
    }
    if (file->port) {
        file->port->describeJob(info);
    }
    return DosStatus::success();
}

bool PosixDosFiles::isDevice(FileHandle h) {
    const OpenFile* file = fileOf(h);
    return file != nullptr && file->port != nullptr;
}

// By device and inode; a port written to a host file counts as that file.
bool PosixDosFiles::statOf(std::string_view path, struct stat& st) {
    Resolved where;
    if (!resolve(path, where)) {
        return false;
    }
    const DosDevice device = deviceOf(where.typedLeaf);
    if (device != DosDevice::none) {
        const std::string* destination = device == DosDevice::lpt1   ? &config_.lpt1
                                         : device == DosDevice::lpt2 ? &config_.lpt2
                                         : device == DosDevice::com1 ? &config_.com1
                                                                     : nullptr;
        return destination != nullptr && !destination->empty() &&
               destination->rfind("cups", 0) != 0 && ::stat(destination->c_str(), &st) == 0;
    }
    return where.exists && !where.leaf.empty() && ::stat(where.hostPath().c_str(), &st) == 0;
}

bool PosixDosFiles::sameFileAt(std::string_view a, std::string_view b) {
    struct stat one {};
    struct stat two {};
    return statOf(a, one) && statOf(b, two) && one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

bool PosixDosFiles::sameFile(FileHandle a, FileHandle b) {
    const OpenFile* first = fileOf(a);
    const OpenFile* second = fileOf(b);
    if (first == nullptr || second == nullptr || first->hostFd() < 0 || second->hostFd() < 0) {
        return false;
    }
    struct stat one {};
    struct stat two {};
    return ::fstat(first->hostFd(), &one) == 0 && ::fstat(second->hostFd(), &two) == 0 &&
           one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

DosStatus PosixDosFiles::commit(FileHandle h) {
    OpenFile* file = fileOf(h);
    if (file == nullptr) {
        return DosStatus::failure(dos::invalidHandle);
    }
    if (file->port) {
        return DosStatus::success();
    }
    if (DosStatus held = file->io.finish(); !held) {
        return held;
    }
    if (::fsync(file->fd) != 0 && errno != EINVAL) {
        return DosStatus::failure(dosErrorOf(errno, IoKind::write));
    }
    return DosStatus::success();
}

}  // namespace qv
