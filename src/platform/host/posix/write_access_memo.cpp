/*
 * Keeps write-access answers by listing position and returns one only while the file's mount,
 * inode, change time, mode and owners still match. setMount has to run before find and keep,
 * because both compare a file's mount with the one it stored. When the directory is read again,
 * carriedOver moves the held answers to their new positions.
 */
#include "platform/host/posix/write_access_memo.h"

namespace qv {

void WriteAccessMemo::setMount(const InodeStamp& directory, bool readOnly) {
    if (directory.mountKnown == mountKnown_ && directory.mount == mount_ && readOnly == readOnly_) {
        return;
    }
    for (Kept& kept : kept_) {
        kept.held = false;
    }
    mountKnown_ = directory.mountKnown;
    mount_ = directory.mount;
    readOnly_ = readOnly;
}

std::optional<bool> WriteAccessMemo::find(std::size_t entry, const InodeStamp& file) const {
    if (entry >= kept_.size() || !onOwnMount(file)) {
        return std::nullopt;
    }
    const Kept& kept = kept_[entry];
    if (!kept.held || kept.dev != file.dev || kept.ino != file.ino || kept.ctime != file.ctime ||
        kept.mode != file.mode || kept.uid != file.uid || kept.gid != file.gid) {
        return std::nullopt;
    }
    return kept.writable;
}

void WriteAccessMemo::keep(std::size_t entry, const InodeStamp& file, bool writable,
                           HostTime settled) {
    if (entry >= entries_) {
        return;
    }
    if (entry >= kept_.size()) {
        kept_.resize(entry + 1);
    }
    Kept& kept = kept_[entry];
    // A file that fails either test still overwrites the slot, so an older answer cannot survive
    // there.
    kept.held = onOwnMount(file) && file.ctime <= settled;
    kept.dev = file.dev;
    kept.ino = file.ino;
    kept.ctime = file.ctime;
    kept.mode = file.mode;
    kept.uid = file.uid;
    kept.gid = file.gid;
    kept.writable = writable;
}

WriteAccessMemo WriteAccessMemo::carriedOver(const std::vector<std::size_t>& earlierEntry) const {
    WriteAccessMemo next(earlierEntry.size());
    next.mountKnown_ = mountKnown_;
    next.mount_ = mount_;
    next.readOnly_ = readOnly_;
    for (std::size_t i = 0; i < earlierEntry.size(); ++i) {
        // kGone is the largest size_t, so the bounds test rejects it. With earlierEntry {2, kGone,
        // 0}, entry 0 takes old slot 2, entry 1 stays unheld and entry 2 takes old slot 0.
        if (earlierEntry[i] < kept_.size() && kept_[earlierEntry[i]].held) {
            if (i >= next.kept_.size()) {
                next.kept_.resize(i + 1);
            }
            next.kept_[i] = kept_[earlierEntry[i]];
        }
    }
    return next;
}

}  // namespace qv
