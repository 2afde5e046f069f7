/*
 * Checks a DOS-style file interface laid over a real POSIX directory tree by working on both sides
 * of it. A test typically changes the host tree through a temporary directory and looks at the
 * result through the DOS calls, or the other way round. The fixture builds the file layer on first
 * use and keeps it for the rest of the test, so current directories and short names carry over
 * from call to call. A test that needs other settings must install its own instance before that
 * first use. Stamps, environment settings and error numbers are tested as plain functions without
 * a tree.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/posix/dos_errors.h"
#include "platform/host/posix/dos_stamp.h"
#include "platform/host/posix/posix_dos_files.h"
#include "platform/posix_temp_tree.h"
#include "support/require.h"

namespace qv {
namespace {

using test::TempTree;

// Keeps what the tests compare from each search entry. It is a copy because a search refills the
// same FindData on each step.
struct Found {
    std::string name;
    std::uint16_t attributes;
};

class PosixFiles : public ::testing::Test {
protected:
    // The start directory is a host path, not a DOS one, and it selects both the current drive and
    // the current directory. LPT1 goes to a file inside the tree, so no test depends on a host
    // printer.
    PosixConfig configFor(const std::string& start) {
        PosixConfig config;
        config.drives = {{'C', tree.path()}};
        config.startDirectory = start;
        config.lpt1 = tree / "lpt1.out";
        return config;
    }
    // The configuration is fixed at the first call. A test that assigns files_ beforehand gets its
    // own instance from here, and the helpers below then use that one too.
    PosixDosFiles& files() {
        if (!files_) {
            files_ = std::make_unique<PosixDosFiles>(configFor(tree.path()));
        }
        return *files_;
    }
    // Walks a search to its end. A failed first call and the normal end leave the loop the same
    // way, so endError is what tells them apart: noMoreFiles for a finished or empty search,
    // pathNotFound for a missing directory.
    std::vector<Found> find(const std::string& mask, std::uint16_t attributeMask,
                            std::uint16_t* endError = nullptr) {
        std::vector<Found> result;
        FindData data;
        DosStatus status = files().findFirst(mask, attributeMask, data);
        while (status) {
            // The entry must be copied before findNext, which overwrites data.
            result.push_back({data.name, data.attributes});
            status = files().findNext(data);
        }
        if (endError != nullptr) {
            *endError = status.error;
        }
        return result;
    }
    // Keeps the order in which the search delivers entries, which the tests check as well. A
    // search that fails gives an empty list here, so use find() with endError where the reason
    // matters.
    std::vector<std::string> names(const std::string& mask, std::uint16_t attributeMask) {
        std::vector<std::string> result;
        for (const Found& f : find(mask, attributeMask)) {
            result.push_back(f.name);
        }
        return result;
    }
    // Makes one read of at most 256 bytes, so it suits the short files of these tests; longer
    // contents would be cut. A failed open returns a marker text, which makes the comparison in
    // the caller fail with a readable message.
    std::string readAll(const std::string& path) {
        FileHandle h = kNoHandle;
        if (!files().open(path, OpenMode::read, h)) {
            return "<no open>";
        }
        std::string text(256, '\0');
        std::size_t got = 0;
        EXPECT_TRUE(files().read(h, text.data(), text.size(), got));
        EXPECT_TRUE(files().close(h));
        text.resize(got);
        return text;
    }
    // An empty name addresses the root of the tree itself. The assertion leaves this helper but
    // not the test that called it.
    void setMtime(const std::string& relative, std::time_t t) {
        // The first element is the access time and the second the modification time; DOS stamps
        // are checked against the second.
        const timespec times[2] = {{t, 0}, {t, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (tree / relative).c_str(), times, 0), 0);
    }

    TempTree tree;
    // Declared after tree and so destroyed before it: the file layer is gone by the time the tree
    // is cleaned up.
    std::unique_ptr<PosixDosFiles> files_;
};

// Permissions that root passes through. ctest runs suites named *AsUser in an
// entry of their own, as uid 65534 when it runs as root.
class PosixFilesAsUser : public PosixFiles {
protected:
    // The result can be dropped here because GoogleTest does not run a test body after a skip or a
    // fatal failure in SetUp. A check inside a test body has to return by itself.
    void SetUp() override {
        (void)test::requireOrSkip(::geteuid() != 0,
                                  "an ordinary user, as root may write every file",
                                  "run it through ctest's AsUser entry");
    }
};

// The files are made in the order b, a to show that the listing is sorted and not in the order of
// creation.
TEST_F(PosixFiles, RootHasNoDotEntriesSubdirectoryListsThemFirst) {
    tree.file("b.txt");
    tree.file("a.txt");
    tree.dir("sub");
    tree.file("sub/x.c");
    std::uint16_t end = 0;
    EXPECT_EQ(names("*.*", attr::directory), (std::vector<std::string>{"A.TXT", "B.TXT", "SUB"}));
    // The later relative searches depend on this change: the same mask now lists SUB, with its two
    // dot entries.
    ASSERT_TRUE(files().changeDirectory("SUB"));
    const std::vector<Found> sub = find("*.*", attr::directory, &end);
    ASSERT_EQ(sub.size(), 3u);
    EXPECT_EQ(sub[0].name, ".");
    EXPECT_EQ(sub[1].name, "..");
    EXPECT_EQ(sub[0].attributes, attr::directory);
    EXPECT_EQ(sub[1].attributes, attr::directory);
    EXPECT_EQ(sub[2].name, "X.C");
    EXPECT_EQ(end, dos::noMoreFiles);
    // Without the directory bit the dot entries stay out.
    EXPECT_EQ(names("*.*", 0), (std::vector<std::string>{"X.C"}));

    // No match at all is the normal end as well; a missing directory is not.
    find("*.PAS", attr::directory, &end);
    EXPECT_EQ(end, dos::noMoreFiles);
    find("\\NOWHERE\\*.*", attr::directory, &end);
    EXPECT_EQ(end, dos::pathNotFound);
}

// A search mask adds kinds of entries to the ordinary files and does not filter those out. Host
// names with a leading dot count as hidden, a FIFO counts as a system file, and a link takes the
// attributes of what it reaches.
TEST_F(PosixFiles, AttributeMasksAsDos) {
    tree.file("plain.txt");
    tree.file(".hidden");
    tree.dir("dir");
    tree.dir(".hdir");
    ASSERT_EQ(::mkfifo((tree / "pipe").c_str(), 0644), 0);
    // A relative link target is resolved from the directory that holds the link, so this one
    // reaches the file next to it.
    ASSERT_EQ(::symlink("plain.txt", (tree / "link").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (tree / "broken").c_str()), 0);

    EXPECT_EQ(names("*.*", 0), (std::vector<std::string>{"LINK", "PLAIN.TXT"}));
    // The hidden directory is missing here and in the hidden search below, since an entry shows
    // only when the mask has all of its special bits; it needs both 10h and 02h.
    EXPECT_EQ(names("*.*", attr::directory),
              (std::vector<std::string>{"DIR", "LINK", "PLAIN.TXT"}));
    EXPECT_EQ(names("*.*", attr::hidden),
              (std::vector<std::string>{"HIDDEN~1", "LINK", "PLAIN.TXT"}));
    EXPECT_EQ(names("*.*", attr::system), (std::vector<std::string>{"LINK", "PIPE", "PLAIN.TXT"}));

    std::map<std::string, std::uint16_t> all;
    for (const Found& f : find("*.*", attr::hidden | attr::system | attr::directory)) {
        all[f.name] = f.attributes;
    }
    // The values are sums of bits: 12h is directory 10h plus hidden 02h, and 22h is archive 20h
    // plus hidden 02h. Directories and the FIFO carry no archive bit.
    const std::map<std::string, std::uint16_t> expected{{"HDIR~1", 0x12}, {"HIDDEN~1", 0x22},
                                                        {"DIR", 0x10},    {"LINK", 0x20},
                                                        {"PIPE", 0x04},   {"PLAIN.TXT", 0x20}};
    EXPECT_EQ(all, expected);  // the broken link is left out

    std::uint16_t attributes = 0;
    // The link exists, but its target does not, so asking for it by name gives the same answer as
    // a file that is not there.
    EXPECT_EQ(files().getAttributes("broken", attributes).error, dos::fileNotFound);
    ASSERT_TRUE(files().getAttributes(".", attributes));
    EXPECT_EQ(attributes, attr::directory);  // the root, as the ROOT slot reads it
    // A FIFO is refused at once rather than blocking the open.
    FileHandle h = kNoHandle;
    EXPECT_EQ(files().open("PIPE", OpenMode::read, h).error, dos::accessDenied);
    EXPECT_EQ(files().open("DIR", OpenMode::read, h).error, dos::accessDenied);
}

// The DOS attributes come from what the current user may do on the host, which is why root would
// see other results.
TEST_F(PosixFilesAsUser, ReadOnlyAndUnreadable) {
    tree.dir("closed");
    // Without read and search permission the directory exists but cannot be listed, and that must
    // come out as accessDenied, not as an empty search.
    ASSERT_EQ(::chmod((tree / "closed").c_str(), 0), 0);
    FindData data;
    EXPECT_EQ(files().findFirst("CLOSED\\*.*", attr::directory, data).error, dos::accessDenied);
    ::chmod((tree / "closed").c_str(), 0755);  // so the tree can be removed
    tree.file("locked.txt", "x");
    ASSERT_EQ(::chmod((tree / "locked.txt").c_str(), 0444), 0);
    std::uint16_t attributes = 0;
    ASSERT_TRUE(files().getAttributes("LOCKED.TXT", attributes));
    EXPECT_EQ(attributes, attr::archive | attr::readOnly);
    // The host would allow this, since unlinking depends on the rights of the directory and not on
    // those of the file. The refusal has to come from the file layer, as DOS refuses to delete a
    // read-only file.
    EXPECT_EQ(files().remove("LOCKED.TXT").error, dos::accessDenied);
    EXPECT_TRUE(tree.exists("locked.txt"));
}

TEST_F(PosixFiles, StampsInLocalTimeFrom1980) {
    tree.file("old.txt");
    tree.file("new.txt");
    // A DOS date cannot go below 1980, so this time has to be clamped when it is read back.
    setMtime("old.txt", 86400 * 365);  // 1971
    std::tm local{};
    // Years count from 1900 and months from 0, so these fields mean 3 February 2001, 04:05:07.
    local.tm_year = 101;
    local.tm_mon = 1;
    local.tm_mday = 3;
    local.tm_hour = 4;
    local.tm_min = 5;
    local.tm_sec = 7;
    // Lets mktime work out daylight saving time itself. As it uses the local zone, the expected
    // stamp is the same wherever the test runs.
    local.tm_isdst = -1;
    setMtime("new.txt", std::mktime(&local));

    FindData data;
    ASSERT_TRUE(files().findFirst("OLD.TXT", 0, data));
    // A date packs the years since 1980 from bit 9, the month from bit 5 and the day below. The
    // earliest one is 1 January 1980: 0, 1 and 1, which makes 33.
    EXPECT_EQ(data.date, (1 << 5) | 1);
    EXPECT_EQ(data.time, 0);
    // The search was not run to its end, so it is closed before data is used for the next one.
    files().findClose(data);
    ASSERT_TRUE(files().findFirst("NEW.TXT", 0, data));
    EXPECT_EQ(data.date, (21 << 9) | (2 << 5) | 3);
    // The time packs hours from bit 11, minutes from bit 5 and half the seconds below: 7 seconds
    // become 3, and reading that back would give 6.
    EXPECT_EQ(data.time, (4 << 11) | (5 << 5) | 3);  // seconds in two-second steps
    files().findClose(data);

    // setFileTime sets the modification time, also across later writes.
    FileHandle h = kNoHandle;
    ASSERT_TRUE(files().open("OLD.TXT", OpenMode::write, h));
    const std::uint16_t date = (30 << 9) | (7 << 5) | 14;  // 14 July 2010
    // 13:30:20, as the low five bits hold 10 steps of two seconds.
    const std::uint16_t time = (13 << 11) | (30 << 5) | 10;
    ASSERT_TRUE(files().setFileTime(h, date, time));
    std::size_t written = 0;
    // On the host this write moves the modification time to now. The order matters: the stamp is
    // set first, so the check at the end proves that it outlives both the write and the close.
    ASSERT_TRUE(files().write(h, "abc", 3, written));
    std::uint16_t gotDate = 0;
    std::uint16_t gotTime = 0;
    // Month 0 and day 0 form no date, so the call fails with 13, invalid data. The failure must
    // not disturb the stamp set before it.
    EXPECT_EQ(files().setFileTime(h, 0, 0).error, 13);  // no month, no day
    ASSERT_TRUE(files().close(h));
    ASSERT_TRUE(files().open("OLD.TXT", OpenMode::read, h));
    ASSERT_TRUE(files().getFileTime(h, gotDate, gotTime));
    EXPECT_TRUE(files().close(h));
    EXPECT_EQ(gotDate, date);
    EXPECT_EQ(gotTime, time);
}

// Times before 1980, negative ones included, become the first DOS date at midnight.
TEST(PosixStamp, ClampsAndRoundTrips) {
    EXPECT_EQ(dosStampOf(0).date, (1 << 5) | 1);
    EXPECT_EQ(dosStampOf(-1000).time, 0);
    // The last two-second step of 31 December 2024, 23:59:58: 44 years after 1980, and 29 steps
    // for 58 seconds. The seconds are even, so nothing is lost on the way to a host time and back.
    const DosStamp stamp{(44 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};
    const auto t = hostTimeOf(stamp.date, stamp.time);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(dosStampOf(*t).date, stamp.date);
    EXPECT_EQ(dosStampOf(*t).time, stamp.time);
    // Hour 24 fits into the five bits but is no time of day, so there is no host time for it.
    EXPECT_FALSE(hostTimeOf((1 << 5) | 1, 24 << 11).has_value());
}

TEST(PosixConfigTest, DrivesAndPortsFromTheEnvironment) {
    // Entries are applied from left to right on top of the given map. C: starts as the root,
    // becomes /x through the lower-case letter and is removed by the empty path at the end.
    // Entries without a separator, without a drive letter or with a digit for one are skipped.
    const std::map<char, std::string> drives =
        parseDriveList("c=/x;D=/mnt/usb;bad;Q;=x;1=/y;H=/home/ann;C=", {{'C', "/"}});
    EXPECT_EQ(drives, (std::map<char, std::string>{{'D', "/mnt/usb"}, {'H', "/home/ann"}}));

    const char* names[] = {"QUENVARIL_DRIVES", "QUENVARIL_LPT1", "QUENVARIL_LPT2",
                           "QUENVARIL_COM1"};
    // The environment belongs to the whole process, so the old values are kept and put back for
    // the other tests. They are copied into strings because a pointer from getenv need not survive
    // later changes.
    std::map<std::string, std::string> saved;
    for (const char* name : names) {
        if (const char* value = ::getenv(name)) {
            saved[name] = value;
        }
        ::unsetenv(name);
    }
    PosixConfig defaults = PosixConfig::fromEnvironment();
    // The checks from here on are EXPECT and not ASSERT, so a mismatch does not leave before the
    // environment is restored.
    EXPECT_EQ(defaults.drives, (std::map<char, std::string>{{'C', "/"}}));
    EXPECT_EQ(defaults.lpt1, "cups");
    EXPECT_EQ(defaults.lpt2, "");
    EXPECT_EQ(defaults.com1, "/dev/ttyS0");
    EXPECT_EQ(defaults.startDirectory, std::filesystem::current_path().string());
    ::setenv("QUENVARIL_DRIVES", "D=/mnt/usb", 1);
    ::setenv("QUENVARIL_LPT2", "cups:Laser", 1);
    ::setenv("QUENVARIL_COM1", "", 1);
    PosixConfig set = PosixConfig::fromEnvironment();
    // The variable adds to the built-in C: and does not replace the whole map.
    EXPECT_EQ(set.drives, (std::map<char, std::string>{{'C', "/"}, {'D', "/mnt/usb"}}));
    EXPECT_EQ(set.lpt2, "cups:Laser");
    EXPECT_EQ(set.com1, "");  // set but empty: not ready
    for (const char* name : names) {
        ::unsetenv(name);
    }
    // Variables that were unset at the start are not in the map and so stay unset.
    for (const auto& [name, value] : saved) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
}

// The same errno can need two DOS numbers, so the kind of operation is passed along: EIO gives 29,
// a write fault, while writing and 30, a read fault, while reading.
TEST(PosixErrors, ErrnoBecomesDosNumbers) {
    struct Case {
        int host;
        IoKind kind;
        std::uint16_t dos;
    };
    const Case cases[] = {
        {ENOENT, IoKind::other, 2},  {ENOTDIR, IoKind::other, 3}, {EACCES, IoKind::other, 5},
        {EPERM, IoKind::other, 5},   {EROFS, IoKind::other, 5},   {EMFILE, IoKind::other, 4},
        {EBADF, IoKind::other, 6},   {ENOMEM, IoKind::other, 8},  {EXDEV, IoKind::other, 17},
        {EEXIST, IoKind::other, 80}, {EIO, IoKind::write, 29},    {EIO, IoKind::read, 30},
        {ENOSPC, IoKind::write, 39}, {ENXIO, IoKind::other, 21},  {ENOTEMPTY, IoKind::other, 5},
        {EPROTO, IoKind::other, 31},
    };
    for (const Case& c : cases) {
        // The errno is added to the message, since a failure in the loop would not say which row
        // it was.
        EXPECT_EQ(dosErrorOf(c.host, c.kind), c.dos) << c.host;
    }
}

// Either separator works, also mixed in one path. A current directory is reported without drive
// and leading backslash, so the root comes back as an empty string.
TEST_F(PosixFiles, PathsWithBothSeparatorsDotsAndDrives) {
    tree.file("A/B/C/deep.txt", "deep");
    tree.file("A/top.txt", "top");
    std::string cwd;
    ASSERT_TRUE(files().changeDirectory("\\A\\B/C"));
    ASSERT_TRUE(files().currentDirectory(0, cwd));
    EXPECT_EQ(cwd, "A\\B\\C");
    EXPECT_EQ(readAll("deep.txt"), "deep");
    // Two steps up from A\B\C lead to A, where top.txt lies.
    EXPECT_EQ(readAll("..\\..\\top.txt"), "top");
    EXPECT_EQ(readAll("C:\\A\\TOP.TXT"), "top");
    EXPECT_EQ(readAll("C:..\\..\\TOP.TXT"), "top");  // relative to C:'s current directory
    EXPECT_EQ(readAll(tree / "A/top.txt"), "top");   // a host path
    ASSERT_TRUE(files().changeDirectory(".."));
    ASSERT_TRUE(files().currentDirectory(3, cwd));  // 3 = C:
    EXPECT_EQ(cwd, "A\\B");
    ASSERT_TRUE(files().changeDirectory("\\."));
    ASSERT_TRUE(files().currentDirectory(0, cwd));
    EXPECT_EQ(cwd, "");

    FileHandle h = kNoHandle;
    // The error depends on which part is missing: the last name gives fileNotFound, a directory on
    // the way gives pathNotFound. A file used as a directory, as in the next lines, counts as a
    // missing directory.
    EXPECT_EQ(files().open("A\\nothing.txt", OpenMode::read, h).error, dos::fileNotFound);
    EXPECT_EQ(files().open("NOPE\\top.txt", OpenMode::read, h).error, dos::pathNotFound);
    EXPECT_EQ(files().open("A\\TOP.TXT\\X", OpenMode::read, h).error, dos::pathNotFound);
    EXPECT_EQ(files().changeDirectory("A\\TOP.TXT").error, dos::pathNotFound);
    EXPECT_EQ(files().open("", OpenMode::read, h).error, dos::pathNotFound);
}

// Two ways of counting drives meet here. selectDrive and currentDrive start at 0 for A:, so E: is
// 4; currentDirectory and freeSpace take 0 for the current drive and start at 1 for A:, so 4 is
// D:.
TEST_F(PosixFiles, DriveMapCountsNoDiskDrivesAndStartsOnLongestMatch) {
    TempTree other;
    other.file("deep/er/d.txt", "d");
    PosixConfig config = configFor(other / "deep/er");
    // The start directory lies inside both D: and E:, which makes the choice between them visible.
    // C: is a separate tree, and the path of G: does not exist.
    config.drives = {
        {'C', tree.path()}, {'D', other.path()}, {'E', other / "deep"}, {'G', tree / "not-there"}};
    PosixDosFiles view(config);
    EXPECT_EQ(view.currentDrive(), 4);  // E: holds the start directory most closely
    std::string cwd;
    ASSERT_TRUE(view.currentDirectory(0, cwd));
    EXPECT_EQ(cwd, "ER");
    ASSERT_TRUE(view.currentDirectory(4, cwd));  // D:, current directory its root
    EXPECT_EQ(cwd, "");

    // The result is the number of drives up to the last mapped letter, so G: gives 7. F: has no
    // mapping but lies below that, so it can become current, and errors only appear once the disk
    // is used.
    EXPECT_EQ(view.selectDrive(5), 7);  // F: maps nowhere, yet exists; G: is the last
    EXPECT_EQ(view.currentDrive(), 5);
    FindData data;
    EXPECT_EQ(view.findFirst("*.*", attr::directory, data).error, dos::notReady);
    EXPECT_EQ(view.selectDrive(6), 7);  // G: points at nothing: no disk either
    EXPECT_EQ(view.findFirst("*.*", attr::directory, data).error, dos::notReady);
    std::uint64_t free = 0;
    EXPECT_EQ(view.freeSpace(0, free).error, dos::notReady);
    // 20 would be U:. The call still returns the count, but the current drive stays 6, which is
    // G:.
    EXPECT_EQ(view.selectDrive(20), 7);  // beyond the last drive: ignored
    EXPECT_EQ(view.currentDrive(), 6);
    FileHandle h = kNoHandle;
    // Q: lies past the last drive and is invalid, while A: lies within the range and merely has no
    // disk.
    EXPECT_EQ(view.open("Q:\\X", OpenMode::read, h).error, dos::invalidDrive);
    EXPECT_EQ(view.open("A:\\X", OpenMode::read, h).error, dos::notReady);

    view.selectDrive(2);
    ASSERT_TRUE(view.freeSpace(0, free));
    EXPECT_GT(free, 0u);
    // D:NAME is relative to D:'s own current directory; changing it keeps the drive.
    ASSERT_TRUE(view.changeDirectory("D:\\DEEP"));
    EXPECT_EQ(view.currentDrive(), 2);
    h = kNoHandle;
    // D: is now in deep, so this reaches deep/er/d.txt on the host although C: is the current
    // drive.
    ASSERT_TRUE(view.open("D:ER\\D.TXT", OpenMode::read, h));
    EXPECT_TRUE(view.close(h));

    PosixDosFiles small(configFor(tree.path()));
    // C: alone would give 3, but the count does not go below 5.
    EXPECT_EQ(small.selectDrive(2), 5);  // at least A: to E:
}

// A host name that does not fit 8.3 gets an alias: spaces turn into underscores, six characters
// are kept before the number, and the extension is cut to three. A file can be opened by the alias
// or by its host name, both in any case.
TEST_F(PosixFiles, LookupByAliasHostNameAndCase) {
    tree.file("Long Report.text", "report");
    tree.file("Project Notes/inner.txt", "inner");
    tree.file(".config/quenvaril/mirv6.dat", "settings");
    EXPECT_EQ(names("*.*", attr::directory),
              (std::vector<std::string>{"LONG_R~1.TEX", "PROJEC~1"}));
    EXPECT_EQ(readAll("long_r~1.tex"), "report");
    EXPECT_EQ(readAll("Long Report.text"), "report");
    EXPECT_EQ(readAll("LONG REPORT.TEXT"), "report");
    EXPECT_EQ(readAll("PROJEC~1\\INNER.TXT"), "inner");
    // The dot directory does not show in the listing above, which does not ask for hidden entries,
    // but it can still be reached by name.
    EXPECT_EQ(readAll("\\.CONFIG\\QUENVARIL\\mirv6.dat"), "settings");
    // The host path of the tree is followed by a part with a backslash, so both separators must
    // also work behind a host prefix.
    EXPECT_EQ(readAll(tree / ".config/quenvaril\\mirv6.dat"), "settings");

    ASSERT_TRUE(files().changeDirectory("Project Notes"));
    std::string cwd;
    ASSERT_TRUE(files().currentDirectory(0, cwd));
    // Entered by its long name, the directory is reported by its alias, and that text must work as
    // a path again, as the last step shows.
    EXPECT_EQ(cwd, "PROJEC~1");
    ASSERT_TRUE(files().changeDirectory("\\" + cwd));
}

TEST_F(PosixFiles, CreateUsesTheTypedNameAndTruncatesWhatItFinds) {
    tree.file("Existing Long Name.txt", "old contents");
    FileHandle h = kNoHandle;
    std::size_t written = 0;
    ASSERT_TRUE(files().create("MixedCase.Txt", h));
    ASSERT_TRUE(files().write(h, "new", 3, written));
    ASSERT_TRUE(files().close(h));
    EXPECT_EQ(tree.read("MixedCase.Txt"), "new");
    // The base name has nine letters, one too many for 8.3, so the DOS side sees an alias while
    // the host keeps the typed spelling.
    EXPECT_EQ(names("MIXED*.*", 0), (std::vector<std::string>{"MIXEDC~1.TXT"}));

    ASSERT_TRUE(files().create("EXISTI~1.TXT", h));  // the alias reaches the host file
    ASSERT_TRUE(files().write(h, "x", 1, written));
    EXPECT_TRUE(files().close(h));
    // A single x remains of the twelve old bytes: the file was truncated, and no second file was
    // made under the alias.
    EXPECT_EQ(tree.read("Existing Long Name.txt"), "x");

    tree.dir("adir");
    EXPECT_EQ(files().create("ADIR", h).error, dos::fileExists);
    EXPECT_EQ(files().create("WILD*.TXT", h).error, dos::pathNotFound);
    EXPECT_EQ(files().create("NODIR\\F.TXT", h).error, dos::pathNotFound);
    ASSERT_EQ(::symlink((tree / "elsewhere.txt").c_str(), (tree / "dangling").c_str()), 0);
    // The link reaches nothing, and creating through it would make a file at a place the caller
    // did not name. The create is refused, and the next line checks that no target appeared.
    EXPECT_EQ(files().create("dangling", h).error, dos::accessDenied);
    EXPECT_FALSE(tree.exists("elsewhere.txt"));
}

// Another user's link in a directory everyone shares (sticky, as /tmp) is
// never written through, by a create, a copy or a whole rewrite: each fails
// as a create that is not allowed, and the file it names stays as it was. A
// link of our own there, or of the directory's owner, is followed.
TEST_F(PosixFiles, AnotherUsersLinkInASharedDirectoryIsNotFollowed) {
    // Returns by itself, because a skip raised inside the helper function does not leave the test
    // body.
    if (!test::requireOrSkip(::geteuid() == 0, "root, to give a link to another user",
                             "run the tests as root")) {
        return;
    }
    constexpr uid_t kOther = 65534;
    tree.file("secret.txt", "secret");
    tree.file("src.txt", "theirs");
    tree.dir("shared");
    // 01777 lets everyone write and sets the sticky bit, the usual mode of a shared temporary
    // directory.
    ASSERT_EQ(::chmod((tree / "shared").c_str(), 01777), 0);
    struct Case {
        const char* what;
        // Tries one way of writing to the named link and returns its status. The contents are
        // judged afterwards from the host side.
        std::function<DosStatus(PosixDosFiles&, const char*)> write;
    };
    const Case cases[] = {
        {"create",
         [](PosixDosFiles& files, const char* name) {
             FileHandle h = kNoHandle;
             DosStatus status = files.create(std::string("SHARED\\") + name, h);
             // A refused create leaves no handle to write to or close, so the steps below depend
             // on its success.
             if (status) {
                 std::size_t written = 0;
                 static_cast<void>(files.write(h, "theirs", 6, written));
                 static_cast<void>(files.close(h));
             }
             return status;
         }},
        {"copy",
         [](PosixDosFiles& files, const char* name) {
             FileHandle from = kNoHandle;
             FileHandle to = kNoHandle;
             if (!files.open("SRC.TXT", OpenMode::read, from)) {
                 // This error differs from the expected accessDenied, so a source that cannot be
                 // opened is not mistaken for the refusal under test.
                 return DosStatus::failure(dos::fileNotFound);
             }
             DosStatus status = files.createCopy({"SHARED", name}, from, to);
             if (status) {
                 // 64 bytes hold the whole six-byte source, so a single copy step is enough.
                 std::vector<std::uint8_t> buffer(64);
                 CopyStep step;
                 static_cast<void>(files.copyData(from, to, buffer, step));
                 status = files.finishCopy(to, true);
             }
             // The source is open whether or not the copy could start, so it is closed on both
             // paths.
             static_cast<void>(files.close(from));
             return status;
         }},
        {"whole rewrite",
         [](PosixDosFiles& files, const char* name) {
             return files.writeWhole(std::string("SHARED\\") + name, "theirs", 6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test runs as root and root made the directory, so uid 0 stands for our own link and
        // for that of the directory's owner at once.
        for (const uid_t owner : {kOther, uid_t{0}}) {
            const std::string name = owner == kOther ? "their.lnk" : "mine.lnk";
            // Removes the link left by the previous case, not the file it points to.
            std::filesystem::remove(tree / ("shared/" + name));
            ASSERT_EQ(::symlink((tree / "secret.txt").c_str(), (tree / ("shared/" + name)).c_str()),
                      0);
            // lchown changes the owner of the link itself; chown would follow it and change the
            // secret file.
            ASSERT_EQ(::lchown((tree / ("shared/" + name)).c_str(), owner, owner), 0);
            // The accepted write of the previous case left other contents behind, so they are
            // reset before each try.
            tree.file("secret.txt", "secret");
            const DosStatus status = c.write(files(), name.c_str());
            if (owner == kOther) {
                EXPECT_EQ(status.error, dos::accessDenied);
                EXPECT_EQ(tree.read("secret.txt"), "secret");
            } else {
                EXPECT_TRUE(status);
                EXPECT_EQ(tree.read("secret.txt"), "theirs");
            }
            // An accepted write must go through the link into its target. Putting a new file in
            // place of the link would lose it.
            EXPECT_TRUE(std::filesystem::is_symlink(tree / ("shared/" + name)));
        }
    }
}

TEST_F(PosixFiles, ChangesMadeOutsideAreNoticedAndAliasesStay) {
    tree.file("first long name.txt");
    // This listing is what hands out number 1. Without it, the file made next would compete for
    // that number.
    EXPECT_EQ(names("*.*", 0), (std::vector<std::string>{"FIRST_~1.TXT"}));
    tree.file("first again.txt");  // sorts before, yet takes the next number
    tree.file("Plain.TXT");
    // Entries come in byte order of their host names, not of their aliases: capital P sorts before
    // f, and "first again" before "first long", though it has the higher number.
    EXPECT_EQ(names("*.*", 0),
              (std::vector<std::string>{"PLAIN.TXT", "FIRST_~2.TXT", "FIRST_~1.TXT"}));
    tree.file("added later.dat", "later");
    EXPECT_EQ(readAll("ADDED_~1.DAT"), "later");  // found without a new listing
    std::filesystem::remove(tree / "Plain.TXT");
    EXPECT_EQ(names("*.*", 0),
              (std::vector<std::string>{"ADDED_~1.DAT", "FIRST_~2.TXT", "FIRST_~1.TXT"}));
}

// An alias whose file went away reaches nothing for the rest of the run, even
// before the next listing: a file made since takes a new number.
TEST_F(PosixFiles, FreedAliasNeverReachesAnotherFile) {
    // Each file holds its own name, so contents read through an alias would tell which file it
    // reached.
    for (const char* n : {"verylongname_001.txt", "verylongname_002.txt", "verylongname_003.txt"}) {
        tree.file(n, n);
    }
    EXPECT_EQ(names("*.*", 0),
              (std::vector<std::string>{"VERYLO~1.TXT", "VERYLO~2.TXT", "VERYLO~3.TXT"}));
    std::filesystem::remove(tree / "verylongname_002.txt");
    tree.file("verylongname_999.txt", "new");
    FileHandle h = kNoHandle;
    // The open comes before any new listing, when a stale table could still connect number 2 with
    // a file. The new file then has to answer to number 4, not to the free 2.
    EXPECT_EQ(files().open("VERYLO~2.TXT", OpenMode::read, h).error, dos::fileNotFound);
    EXPECT_EQ(readAll("VERYLO~4.TXT"), "new");
    EXPECT_EQ(names("*.*", 0),
              (std::vector<std::string>{"VERYLO~1.TXT", "VERYLO~3.TXT", "VERYLO~4.TXT"}));
}

// With change times trusted at once, a directory's names are taken as last
// read while it is unchanged; every change made outside must still show.
// Waiting a clock tick keeps two changes from sharing one timestamp step.
TEST_F(PosixFiles, KeptListingStillShowsChangesMadeOutside) {
    PosixConfig config = configFor(tree.path());
    config.stampSettleMs = 0;
    // Installed before the first call of files(), so that the helpers work with this
    // configuration.
    files_ = std::make_unique<PosixDosFiles>(config);
    const auto nextTick = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    // Gives the size from a fresh search. A missing file yields the largest 64-bit value, so it
    // cannot be mistaken for an empty one.
    const auto sizeOf = [&](const std::string& name) {
        FindData data;
        const bool found = static_cast<bool>(files().findFirst(name, 0, data));
        files().findClose(data);
        return found ? data.size : ~0ull;
    };
    tree.file("keep.txt", "1");
    tree.file("gone.txt");
    tree.file("swap.txt");
    nextTick();
    EXPECT_EQ(names("*.*", attr::directory),
              (std::vector<std::string>{"GONE.TXT", "KEEP.TXT", "SWAP.TXT"}));
    EXPECT_EQ(sizeOf("KEEP.TXT"), 1u);

    nextTick();
    // The kept names are therefore still valid here, and the new size can only come from looking
    // at the file itself.
    tree.file("keep.txt", "12345");  // a write leaves the directory's stamps alone
    EXPECT_EQ(sizeOf("KEEP.TXT"), 5u);

    nextTick();
    tree.file("new.txt");
    std::filesystem::remove(tree / "gone.txt");
    std::filesystem::remove(tree / "swap.txt");
    // The name stays but its kind changes from file to directory, so a kept answer about the kind
    // would be wrong. It has to vanish from the plain search and appear with 10h in the next one.
    tree.dir("swap.txt");
    EXPECT_EQ(names("*.*", 0), (std::vector<std::string>{"KEEP.TXT", "NEW.TXT"}));
    std::map<std::string, std::uint16_t> all;
    for (const Found& f : find("*.*", attr::directory)) {
        all[f.name] = f.attributes;
    }
    EXPECT_EQ(all, (std::map<std::string, std::uint16_t>{
                       {"KEEP.TXT", 0x20}, {"NEW.TXT", 0x20}, {"SWAP.TXT", 0x10}}));

    // Archivers and rsync put a directory's time back after filling it.
    const std::time_t old = std::time(nullptr) - 3600;
    setMtime("", old);
    nextTick();
    // This listing is taken while the directory already has the old modification time, so
    // restoring that time below leaves the modification time looking unchanged.
    EXPECT_EQ(names("*.*", 0), (std::vector<std::string>{"KEEP.TXT", "NEW.TXT"}));
    nextTick();
    tree.file("restored.txt");
    // Setting a modification time does not set the change time, which the host moves to now. That
    // is the stamp that still gives the new file away.
    setMtime("", old);
    EXPECT_EQ(names("*.*", 0), (std::vector<std::string>{"KEEP.TXT", "NEW.TXT", "RESTORED.TXT"}));
}

TEST_F(PosixFilesAsUser, ReadOnlyMadeOutsideShowsInTheNextListing) {
    PosixConfig config = configFor(tree.path());
    config.stampSettleMs = 0;  // the first listing's answers are kept
    files_ = std::make_unique<PosixDosFiles>(config);
    tree.file("doc.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // at() throws on an empty list, so a missing entry fails the test and does not read past the
    // end.
    EXPECT_EQ(find("*.*", 0).at(0).attributes, attr::archive);
    // Changing a file's mode touches no stamp of its directory, so the permission has to be looked
    // up again even while the names are kept.
    ASSERT_EQ(::chmod((tree / "doc.txt").c_str(), 0444), 0);
    EXPECT_EQ(find("*.*", 0).at(0).attributes, attr::archive | attr::readOnly);
    ASSERT_EQ(::chmod((tree / "doc.txt").c_str(), 0644), 0);
    EXPECT_EQ(find("*.*", 0).at(0).attributes, attr::archive);
}

// Links are followed to tell a directory from a file, whatever readdir says.
TEST_F(PosixFiles, LinksListAsWhatTheyReach) {
    tree.dir("dir");
    tree.file("file.txt");
    ASSERT_EQ(::symlink("dir", (tree / "todir").c_str()), 0);
    ASSERT_EQ(::symlink("file.txt", (tree / "tofile").c_str()), 0);
    // A link to a link: chain leads to todir, which leads to dir, so it lists as a directory.
    ASSERT_EQ(::symlink("todir", (tree / "chain").c_str()), 0);
    // Points to itself, so following it fails. It is expected in neither listing, like a link to
    // nothing.
    ASSERT_EQ(::symlink("loop", (tree / "loop").c_str()), 0);
    EXPECT_EQ(names("*.*", 0), (std::vector<std::string>{"FILE.TXT", "TOFILE"}));
    std::map<std::string, std::uint16_t> all;
    for (const Found& f : find("*.*", attr::directory)) {
        all[f.name] = f.attributes;
    }
    EXPECT_EQ(all, (std::map<std::string, std::uint16_t>{{"CHAIN", 0x10},
                                                         {"DIR", 0x10},
                                                         {"FILE.TXT", 0x20},
                                                         {"TODIR", 0x10},
                                                         {"TOFILE", 0x20}}));
}

// The list's directory pass asks for entries of exactly 10h, so that files
// need no lookup: it must find what a full search finds of them, links and
// the dot entries included, with their stamps as they are.
TEST_F(PosixFiles, SearchForExactlyDirectoriesFindsWhatAFullSearchFinds) {
    tree.dir("dir");
    tree.dir("dir.ext");
    tree.dir(".hdir");
    tree.dir("sub/inner");
    tree.file("file.txt");
    tree.file("sub/x.c");
    ASSERT_EQ(::mkfifo((tree / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("dir", (tree / "todir").c_str()), 0);
    ASSERT_EQ(::symlink("file.txt", (tree / "tofile").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (tree / "broken").c_str()), 0);
    // Gives dir a date in September 2001, so it stands apart from directories made just now and a
    // wrongly filled date would show.
    setMtime("dir", 1000000000);
    // Runs either kind of search and keeps entries of exactly 10h. The filter cuts the full search
    // down to what the exact one promises, and the date is part of the text so that stamps are
    // compared too.
    const auto search = [&](const std::string& mask, std::uint16_t attributes, bool exactly) {
        std::vector<std::string> found;
        FindData data;
        DosStatus status = exactly ? files().findFirstExactly(mask, attributes, 0x10, data)
                                   : files().findFirst(mask, attributes, data);
        for (; status; status = files().findNext(data)) {
            if (data.attributes == 0x10) {
                found.push_back(data.name + " " + std::to_string(data.date));
            }
        }
        return found;
    };
    for (const char* where : {"\\", "\\SUB"}) {
        ASSERT_TRUE(files().changeDirectory(where));
        // Two empty lists would compare equal, so this first makes sure that something is found.
        // The subdirectory already has its two dot entries.
        EXPECT_GE(search("*.*", 0x10, true).size(), 2u) << where;
        for (const char* mask : {"*.*", "D*.*", "*.EXT", "*"}) {
            // 16h adds the hidden and system bits. The hidden directory then turns up in the full
            // search as 12h and must still be absent from both results.
            for (const auto attributes : std::initializer_list<std::uint16_t>{0x10, 0x16}) {
                EXPECT_EQ(search(mask, attributes, true), search(mask, attributes, false))
                    << where << " " << mask << " " << attributes;
            }
        }
    }
}

// A search goes over the names it found at the start but looks at each entry when it gets there:
// the removed b.txt is skipped, and c.txt shows its new size of 3.
TEST_F(PosixFiles, SearchHandsOutEntriesAsTheyAreWhenReached) {
    tree.file("a.txt");
    tree.file("b.txt");
    tree.file("c.txt", "x");
    tree.file("d.txt");
    FindData data;
    ASSERT_TRUE(files().findFirst("*.TXT", 0, data));
    EXPECT_EQ(data.name, "A.TXT");
    std::filesystem::remove(tree / "b.txt");
    tree.file("c.txt", "xyz");
    ASSERT_TRUE(files().findNext(data));
    EXPECT_EQ(data.name, "C.TXT");
    EXPECT_EQ(data.size, 3u);

    // A lookup that reads the directory afresh meanwhile leaves the search
    // going over what it started with.
    tree.file("e.txt", "new");
    EXPECT_EQ(readAll("E.TXT"), "new");
    ASSERT_TRUE(files().findNext(data));
    // e.txt was made after the search began and is not delivered by it; the new search at the end
    // does list it.
    EXPECT_EQ(data.name, "D.TXT");
    EXPECT_EQ(files().findNext(data).error, dos::noMoreFiles);
    EXPECT_EQ(names("*.TXT", 0), (std::vector<std::string>{"A.TXT", "C.TXT", "D.TXT", "E.TXT"}));
}

TEST_F(PosixFiles, RenameNeverOverwritesReplaceDoes) {
    tree.file("a.txt", "A");
    tree.file("b.txt", "B");
    tree.file("sub/c.txt", "C");
    // The host's own rename would overwrite the target silently, so the existing name has to be
    // noticed and refused.
    EXPECT_EQ(files().rename("A.TXT", "B.TXT").error, dos::accessDenied);
    EXPECT_EQ(tree.read("b.txt"), "B");
    ASSERT_TRUE(files().replace("A.TXT", "B.TXT"));
    EXPECT_EQ(tree.read("b.txt"), "A");
    EXPECT_FALSE(tree.exists("a.txt"));
    ASSERT_TRUE(files().rename("B.TXT", "SUB\\Moved.txt"));  // a path moves it
    EXPECT_EQ(tree.read("sub/Moved.txt"), "A");
    // Its own DOS name in any case leaves the entry alone; another spelling of
    // a long name renames it as typed.
    ASSERT_TRUE(files().rename("SUB\\MOVED.TXT", "SUB\\moved.txt"));
    EXPECT_TRUE(tree.exists("sub/Moved.txt"));
    tree.file("Long Name.txt");
    ASSERT_TRUE(files().rename("LONG_N~1.TXT", "long name.txt"));
    // These two checks need a host file system that tells upper from lower case, as only the case
    // of the name changes.
    EXPECT_TRUE(tree.exists("long name.txt"));
    EXPECT_FALSE(tree.exists("Long Name.txt"));
    ASSERT_TRUE(files().rename("SUB", "NEWSUB"));  // directories too
    EXPECT_EQ(tree.read("NEWSUB/c.txt"), "C");
    EXPECT_EQ(files().rename("NOSUCH.TXT", "X.TXT").error, dos::fileNotFound);
    // NUL is a device name in DOS and cannot become the name of a file.
    EXPECT_EQ(files().rename("NEWSUB\\C.TXT", "NUL").error, dos::accessDenied);
}

TEST_F(PosixFiles, DeleteAndDirectoriesAsDos) {
    tree.file("f.txt");
    tree.file("full/inside.txt");
    tree.dir("empty");
    EXPECT_EQ(files().remove("FULL").error, dos::accessDenied);
    EXPECT_EQ(files().remove("GONE.TXT").error, dos::fileNotFound);
    ASSERT_TRUE(files().remove("F.TXT"));
    EXPECT_FALSE(tree.exists("f.txt"));

    EXPECT_EQ(files().makeDirectory("EMPTY").error, dos::accessDenied);
    ASSERT_TRUE(files().makeDirectory("New Dir"));
    EXPECT_TRUE(tree.exists("New Dir"));
    EXPECT_EQ(files().removeDirectory("FULL").error, dos::accessDenied);
    // 16 is the DOS error for removing the current directory.
    EXPECT_EQ(files().removeDirectory(".").error, 16);
    ASSERT_TRUE(files().changeDirectory("EMPTY"));
    EXPECT_EQ(files().removeDirectory("\\EMPTY").error, 16);  // it is current
    // Leaves the directory first, since the same removal was refused while it was current.
    ASSERT_TRUE(files().changeDirectory("\\"));
    ASSERT_TRUE(files().removeDirectory("EMPTY"));
    // A missing directory gives pathNotFound, unlike the missing file above, which gives
    // fileNotFound.
    EXPECT_EQ(files().removeDirectory("EMPTY").error, dos::pathNotFound);
}

TEST_F(PosixFiles, CurrentDirectoryRemovedOutsideMovesUp) {
    tree.dir("a/b");
    ASSERT_TRUE(files().changeDirectory("A\\B"));
    std::filesystem::remove_all(tree / "a");
    // Starts with a text that is no valid answer, so the empty string has to come from the call.
    std::string cwd = "?";
    ASSERT_TRUE(files().currentDirectory(0, cwd));
    // Both A and A\B are gone, so the nearest directory left is the root. The search below then
    // finds it empty, which is a normal end and not a missing path.
    EXPECT_EQ(cwd, "");
    std::uint16_t end = 0;
    find("*.*", attr::directory, &end);
    EXPECT_EQ(end, dos::noMoreFiles);
}

TEST_F(PosixFiles, ReadWriteSeekWithSixtyFourBitSizes) {
    FileHandle h = kNoHandle;
    std::size_t n = 0;
    std::uint64_t position = 0;
    ASSERT_TRUE(files().create("DATA.BIN", h));
    ASSERT_TRUE(files().write(h, "hello world", 11, n));
    EXPECT_EQ(n, 11u);
    ASSERT_TRUE(files().seek(h, 0, SeekFrom::end, position));
    EXPECT_EQ(position, 11u);
    // 20 back from position 11 would lie before the start, so the seek fails with 25.
    EXPECT_EQ(files().seek(h, -20, SeekFrom::current, position).error, 25);
    ASSERT_TRUE(files().commit(h));
    EXPECT_FALSE(files().isDevice(h));
    ASSERT_TRUE(files().close(h));
    EXPECT_EQ(files().close(h).error, dos::invalidHandle);
    // A closed handle is refused even for a read of no bytes, which would otherwise have nothing
    // to do.
    EXPECT_EQ(files().read(h, nullptr, 0, n).error, dos::invalidHandle);

    ASSERT_TRUE(files().open("DATA.BIN", OpenMode::read, h));
    char buffer[8] = {};
    ASSERT_TRUE(files().seek(h, 6, SeekFrom::start, position));
    ASSERT_TRUE(files().read(h, buffer, sizeof buffer, n));
    // Five bytes are left from position 6, so a buffer of eight is only partly filled, and n tells
    // how much counts.
    EXPECT_EQ(std::string(buffer, n), "world");
    ASSERT_TRUE(files().read(h, buffer, sizeof buffer, n));
    // Reading at the end of the file succeeds with a count of 0; it is not an error.
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(files().close(h));

    // 5368709120 bytes, above the 4294967296 that 32 bits can count, so a size cut short anywhere
    // would show.
    const std::uint64_t big = 5ull << 30;  // sparse, past every 32-bit limit
    std::error_code error;
    std::filesystem::resize_file(tree / "DATA.BIN", big, error);
    if (!test::requireOrSkip(!error, "a /tmp that holds a sparse 5 GiB file",
                             "put /tmp on ext4, xfs or tmpfs")) {
        return;
    }
    ASSERT_TRUE(files().open("DATA.BIN", OpenMode::read, h));
    ASSERT_TRUE(files().seek(h, 0, SeekFrom::end, position));
    EXPECT_EQ(position, big);
    EXPECT_TRUE(files().close(h));
    FindData data;
    ASSERT_TRUE(files().findFirst("DATA.BIN", 0, data));
    EXPECT_EQ(data.size, big);
    files().findClose(data);
}

// Reads in small pieces come from larger host reads; seeks from the current
// position count from what the program has read, and a failed seek loses nothing.
TEST_F(PosixFiles, SmallReadsAndSeeksOverTheReadAhead) {
    std::string text(300 * 1000, '\0');
    // The letters shift by one with each row of 26, and the pattern repeats every 182 bytes. Data
    // taken from a slightly wrong offset therefore does not match.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26 + (i / 26) % 7);
    {
        // The inner block closes the stream and so writes out its buffer before the file is opened
        // for reading.
        std::ofstream out(tree / "BIG.TXT", std::ios::binary);
        out << text;
    }
    FileHandle h = kNoHandle;
    ASSERT_TRUE(files().open("BIG.TXT", OpenMode::read, h));
    std::string got;
    char piece[2560];
    std::size_t n = 0;
    std::uint64_t position = 0;
    // Appends what was really read and returns that count. The count asked for must not exceed the
    // 2560 bytes of piece.
    auto readPiece = [&](std::size_t count) {
        EXPECT_TRUE(files().read(h, piece, count, n));
        got.append(piece, n);
        return n;
    };
    readPiece(2560);
    readPiece(100);
    ASSERT_TRUE(files().seek(h, 0, SeekFrom::current, position));
    // 2560 plus 100 bytes have been handed out. The host file may be further on because of the
    // read-ahead, and that must not show here.
    EXPECT_EQ(position, 2660u);
    // 5000 back from 2660 lies before the start. The next read has to go on at 2660 as if the seek
    // had not been tried.
    EXPECT_EQ(files().seek(h, -5000, SeekFrom::current, position).error, 25);
    readPiece(40);
    ASSERT_TRUE(files().seek(h, -700, SeekFrom::current, position));
    // The 40 bytes just read lead to 2700, and 700 back from there is 2000.
    EXPECT_EQ(position, 2000u);
    // Drops the 700 bytes that are about to be read a second time, so that got stays equal to the
    // start of the text.
    got.resize(2000);
    while (readPiece(2560) != 0) {
    }
    EXPECT_EQ(got, text);
    ASSERT_TRUE(files().seek(h, 10, SeekFrom::start, position));
    std::string whole(text.size(), '\0');
    ASSERT_TRUE(files().read(h, whole.data(), whole.size(), n));  // a large read goes straight
    // From position 10 only 299990 of the 300000 bytes asked for are left, so the comparison stops
    // at n.
    EXPECT_EQ(whole.substr(0, n), text.substr(10));
    EXPECT_TRUE(files().close(h));
}

}  // namespace
}  // namespace qv
