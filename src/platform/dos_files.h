// The DOS file service: files and devices by path and handle, copies, directory
// searches, free space, drives and directories, as DOS offers them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_status.h"
#include "platform/print_job_info.h"

namespace qv {

enum class OpenMode { read, write };
enum class SeekFrom { start, current, end };

// One search of find first / find next. The backend keeps its own state in it.
struct FindData {
    std::string name;  // DOS 8.3 name, upper case, NAME.EXT
    std::uint16_t attributes = 0;
    std::uint64_t size = 0;
    std::uint16_t date = 0;  // packed DOS date and time
    std::uint16_t time = 0;
    std::uint64_t searchId = 0;  // backend's handle on the search
};

// Where a copy goes: a DOS directory path and, taken exactly, the host name the
// copy gets (its source's own, so an aliased file keeps the name it had).
struct CopyTarget {
    std::string_view directory;
    std::string_view hostName;
};

// A copy's destination as it is now.
struct CopyTargetState {
    std::uint16_t attributes = 0;
    std::uint64_t size = 0;
    bool isSource = false;  // the very file open on the source handle
};

// One step of copyData.
struct CopyStep {
    std::size_t copied = 0;        // bytes the destination stored
    bool destinationFull = false;  // it stored fewer than the source gave
    bool readFailed = false;       // on failure: the source's side failed
};

class DosFiles {
public:
    virtual ~DosFiles() = default;

    // Paths are DOS paths ("NAME.EXT", "SUB\\NAME", "\\A\\B", "D:\\X", with "/" as
    // well) or host paths when C: is "/"; devices (PRN, LPT1, LPT2, COM1, AUX,
    // NUL) open by name.
    virtual DosStatus open(std::string_view path, OpenMode mode, FileHandle& handle) = 0;
    virtual DosStatus create(std::string_view path, FileHandle& handle) = 0;
    virtual DosStatus read(FileHandle h, void* data, std::size_t count, std::size_t& got) = 0;
    virtual DosStatus write(FileHandle h, const void* data, std::size_t count,
                            std::size_t& written) = 0;
    virtual DosStatus seek(FileHandle h, std::int64_t offset, SeekFrom from,
                           std::uint64_t& position) = 0;
    virtual DosStatus close(FileHandle h) = 0;
    virtual DosStatus getFileTime(FileHandle h, std::uint16_t& date, std::uint16_t& time) = 0;
    virtual DosStatus setFileTime(FileHandle h, std::uint16_t date, std::uint16_t time) = 0;
    // Whether the handle is a character device (printer port, NUL) rather than a file.
    virtual bool isDevice(FileHandle h) = 0;
    // Whether two open handles reach the same file on the host (a print run
    // must not read its own growing output); a port written to a host file
    // counts as that file.
    virtual bool sameFile(FileHandle a, FileHandle b) {
        (void)a;
        (void)b;
        return false;
    }

    // Whether two paths name the same existing file on the host (aliases, links,
    // letter case, a port written to a host file); false when either is none.
    virtual bool sameFileAt(std::string_view a, std::string_view b) {
        (void)a;
        (void)b;
        return false;
    }

    // Describes the print job that the open output h takes next; outputs that
    // neither name jobs nor render pages ignore it. A pdfFile request that the
    // backend cannot honour fails.
    virtual DosStatus describeJob(FileHandle h, const PrintJobInfo& info) {
        (void)h;
        return info.pdfFile ? DosStatus::failure(dos::accessDenied) : DosStatus::success();
    }

    // In the host's words, why the latest open, create, write or close of a
    // device failed, where the error number cannot tell it (a print server's
    // answer, the error of a device file); "" otherwise. Each open and create
    // starts afresh.
    virtual std::string failureReason() { return {}; }

    virtual DosStatus getAttributes(std::string_view path, std::uint16_t& attributes) = 0;
    virtual DosStatus remove(std::string_view path) = 0;
    virtual DosStatus rename(std::string_view from, std::string_view to) = 0;
    // Flushes an open file to the disk (DOS commit file).
    virtual DosStatus commit(FileHandle h) = 0;
    // Renames from over an existing to in one step (the old file stays whole
    // until the new one is in place).
    virtual DosStatus replace(std::string_view from, std::string_view to) = 0;
    // Gives the file exactly these bytes, as creating and writing it would:
    // a read-only file refuses (access denied). The old contents stay whole
    // until the new ones are on the disk wherever the host allows it.
    virtual DosStatus writeWhole(std::string_view path, const void* data, std::size_t size) = 0;
    // open and writeWhole for a file that may lie beyond every drive (the
    // settings file): a host path ("/...") that no drive holds is taken
    // wherever it points, any other path as open and writeWhole take it.
    virtual DosStatus openAnywhere(std::string_view path, OpenMode mode, FileHandle& handle) {
        return open(path, mode, handle);
    }
    virtual DosStatus writeWholeAnywhere(std::string_view path, const void* data,
                                         std::size_t size) {
        return writeWhole(path, data, size);
    }

    // Copies. A copy is written to a scratch file beside its destination and
    // takes the destination's place only once it is complete, so a failed copy
    // leaves an existing destination as it was.
    // The host's own name of the entry a path names (what an alias stands for).
    virtual DosStatus hostName(std::string_view path, std::string& name) = 0;
    // fileNotFound when the destination does not exist.
    virtual DosStatus findCopyTarget(const CopyTarget& target, FileHandle source,
                                     CopyTargetState& state) = 0;
    // The scratch file, with the permission bits of source (those that both
    // source and destination allow when it replaces one). Fails as a create
    // of the destination would: access denied for a read-only file, file
    // exists for a directory.
    virtual DosStatus createCopy(const CopyTarget& target, FileHandle source,
                                 FileHandle& handle) = 0;
    // Moves up to buffer.size() bytes from the position of from to that of to,
    // inside the host where it can, else through buffer. Fewer bytes than asked,
    // with room left in the destination, means the source has ended.
    virtual DosStatus copyData(FileHandle from, FileHandle to, std::span<std::uint8_t> buffer,
                               CopyStep& step) = 0;
    // Gives to the modification time of from, to the nanosecond.
    virtual DosStatus copyFileTime(FileHandle from, FileHandle to) = 0;
    // Closes a copy. keep: it takes its destination's place; otherwise, or when
    // that fails, the scratch file is removed (as close() does with a copy).
    virtual DosStatus finishCopy(FileHandle copy, bool keep) = 0;

    // attributeMask as DOS takes it: 0 finds normal, read-only and archive
    // files; 10h adds directories; 02h and 04h add hidden and system entries.
    virtual DosStatus findFirst(std::string_view mask, std::uint16_t attributeMask,
                                FindData& found) = 0;
    virtual DosStatus findNext(FindData& found) = 0;
    virtual void findClose(FindData& found) = 0;
    // findFirst for a caller that keeps only the entries whose attributes are
    // exactly `exact` (the list's directory pass): here and in the findNext
    // calls that follow the backend may pass over the others without looking
    // them up. The caller still checks what it is given.
    virtual DosStatus findFirstExactly(std::string_view mask, std::uint16_t attributeMask,
                                       std::uint16_t exact, FindData& found) {
        (void)exact;
        return findFirst(mask, attributeMask, found);
    }

    // drive: 0 = current, 1 = A, 2 = B ...
    virtual DosStatus freeSpace(int drive, std::uint64_t& bytes) = 0;

    // Drives are 0 = A.
    virtual int currentDrive() = 0;
    // Selects the drive when it exists; answers the number of logical drives.
    virtual int selectDrive(int drive) = 0;
    // drive: 0 = current, 1 = A ... The path has no drive and no leading backslash.
    virtual DosStatus currentDirectory(int drive, std::string& path) = 0;
    virtual DosStatus changeDirectory(std::string_view path) = 0;
    virtual DosStatus makeDirectory(std::string_view path) = 0;
    // As makeDirectory, the new directory open to its owner alone (mode 0700).
    // A host path beyond every drive (the settings folder may be one) is made
    // where it points, and a directory already there counts as made.
    virtual DosStatus makePrivateDirectory(std::string_view path) = 0;
    virtual DosStatus removeDirectory(std::string_view path) = 0;
};

}  // namespace qv
