// The answers of access(W_OK) for the files of one directory listing, by
// position in it. An answer holds while the file's inode is in the state it
// was asked in, on the directory's own mount, and that mount's read-only flag
// is unchanged: asking again costs a system call per file and listing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host/posix/inode_stamp.h"

namespace qv {

class WriteAccessMemo {
public:
    explicit WriteAccessMemo(std::size_t entries = 0) : entries_(entries) {}
    // Forgets every answer when the directory's mount or its flag changed.
    void setMount(const InodeStamp& directory, bool readOnly);
    std::optional<bool> find(std::size_t entry, const InodeStamp& file) const;
    // Keeps nothing for a file on another mount (a bind mount, a link's
    // target), or one changed too recently for its change time to tell the
    // next change apart.
    void keep(std::size_t entry, const InodeStamp& file, bool writable, HostTime settled);
    // A memo for a new read of the directory, keeping the answers for the
    // names it still has: earlierEntry[i] is entry i's place in this memo, or
    // kGone.
    WriteAccessMemo carriedOver(const std::vector<std::size_t>& earlierEntry) const;
    static constexpr std::size_t kGone = static_cast<std::size_t>(-1);

private:
    // The parts of an InodeStamp that an answer depends on.
    struct Kept {
        std::uint64_t dev = 0;
        std::uint64_t ino = 0;
        HostTime ctime;
        std::uint32_t mode = 0;
        std::uint32_t uid = 0;
        std::uint32_t gid = 0;
        bool held = false;
        bool writable = false;
    };
    bool onOwnMount(const InodeStamp& file) const {
        return mountKnown_ && file.mountKnown && file.mount == mount_;
    }

    bool mountKnown_ = false;
    std::uint64_t mount_ = 0;
    bool readOnly_ = false;
    std::size_t entries_;
    // Up to the last entry with an answer: a search keeps answers for few of
    // a large directory's entries.
    std::vector<Kept> kept_;
};

}  // namespace qv
