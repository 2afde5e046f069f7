/*
 * Carries out DOS file calls with POSIX system calls and reports failures as DOS error codes. A
 * call that takes a path has paths_ resolve it first, and where a device name matters it is tested
 * before the host entry is touched. Opened files and ports live in files_ and are reached by
 * handle, while copies go to copies_ and searches to searches_. Opening, creating, whole-file
 * writes and new searches first flush the bytes held for open files, so that they work on what the
 * host really has.
 */
#include "platform/host/posix/posix_dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/host/posix/dos_errors.h"
#include "platform/host/posix/host_entry.h"
#include "platform/host/posix/host_open.h"
#include "platform/host/posix/no_replace.h"
#include "platform/host/posix/shared_links.h"
#include "platform/host/posix/whole_file.h"

namespace qv {

namespace {

constexpr std::uint16_t kCurrentDirectory = 16;

// Only a leading "/" marks a host path: "/tmp/a" is one, while "\tmp\a" stays a DOS path.
bool isHostPath(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

// "\" separates as "/" does.
std::string hostPathOf(std::string_view path) {
    std::string host(path);
    std::replace(host.begin(), host.end(), '\\', '/');
    return normalizeHostPath(host, "/");
}

}  // namespace

// The parameter is moved from in the first initializer, so the later members read config_ instead.
// This relies on config_ being declared before the members that are built from it.
PosixDosFiles::PosixDosFiles(PosixConfig config)
    : config_(std::move(config)),
      spooler_({config_.spoolerCheckMs, config_.portTimeoutMs, config_.spoolerSilentMs}),
      paths_(config_.drives, config_.startDirectory, config_.stampSettleMs),
      copies_(*this, paths_, files_),
      searches_(paths_) {}

// ---------------------------------------------------------------- drives and directories

int PosixDosFiles::selectDrive(int drive) {
    return paths_.selectDrive(drive);
}

DosStatus PosixDosFiles::currentDirectory(int drive, std::string& path) {
    return paths_.currentDirectory(drive, path);
}

DosStatus PosixDosFiles::changeDirectory(std::string_view path) {
    return paths_.changeDirectory(path);
}

// The umask still narrows this mode: with 022 the directory ends up as 0755.
DosStatus PosixDosFiles::makeDirectory(std::string_view path) {
    return makeDirectoryWithMode(path, 0777);
}

// Beyond the drives, a directory that is already there counts as success, and 0700 applies only to
// one made here. On a drive the call goes through makeDirectoryWithMode, which refuses an existing
// entry.
DosStatus PosixDosFiles::makePrivateDirectory(std::string_view path) {
    if (beyondDrives(path)) {
        const std::string host = hostPathOf(path);
        if (::mkdir(host.c_str(), 0700) != 0 && !(errno == EEXIST && isHostDirectory(host))) {
            return DosStatus::failure(dosErrorOf(errno));
        }
        return DosStatus::success();
    }
    return makeDirectoryWithMode(path, 0700);
}

DosStatus PosixDosFiles::makeDirectoryWithMode(std::string_view path, mode_t mode) {
    DosPaths::Resolved where;
    if (DosStatus status = paths_.resolve(path, where); !status) {
        return status;
    }
    // An existing entry and a device name give the same error, so a caller cannot tell the two
    // apart by the code.
    if (where.exists || deviceOf(where.typedLeaf) != DosDevice::none) {
        return DosStatus::failure(dos::accessDenied);
    }
    if (!isTypeableName(where.typedLeaf)) {
        return DosStatus::failure(dos::pathNotFound);
    }
    if (::mkdir(where.hostPath().c_str(), mode) != 0) {
        // The name can be taken although the resolver found nothing, for example by a broken link
        // or an entry made in the meantime. That case is turned into the same error as the check
        // above.
        const std::uint16_t error = dosErrorOf(errno);
        return DosStatus::failure(error == dos::fileExists ? dos::accessDenied : error);
    }
    return DosStatus::success();
}

DosStatus PosixDosFiles::removeDirectory(std::string_view path) {
    DosPaths::Resolved where;
    if (DosStatus status = paths_.resolve(path, where); !status) {
        return status;
    }
    if (where.leaf.empty()) {
        return DosStatus::failure(kCurrentDirectory);  // ".", ".." or a path ending in "\"
    }
    if (!where.exists || !isHostDirectory(where.hostPath())) {
        return DosStatus::failure(dos::pathNotFound);
    }
    // For a path to A\B the resolver gives dirParts {A} and leaf B. Joined to {A, B}, they name
    // the directory itself, which is what has to be compared.
    std::vector<std::string> parts = where.dirParts;
    parts.push_back(where.leaf);
    // The DOS current directory is kept in paths_ and is unknown to the kernel, so rmdir would not
    // refuse to remove it.
    if (paths_.isCurrentDirectory(where.drive, parts)) {
        return DosStatus::failure(kCurrentDirectory);
    }
    if (::rmdir(where.hostPath().c_str()) != 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    return DosStatus::success();
}

DosStatus PosixDosFiles::freeSpace(int drive, std::uint64_t& bytes) {
    std::string directory;
    // The space is that of the file system holding the drive's current directory, which can differ
    // from the one at the drive's root when something is mounted below it.
    if (DosStatus status = paths_.currentHostDirectory(drive, directory); !status) {
        return status;
    }
    struct statvfs vfs {};
    if (::statvfs(directory.c_str(), &vfs) != 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Both are widened
    // before the product, so 2,000,000 blocks of 4096 bytes give 8,192,000,000 without overflowing
    // 32 bits.
    bytes = static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
    return DosStatus::success();
}

// ---------------------------------------------------------------- entries

DosStatus PosixDosFiles::getAttributes(std::string_view path, std::uint16_t& attributes) {
    DosPaths::Resolved where;
    if (DosStatus status = paths_.resolve(path, where); !status) {
        return status;
    }
    // A device name is answered before existence is looked at, so it succeeds with no attributes
    // set even if no such file exists.
    if (deviceOf(where.typedLeaf) != DosDevice::none) {
        attributes = 0;
        return DosStatus::success();
    }
    if (!where.exists) {
        return DosStatus::failure(dos::fileNotFound);
    }
    HostEntry entry;
    // When the path names a directory without a leaf, the entry's name comes from the last
    // directory part, and the root, which has none, goes by ".". So "A\." is looked up under the
    // name A.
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
    DosPaths::Resolved where;
    if (DosStatus status = paths_.resolve(path, where); !status) {
        return status;
    }
    if (deviceOf(where.typedLeaf) != DosDevice::none || where.leaf.empty()) {
        return DosStatus::failure(dos::accessDenied);
    }
    // unlink asks for write permission on the directory and not on the file, so the attributes
    // read here are what keeps a read-only file from being deleted.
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

// The source is checked in full before the target is resolved, so an error in the source is
// reported first. After that there are three outcomes: nothing to do, a rename over another entry
// (only with overwrite), or a rename to a free name.
DosStatus PosixDosFiles::renameEntry(std::string_view from, std::string_view to, bool overwrite) {
    DosPaths::Resolved source;
    DosPaths::Resolved target;
    if (DosStatus status = paths_.resolve(from, source); !status) {
        return status;
    }
    if (deviceOf(source.typedLeaf) != DosDevice::none || source.leaf.empty()) {
        return DosStatus::failure(dos::accessDenied);
    }
    if (!source.exists) {
        return DosStatus::failure(dos::fileNotFound);
    }
    if (DosStatus status = paths_.resolve(to, target); !status) {
        return status;
    }
    // Drive letters are compared, not file systems: two letters leading to the same disk still
    // count as different devices.
    if (target.drive != source.drive) {
        return DosStatus::failure(dos::notSameDevice);
    }
    if (deviceOf(target.typedLeaf) != DosDevice::none || target.leaf.empty()) {
        return DosStatus::failure(dos::accessDenied);
    }
    // The typed target can find the source itself, by another letter case or by its DOS name. This
    // must not be taken for a collision with another file.
    const bool sameEntry = target.exists && target.hostPath() == source.hostPath();
    // Typing the name the entry already has, or its DOS name in any letter case, changes nothing.
    // If a long name is listed as LONGNA~1.TXT, renaming it to "longna~1.txt" therefore keeps the
    // long name. Another spelling of the long name itself goes on to the rename below.
    if (sameEntry &&
        (target.typedLeaf == source.leaf ||
         upperDos(target.typedLeaf) == paths_.dosNameOf(source.dirPath(), source.leaf))) {
        return DosStatus::success();
    }
    if (target.exists && !sameEntry) {
        if (!overwrite) {
            return DosStatus::failure(dos::accessDenied);  // DOS never renames over a file
        }
        // rename swaps the target in one step, so the target name refers to either the old file or
        // the new one throughout.
        if (::rename(source.hostPath().c_str(), target.hostPath().c_str()) != 0) {
            return DosStatus::failure(dosErrorOf(errno));
        }
        return DosStatus::success();
    }
    if (!isTypeableName(target.typedLeaf)) {
        return DosStatus::failure(dos::pathNotFound);
    }
    target.leaf = hostFormOf(target.typedLeaf);  // a renamed entry gets the name as typed
    // The lookup above is only a snapshot, so the rename itself must refuse a target that has
    // appeared since. The result is an errno value, with 0 for success, and a taken name reads as
    // access denied, as it does above.
    if (const int error = renameNoReplace(source.hostPath(), target.hostPath()); error != 0) {
        return DosStatus::failure(error == EEXIST ? dos::accessDenied : dosErrorOf(error));
    }
    return DosStatus::success();
}

DosStatus PosixDosFiles::writeWhole(std::string_view path, const void* data, std::size_t size) {
    // Bytes still held for a handle on the same file must land first; flushed later, they would go
    // over the new contents.
    files_.flushHeldWrites();
    DosPaths::Resolved where;
    if (DosStatus status = paths_.resolve(path, where); !status) {
        return status;
    }
    if (deviceOf(where.typedLeaf) != DosDevice::none) {
        return DosStatus::failure(dos::accessDenied);
    }
    // No leaf means that the path names a directory, which cannot be given contents.
    if (where.leaf.empty()) {
        return DosStatus::failure(dos::fileExists);
    }
    if (!where.exists) {
        // The name is tested only for a new file; an existing one is written whatever its name
        // looks like.
        if (!isTypeableName(where.typedLeaf)) {
            return DosStatus::failure(dos::pathNotFound);
        }
        return writeNewFile(where.hostPath(), data, size);
    }
    return rewriteExistingFile(where.hostPath(), data, size);
}

// A host path on a drive is looked up there as any other (names in any
// letter case); one beyond every drive is taken as it is.
bool PosixDosFiles::beyondDrives(std::string_view path) const {
    return isHostPath(path) && !paths_.onSomeDrive(hostPathOf(path));
}

// With C=/home/dos as the only drive, "/tmp/x" lies beyond the drives and is opened directly,
// while "/home/dos/x" takes the DOS route through open.
DosStatus PosixDosFiles::openAnywhere(std::string_view path, OpenMode mode, FileHandle& handle) {
    if (!beyondDrives(path)) {
        return open(path, mode, handle);
    }
    // The direct route skips open, so it has to repeat the same preparation: no handle, no old
    // failure reason, no held writes.
    handle = kNoHandle;
    files_.noteFailure({});
    files_.flushHeldWrites();
    return openHostFile(hostPathOf(path), mode, handle);
}

DosStatus PosixDosFiles::writeWholeAnywhere(std::string_view path, const void* data,
                                            std::size_t size) {
    if (!beyondDrives(path)) {
        return writeWhole(path, data, size);
    }
    files_.flushHeldWrites();
    const std::string host = hostPathOf(path);
    // The lookup decides between replacing the contents of an entry and making a new one, as
    // writeWhole does after resolving.
    return hostEntryExists(host) ? rewriteExistingFile(host, data, size)
                                 : writeNewFile(host, data, size);
}

// By device and inode; a port written to a host file counts as that file.
bool PosixDosFiles::statOf(std::string_view path, struct stat& st) {
    DosPaths::Resolved where;
    if (!paths_.resolve(path, where)) {
        return false;
    }
    const DosDevice device = deviceOf(where.typedLeaf);
    if (device != DosDevice::none) {
        const std::string* destination = portDestination(device);
        // A queue has no file behind it, and neither has a port without a destination, so these
        // answer false. stat follows links, so a link and its target count as one file.
        return destination != nullptr && !destination->empty() &&
               destination->rfind("cups", 0) != 0 && ::stat(destination->c_str(), &st) == 0;
    }
    return where.exists && !where.leaf.empty() && ::stat(where.hostPath().c_str(), &st) == 0;
}

// False also comes back when either path cannot be examined, so it does not prove that the files
// differ.
bool PosixDosFiles::sameFileAt(std::string_view a, std::string_view b) {
    struct stat one {};
    struct stat two {};
    return statOf(a, one) && statOf(b, two) && one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

// ---------------------------------------------------------------- opening

const std::string* PosixDosFiles::portDestination(DosDevice device) const {
    // Null means the device has no configurable destination, whereas an empty string means a port
    // that is not ready. openDevice treats the two differently.
    return device == DosDevice::lpt1   ? &config_.lpt1
           : device == DosDevice::lpt2 ? &config_.lpt2
           : device == DosDevice::com1 ? &config_.com1
                                       : nullptr;
}

DosStatus PosixDosFiles::openDevice(DosDevice device, OpenMode mode, FileHandle& handle) {
    const std::string* destination = portDestination(device);
    OpenFile file;
    // The empty destination is tested before the mode, so even opening such a port for reading
    // fails.
    if (destination != nullptr && destination->empty()) {
        return DosStatus::failure(dos::notReady);
    }
    // Reading never opens the real destination: a stream that keeps nothing stands in for it, so
    // no print job is started.
    if (destination == nullptr || mode == OpenMode::read) {
        file.port = makeDiscardingPort();  // reads of a device answer no bytes
    } else if (DosStatus status = openPortDestination(*destination, config_.portTimeoutMs,
                                                      pdf::systemPaperSize(config_.papersizeFile),
                                                      spooler_, file.port);
               !status) {
        // The reason is taken out of the spooler here and kept with files_, because a failed open
        // returns no handle to ask later.
        files_.noteFailure(spooler_.takeFailureReason());
        return status;
    }
    handle = files_.add(std::move(file));
    return DosStatus::success();
}

DosStatus PosixDosFiles::openRegular(const DosPaths::Resolved& where, OpenMode mode,
                                     FileHandle& handle) {
    if (!where.exists) {
        return DosStatus::failure(dos::fileNotFound);
    }
    return openHostFile(where.hostPath(), mode, handle);
}

DosStatus PosixDosFiles::openHostFile(const std::string& path, OpenMode mode, FileHandle& handle) {
    // Opening for writing would follow the link, so the test has to come before the file is
    // touched. Reading through such a link is not refused here.
    if (mode == OpenMode::write && isForeignSharedLink(path)) {
        return DosStatus::failure(dos::accessDenied);
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A chain of links that never ends leads to no file, so it is reported as a missing one.
        return DosStatus::failure(dosErrorOf(errno == ELOOP ? ENOENT : errno));
    }
    OpenFile file;
    // Only writing turns a character device into a port; a read goes on to the test of the entry's
    // kind.
    if (S_ISCHR(st.st_mode) && mode == OpenMode::write) {
        // A device file named as the output (/dev/usb/lp0) is a port.
        if (DosStatus status = openHostPort(path, config_.portTimeoutMs, file.port); !status) {
            return status;
        }
        handle = files_.add(std::move(file));
        return DosStatus::success();
    }
    if (entryKindOf(st.st_mode) != EntryKind::file) {
        return DosStatus::failure(dos::accessDenied);
    }
    // Without O_NONBLOCK, opening a FIFO could wait for its other end. The flag is cleared right
    // after the open, so later reads and writes block as usual. There is no O_TRUNC either: a file
    // opened for writing keeps its contents.
    const int fd = openHost(path, (mode == OpenMode::read ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
    if (fd < 0) {
        return DosStatus::failure(dosErrorOf(errno));
    }
    ::fcntl(fd, F_SETFL, 0);
    handle = files_.addDiskFile(fd, mode);
    return DosStatus::success();
}

DosStatus PosixDosFiles::open(std::string_view path, OpenMode mode, FileHandle& handle) {
    // The handle is cleared before anything can fail, so a caller never sees an old one after an
    // error.
    handle = kNoHandle;
    // An empty reason wipes the one left by an earlier call, which would otherwise seem to explain
    // a failure of this open.
    files_.noteFailure({});
    files_.flushHeldWrites();
    DosPaths::Resolved where;
    if (DosStatus status = paths_.resolve(path, where); !status) {
        return status;
    }
    // The device test comes before openRegular asks whether the entry exists, so a device name
    // needs no file behind it.
    if (const DosDevice device = deviceOf(where.typedLeaf); device != DosDevice::none) {
        return openDevice(device, mode, handle);
    }
    return openRegular(where, mode, handle);
}

DosStatus PosixDosFiles::create(std::string_view path, FileHandle& handle) {
    handle = kNoHandle;
    files_.noteFailure({});
    files_.flushHeldWrites();  // a file emptied now must not get old bytes later
    DosPaths::Resolved where;
    if (DosStatus status = paths_.resolve(path, where); !status) {
        return status;
    }
    if (const DosDevice device = deviceOf(where.typedLeaf); device != DosDevice::none) {
        return openDevice(device, OpenMode::write, handle);
    }
    if (where.leaf.empty()) {
        return DosStatus::failure(dos::fileExists);
    }
    if (where.exists) {
        // This has to be settled before the open below, where O_TRUNC would already have emptied
        // the file at the end of the link.
        if (isForeignSharedLink(where.hostPath())) {
            return DosStatus::failure(dos::accessDenied);
        }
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
    // An existing file is emptied in place, so it keeps its name, owner and mode. The 0666 counts
    // only for a new file and is narrowed by the umask.
    const int fd = openHost(where.hostPath(), flags, 0666);
    if (fd < 0) {
        // EEXIST can arise only for a name the resolver took as free, such as that of a broken
        // link.
        return DosStatus::failure(errno == EEXIST ? dos::accessDenied : dosErrorOf(errno));
    }
    handle = files_.addDiskFile(fd, OpenMode::write);
    return DosStatus::success();
}

// Turns a disk file into a PDF stream when the job asks for one, then passes the job to whatever
// port the handle has. A second call finds the port in place and only describes the next job. For
// a plain disk file without that request, the call succeeds and does nothing.
DosStatus PosixDosFiles::describeJob(FileHandle h, const PrintJobInfo& info) {
    OpenFile* file = files_.find(h);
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
        // The stream now owns the descriptor and closes it; leaving the number here would give it
        // two owners and risk a second close.
        file->fd = -1;
    }
    if (file->port) {
        file->port->describeJob(info);
    }
    return DosStatus::success();
}

// ---------------------------------------------------------------- handles, copies, searches

DosStatus PosixDosFiles::read(FileHandle h, void* data, std::size_t count, std::size_t& got) {
    return files_.read(h, data, count, got);
}

DosStatus PosixDosFiles::write(FileHandle h, const void* data, std::size_t count,
                               std::size_t& written) {
    return files_.write(h, data, count, written);
}

DosStatus PosixDosFiles::seek(FileHandle h, std::int64_t offset, SeekFrom from,
                              std::uint64_t& position) {
    return files_.seek(h, offset, from, position);
}

DosStatus PosixDosFiles::close(FileHandle h) {
    return files_.close(h);
}

DosStatus PosixDosFiles::commit(FileHandle h) {
    return files_.commit(h);
}

DosStatus PosixDosFiles::getFileTime(FileHandle h, std::uint16_t& date, std::uint16_t& time) {
    return files_.getFileTime(h, date, time);
}

DosStatus PosixDosFiles::setFileTime(FileHandle h, std::uint16_t date, std::uint16_t time) {
    return files_.setFileTime(h, date, time);
}

bool PosixDosFiles::isDevice(FileHandle h) {
    return files_.isDevice(h);
}

bool PosixDosFiles::sameFile(FileHandle a, FileHandle b) {
    return files_.sameFile(a, b);
}

DosStatus PosixDosFiles::hostName(std::string_view path, std::string& name) {
    return copies_.hostName(path, name);
}

DosStatus PosixDosFiles::findCopyTarget(const CopyTarget& target, FileHandle source,
                                        CopyTargetState& state) {
    return copies_.findTarget(target, source, state);
}

DosStatus PosixDosFiles::createCopy(const CopyTarget& target, FileHandle source,
                                    FileHandle& handle) {
    return copies_.create(target, source, handle);
}

DosStatus PosixDosFiles::copyData(FileHandle from, FileHandle to, std::span<std::uint8_t> buffer,
                                  CopyStep& step) {
    return copies_.copyData(from, to, buffer, step);
}

DosStatus PosixDosFiles::copyFileTime(FileHandle from, FileHandle to) {
    return copies_.copyFileTime(from, to);
}

DosStatus PosixDosFiles::finishCopy(FileHandle copy, bool keep) {
    return copies_.finish(copy, keep);
}

DosStatus PosixDosFiles::findFirst(std::string_view mask, std::uint16_t attributeMask,
                                   FindData& found) {
    // Bytes not yet written out would leave the listing with old file sizes.
    files_.flushHeldWrites();
    // No exact value is given here; findFirstExactly runs the same search with one.
    return searches_.first(mask, attributeMask, std::nullopt, found);
}

DosStatus PosixDosFiles::findFirstExactly(std::string_view mask, std::uint16_t attributeMask,
                                          std::uint16_t exact, FindData& found) {
    files_.flushHeldWrites();
    return searches_.first(mask, attributeMask, exact, found);
}

// Continues the search recorded in found without flushing again, so bytes held since the search
// began are not pushed out first.
DosStatus PosixDosFiles::findNext(FindData& found) {
    return searches_.next(found);
}

void PosixDosFiles::findClose(FindData& found) {
    searches_.close(found);
}

}  // namespace qv
