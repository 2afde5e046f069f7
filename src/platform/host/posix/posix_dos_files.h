// The DOS-style view of the POSIX file system: drives, 8.3 names, find
// first / find next, attributes, stamps, and the printer and serial ports.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/posix/cups_spooler.h"
#include "platform/host/posix/dir_listing.h"
#include "platform/host/posix/dir_search.h"
#include "platform/host/posix/dos_devices.h"
#include "platform/host/posix/dos_names.h"
#include "platform/host/posix/drive_map.h"
#include "platform/host/posix/file_buffer.h"
#include "platform/host/posix/iconv_text.h"
#include "platform/host/posix/inode_stamp.h"
#include "platform/host/posix/port_stream.h"
#include "platform/host/posix/posix_config.h"
#include "platform/platform.h"

namespace qv {

class PosixDosFiles : public DosFiles {
public:
    explicit PosixDosFiles(PosixConfig config);
    ~PosixDosFiles() override;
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

    DosStatus getAttributes(std::string_view path, std::uint16_t& attributes) override;
    DosStatus remove(std::string_view path) override;
    DosStatus rename(std::string_view from, std::string_view to) override;
    DosStatus commit(FileHandle h) override;
    DosStatus replace(std::string_view from, std::string_view to) override;
    DosStatus writeWhole(std::string_view path, const void* data, std::size_t size) override;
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

    int currentDrive() override { return currentDrive_; }
    int selectDrive(int drive) override;
    DosStatus currentDirectory(int drive, std::string& path) override;
    DosStatus changeDirectory(std::string_view path) override;
    DosStatus makeDirectory(std::string_view path) override;
    DosStatus removeDirectory(std::string_view path) override;

    // What a DOS path names on the host.
    struct Resolved {
        int drive = 0;
        std::vector<std::string> dirParts;  // the containing directory below the root
        std::string leaf;       // host name of the last component; empty: the path names dirParts
        bool exists = false;    // leaf names an existing entry (broken links do not)
        std::string typedLeaf;  // the last component as typed
        std::string dirPath() const;
        std::string hostPath() const;
        const std::string* root = nullptr;
    };
    // Resolves every directory of the path and looks up its last component.
    DosStatus resolve(std::string_view path, Resolved& out);
    // The host file a path reaches (a port's host file destination included).
    bool statOf(std::string_view path, struct stat& st);

private:
    struct DirState {
        NameTable names;
        std::shared_ptr<Listing> listing = std::make_shared<Listing>();
        InodeStamp stamp;  // the directory as it was when last read
        HostTime settled;  // the latest change time that read can be trusted for
        bool scanned = false;
    };
    // A copy under way: its scratch file and where it goes at the end.
    struct PendingCopy {
        std::string scratch;
        std::string target;
        bool replaces = false;  // an existing destination; else the name must stay free
    };
    struct OpenFile {
        int fd = -1;                       // disk files
        std::unique_ptr<PortStream> port;  // devices
        std::optional<timespec> stamp;     // set again at close, as DOS does
        FileBuffer io{-1, OpenMode::read};     // disk files: read-ahead or write-behind
        dev_t dev = 0;                     // disk files: the host file
        ino_t ino = 0;
        std::optional<PendingCopy> copy;   // removed at close unless finished
        int hostFd() const { return port ? port->hostFd() : fd; }
    };

    DosStatus driveRoot(int drive, const std::string*& root);
    DosStatus openDevice(DosDevice device, OpenMode mode, FileHandle& handle);
    DosStatus openRegular(const Resolved& where, OpenMode mode, FileHandle& handle);
    FileHandle addHandle(OpenFile file);
    FileHandle addDiskFile(int fd, OpenMode mode);
    void flushHeldWrites();
    OpenFile* fileOf(FileHandle h);
    DosStatus walk(int drive, std::vector<std::string>& parts,
                   const std::vector<std::string>& comps, bool hostFirst);
    bool lookup(const std::string& dirPath, const std::string& name, bool hostFirst,
                std::string& host);
    DirState& scanned(const std::string& dirPath, bool force);
    bool refreshForSearch(DirState& state, int dirFd, HostTime settled);
    bool rescan(DirState& state, int dirFd, const InodeStamp& stamp, HostTime settled);
    std::vector<std::string>& currentParts(int drive);
    std::string dosNameOf(const std::string& dirPath, const std::string& host);
    DosStatus renameEntry(std::string_view from, std::string_view to, bool overwrite);
    DosStatus copyTargetPath(const CopyTarget& target, std::string& path);
    DosStatus openScratch(PendingCopy& copy, mode_t mode, int& fd);
    bool isCurrentDirectory(int drive, const std::vector<std::string>& parts);
    void addSearch(DirSearch search, FindData& found);
    DosStatus startSearch(std::string_view mask, std::uint16_t attributeMask,
                          std::optional<std::uint16_t> exact, FindData& found);

    PosixConfig config_;
    IconvText hostText_;   // host names read into code page 437
    CupsSpooler spooler_;  // outlives the ports in files_
    DriveMap drives_;
    int currentDrive_ = 2;
    std::array<std::vector<std::string>, kMaxDrives> cwd_;
    std::map<std::string, DirState> dirs_;
    std::map<FileHandle, OpenFile> files_;
    std::map<std::uint64_t, DirSearch> searches_;
    std::uint64_t nextSearch_ = 1;
    std::uint64_t nextScratch_ = 1;
};

}  // namespace qv
