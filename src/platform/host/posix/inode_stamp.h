// Stamps that tell whether a directory or a file has changed since it was
// last looked at.
#pragma once

#include <sys/stat.h>

#include <compare>
#include <cstdint>

namespace qv {

struct HostTime {
    std::int64_t sec = 0;
    std::int64_t nsec = 0;
    auto operator<=>(const HostTime&) const = default;
};

HostTime hostClockNow();

// The latest stamp that is sure to differ from the next change's when the
// clock reads now: a change within the same timestamp step as an earlier one
// may get the same stamp, and a step lasts up to settleMs (FAT keeps
// two-second steps, most file systems the kernel's clock tick).
HostTime settledBy(HostTime now, int settleMs);

// One state of an inode. Every change to an inode, or to a directory's
// entries, sets its change time to the clock, so a later state compares
// unequal once the earlier one's change time had settled.
struct InodeStamp {
    std::uint64_t dev = 0;
    std::uint64_t ino = 0;
    std::uint64_t mount = 0;  // the mount id, when mountKnown
    bool mountKnown = false;
    HostTime mtime;
    HostTime ctime;
    std::uint32_t mode = 0;
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    bool operator==(const InodeStamp&) const = default;
};

// The fields to ask statx for wherever an InodeStamp is made.
unsigned inodeStampMask();
InodeStamp inodeStampOf(const struct statx& sx);

}  // namespace qv
