// Path resolution: DOS paths (and host paths while C: is "/") to host entries,
// through the drives, each drive's current directory and the names of every
// directory as last read.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_status.h"
#include "platform/host/posix/dir_listing.h"
#include "platform/host/posix/dos_names.h"
#include "platform/host/posix/drive_map.h"
#include "platform/host/posix/iconv_text.h"
#include "platform/host/posix/inode_stamp.h"

namespace qv {

bool isSeparator(char c);
// A name a file may be created under: not empty, no wildcards.
bool isTypeableName(const std::string& name);

class DosPaths {
public:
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

    // startDirectory becomes the current directory of the drive holding it.
    DosPaths(const std::map<char, std::string>& drives, const std::string& startDirectory,
             int stampSettleMs);

    // Whether a drive holds the host path (absolute, normalized).
    bool onSomeDrive(const std::string& hostPath) const {
        return drives_.locate(hostPath).has_value();
    }
    // Resolves every directory of the path and looks up its last component.
    DosStatus resolve(std::string_view path, Resolved& out);
    // The drive's host directory; not ready for a drive with no disk.
    DosStatus driveRoot(int drive, const std::string*& root);

    int currentDrive() const { return currentDrive_; }
    // Selects the drive when it exists; answers the number of logical drives.
    int selectDrive(int drive);
    // drive: 0 = current, 1 = A ...
    DosStatus currentDirectory(int drive, std::string& path);
    DosStatus currentHostDirectory(int drive, std::string& path);
    DosStatus changeDirectory(std::string_view path);
    // Whether the directory is, or holds, the current directory of any drive.
    bool isCurrentDirectory(int drive, const std::vector<std::string>& parts);

    // The DOS name the host name has in its directory.
    std::string dosNameOf(const std::string& dirPath, const std::string& host);
    // The latest change time a read of a directory can be trusted for, now.
    HostTime settledNow() const;
    // The names of the open directory at dirPath for a search, which must
    // see every entry; stamp: the directory as read. nullptr with errno set
    // when it cannot be read.
    std::shared_ptr<Listing> listingForSearch(const std::string& dirPath, int dirFd,
                                              HostTime settled, InodeStamp& stamp);

private:
    struct DirState {
        NameTable names;
        std::shared_ptr<Listing> listing = std::make_shared<Listing>();
        InodeStamp stamp;  // the directory as it was when last read
        HostTime settled;  // the latest change time that read can be trusted for
        bool scanned = false;
    };

    std::vector<std::string>& currentParts(int drive);
    DosStatus walk(int drive, std::vector<std::string>& parts,
                   const std::vector<std::string>& comps, bool hostFirst);
    bool lookup(const std::string& dirPath, const std::string& name, bool hostFirst,
                std::string& host);
    DirState& scanned(const std::string& dirPath, bool force);
    bool rescan(DirState& state, int dirFd, const InodeStamp& stamp, HostTime settled);

    IconvText hostText_;  // host names read into code page 437
    DriveMap drives_;
    int stampSettleMs_;
    int currentDrive_ = 2;
    std::array<std::vector<std::string>, kMaxDrives> cwd_;
    std::map<std::string, DirState> dirs_;
};

}  // namespace qv
