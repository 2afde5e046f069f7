/*
 * Checks the arithmetic that steps a host time back by a settling delay, and the memo of
 * write-access answers that relies on such a time. The memo tests store an answer with keep, under
 * a position and a file stamp, and ask for it with find, which yields an empty optional once the
 * stamp no longer agrees. The fixture sets a mount before anything is kept, because answers are
 * accepted only for files on that mount. Later tests change the mount or reorder the positions and
 * see which answers survive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/posix/inode_stamp.h"
#include "platform/host/posix/write_access_memo.h"

namespace qv {
namespace {

TEST(PosixStamps, SettledByStepsBackAcrossSeconds) {
    struct Case {
        HostTime now;
        int settleMs;
        HostTime settled;
    };
    // The second case borrows a second: 10 s 100 ns less 1 ms is 9 s and 1,000,000,100 - 1,000,000
    // = 999,000,100 ns. The third splits 2500 ms into two whole seconds and 500 ms before it
    // borrows, giving 7.5 s.
    const Case cases[] = {
        {{10, 500'000'000}, 2000, {8, 500'000'000}},
        {{10, 100}, 1, {9, 999'000'100}},
        {{10, 0}, 2500, {7, 500'000'000}},
        {{10, 999'999'999}, 0, {10, 999'999'999}},
    };
    for (const Case& c : cases) {
        const HostTime got = settledBy(c.now, c.settleMs);
        EXPECT_EQ(got.sec, c.settled.sec) << c.now.sec << "." << c.now.nsec << " - " << c.settleMs;
        EXPECT_EQ(got.nsec, c.settled.nsec)
            << c.now.sec << "." << c.now.nsec << " - " << c.settleMs;
    }
}

class AccessMemo : public ::testing::Test {
protected:
    static InodeStamp onMount(std::uint64_t mount) {
        InodeStamp stamp;
        stamp.dev = 8;
        stamp.ino = 1234;
        stamp.mount = mount;
        stamp.mountKnown = true;
        // Change time 1000 lies well before the fixture's settled time of 2000, so a stamp used as
        // it is here is old enough to be kept.
        stamp.ctime = {1000, 5};
        stamp.mtime = {1000, 5};
        stamp.mode = 0100644;
        stamp.uid = 1000;
        stamp.gid = 1000;
        return stamp;
    }
    AccessMemo() : memo(3) { memo.setMount(onMount(7), false); }

    const InodeStamp file = onMount(7);
    const HostTime settled{2000, 0};
    WriteAccessMemo memo;
};

TEST_F(AccessMemo, AnswerHoldsOnlyForTheSameInodeState) {
    memo.keep(1, file, false, settled);
    // The optional must hold false here; a remembered "no" is an answer and differs from the empty
    // optional.
    EXPECT_EQ(memo.find(1, file), false);
    EXPECT_EQ(memo.find(0, file), std::nullopt);  // kept by position
    const std::vector<std::pair<const char*, std::function<void(InodeStamp&)>>> changes = {
        {"change time", [](InodeStamp& s) { s.ctime.nsec += 1; }},
        {"inode", [](InodeStamp& s) { s.ino += 1; }},
        {"device", [](InodeStamp& s) { s.dev += 1; }},
        {"mode", [](InodeStamp& s) { s.mode = 0100444; }},
        {"owner", [](InodeStamp& s) { s.uid = 0; }},
        {"group", [](InodeStamp& s) { s.gid = 0; }},
        {"another mount", [](InodeStamp& s) { s.mount = 8; }},
        {"unknown mount", [](InodeStamp& s) { s.mountKnown = false; }},
    };
    for (const auto& [what, change] : changes) {
        // Start from a fresh copy so that one field at a time differs from the kept stamp.
        InodeStamp changed = file;
        change(changed);
        EXPECT_EQ(memo.find(1, changed), std::nullopt) << what;
    }
}

TEST_F(AccessMemo, NothingKeptThatCouldHideTheNextChange) {
    InodeStamp recent = file;
    // One nanosecond past the limit is enough to refuse it. A file changed that recently could
    // change again under the same coarse timestamp, and the stamp would not show it.
    recent.ctime = {2000, 1};  // after the settled time
    memo.keep(0, recent, true, settled);
    EXPECT_EQ(memo.find(0, recent), std::nullopt);
    // A file on another mount (a bind mount, a link's target) may be read-only
    // where the directory is not.
    const InodeStamp elsewhere = onMount(9);
    memo.keep(1, elsewhere, true, settled);
    EXPECT_EQ(memo.find(1, elsewhere), std::nullopt);
    // An answer asked again in a new state replaces the old one.
    memo.keep(2, file, true, settled);
    // The new answer is too recent to be kept, but it must still clear the place; otherwise the
    // older answer would be found for the earlier stamp.
    memo.keep(2, recent, false, settled);
    EXPECT_EQ(memo.find(2, file), std::nullopt);
}

TEST_F(AccessMemo, MountChangesForgetEverything) {
    memo.keep(0, file, true, settled);
    // Setting the same mount with the same flag leaves the answers alone, so it can be repeated.
    memo.setMount(onMount(7), false);
    EXPECT_EQ(memo.find(0, file), true);
    memo.setMount(onMount(7), true);  // remounted read-only
    EXPECT_EQ(memo.find(0, file), std::nullopt);
    memo.keep(0, file, false, settled);
    EXPECT_EQ(memo.find(0, file), false);
    memo.setMount(onMount(8), true);
    EXPECT_EQ(memo.find(0, file), std::nullopt);
}

TEST_F(AccessMemo, NewReadOfTheDirectoryKeepsAnswersByName) {
    InodeStamp other = file;
    other.ino = 99;
    memo.keep(0, file, true, settled);
    memo.keep(2, other, false, settled);
    // Entry 0 is gone, a new name came first, entry 2 moved to place 2 of 3.
    const WriteAccessMemo next =
        memo.carriedOver({WriteAccessMemo::kGone, WriteAccessMemo::kGone, 2});
    EXPECT_EQ(next.find(0, file), std::nullopt);
    EXPECT_EQ(next.find(1, file), std::nullopt);
    EXPECT_EQ(next.find(2, other), false);
}

}  // namespace
}  // namespace qv
