/*
 * Reduces a statx answer to an InodeStamp that can be compared, and works out how old a change
 * time must be before it counts as settled.
 */
#include "platform/host/posix/inode_stamp.h"

#include <sys/sysmacros.h>

#include <ctime>

namespace qv {

namespace {

HostTime hostTimeOf(const statx_timestamp& t) {
    return {t.tv_sec, t.tv_nsec};
}

}  // namespace

HostTime hostClockNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return {now.tv_sec, now.tv_nsec};
}

HostTime settledBy(HostTime now, int settleMs) {
    constexpr std::int64_t kNsPerSec = 1'000'000'000;
    // Worked through: 10 s + 500,000,000 ns less 2000 ms leaves ns at -1,500,000,000; borrow
    // rounds up to 2, so the result is 8 s + 500,000,000 ns and nsec stays within 0 to
    // 999,999,999.
    const std::int64_t ns = now.nsec - static_cast<std::int64_t>(settleMs) * 1'000'000;
    const std::int64_t borrow = ns < 0 ? (-ns + kNsPerSec - 1) / kNsPerSec : 0;
    return {now.sec - borrow, ns + borrow * kNsPerSec};
}

unsigned inodeStampMask() {
    return STATX_BASIC_STATS | STATX_MNT_ID;
}

InodeStamp inodeStampOf(const struct statx& sx) {
    InodeStamp stamp;
    stamp.dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    stamp.ino = sx.stx_ino;
    // The kernel may leave the mount id out; mount is then fixed at 0 so that two such stamps
    // still compare equal.
    stamp.mountKnown = (sx.stx_mask & STATX_MNT_ID) != 0;
    stamp.mount = stamp.mountKnown ? sx.stx_mnt_id : 0;
    stamp.mtime = hostTimeOf(sx.stx_mtime);
    stamp.ctime = hostTimeOf(sx.stx_ctime);
    stamp.mode = sx.stx_mode;
    stamp.uid = sx.stx_uid;
    stamp.gid = sx.stx_gid;
    return stamp;
}

}  // namespace qv
