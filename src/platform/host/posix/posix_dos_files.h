// The DOS-style view of the POSIX file system: drives, 8.3 names, find
// first / find next, attributes, stamps, and the printer and serial ports.
// The service opens files and devices and works on entries; paths, handles,
// copies and searches have classes of their own.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/host/posix/cups_spooler.h"
#include "platform/host/posix/dos_copies.h"
#include "platform/host/posix/dos_devices.h"
#include "platform/host/posix/dos_paths.h"
#include "platform/host/posix/dos_searches.h"
#include "platform/host/posix/open_files.h"
#include "platform/host/posix/posix_config.h"

namespace qv {

class PosixDosFiles : public DosFiles {
public:
    explicit PosixDosFiles(PosixConfig config);
    PosixDosFiles(const PosixDosFiles&) = delete;
    PosixDosFiles& operator=(const PosixDosFiles&) = delete;

    DosStatus open(std::string_view path, OpenMode mode, FileHandle& handle) override;
    DosStatus create(std::string_view path, FileHandle& handle) override;
    DosStatus read(FileHandle h, void* data, std::size_t count, std::size_t& got) override;
    DosStatus write(FileHandle h, const void* data, std::size_t count,
                    std::size_t& written) override;
    DosStatus seek(FileHandle h, std::int64_t offset, SeekFrom from,
                   std::uint64_t& position) override;
    DosStatus close(FileHandle h) override;
    DosStatus getFileTime(FileHandle h, std::uint16_t& date, std::uint16_t& time) override;
    DosStatus setFileTime(FileHandle h, std::uint16_t date, std::uint16_t time) override;
    bool isDevice(FileHandle h) override;
    bool sameFile(FileHandle a, FileHandle b) override;
    DosStatus describeJob(FileHandle h, const PrintJobInfo& info) override;
    std::string failureReason() override { return files_.failureReason(); }

    DosStatus getAttributes(std::string_view path, std::uint16_t& attributes) override;
    DosStatus remove(std::string_view path) override;
    DosStatus rename(std::string_view from, std::string_view to) override;
    DosStatus commit(FileHandle h) override;
    DosStatus replace(std::string_view from, std::string_view to) override;
    DosStatus writeWhole(std::string_view path, const void* data, std::size_t size) override;
    DosStatus openAnywhere(std::string_view path, OpenMode mode, FileHandle& handle) override;
    DosStatus writeWholeAnywhere(std::string_view path, const void* data,
                                 std::size_t size) override;
    bool sameFileAt(std::string_view a, std::string_view b) override;

    DosStatus hostName(std::string_view path, std::string& name) override;
    DosStatus findCopyTarget(const CopyTarget& target, FileHandle source,
                             CopyTargetState& state) override;
    DosStatus createCopy(const CopyTarget& target, FileHandle source, FileHandle& handle) override;
    DosStatus copyData(FileHandle from, FileHandle to, std::span<std::uint8_t> buffer,
                       CopyStep& step) override;
    DosStatus copyFileTime(FileHandle from, FileHandle to) override;
    DosStatus finishCopy(FileHandle copy, bool keep) override;

    DosStatus findFirst(std::string_view mask, std::uint16_t attributeMask,
                        FindData& found) override;
    DosStatus findNext(FindData& found) override;
    void findClose(FindData& found) override;
    DosStatus findFirstExactly(std::string_view mask, std::uint16_t attributeMask,
                               std::uint16_t exact, FindData& found) override;

    DosStatus freeSpace(int drive, std::uint64_t& bytes) override;

    int currentDrive() override { return paths_.currentDrive(); }
    int selectDrive(int drive) override;
    DosStatus currentDirectory(int drive, std::string& path) override;
    DosStatus changeDirectory(std::string_view path) override;
    DosStatus makeDirectory(std::string_view path) override;
    DosStatus makePrivateDirectory(std::string_view path) override;
    DosStatus removeDirectory(std::string_view path) override;

private:
    DosStatus makeDirectoryWithMode(std::string_view path, mode_t mode);
    DosStatus openDevice(DosDevice device, OpenMode mode, FileHandle& handle);
    DosStatus openRegular(const DosPaths::Resolved& where, OpenMode mode, FileHandle& handle);
    bool beyondDrives(std::string_view path) const;
    // A file or device file by its host path.
    DosStatus openHostFile(const std::string& path, OpenMode mode, FileHandle& handle);
    DosStatus renameEntry(std::string_view from, std::string_view to, bool overwrite);
    // Where the port writes; nullptr for NUL.
    const std::string* portDestination(DosDevice device) const;
    // The host file a path reaches (a port's host file destination included).
    bool statOf(std::string_view path, struct stat& st);

    PosixConfig config_;
    CupsSpooler spooler_;  // outlives the ports in files_
    DosPaths paths_;
    OpenFiles files_;
    DosCopies copies_;
    DosSearches searches_;
};

}  // namespace qv
