/*
 * Saves and loads settings records through a SimApp's file layer and compares the bytes on disk
 * with the record's 362-byte image. Each test has its own SimApp: it lays out files on the host
 * side, calls saveSettings or loadSettings, then reads the directory back to see what was written
 * and what was left behind. Failures are provoked with a read-only file, a file size limit and an
 * absent directory; where an old file exists, its contents must survive.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "support/require.h"
#include "support/sim_app.h"

namespace qv {
namespace {

using test::SimApp;

// Builds the string from a byte range, so zero bytes in the image are kept and the length is
// compared too.
std::string imageText(const SettingsRecord& s) {
    return std::string(s.image().begin(), s.image().end());
}

// Directory iteration has no fixed order, so the names are sorted to compare with a literal list.
// A leftover scratch file shows up as an extra name.
std::vector<std::string> entriesOf(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

SettingsRecord recordOf(std::uint8_t fill) {
    SettingsRecord r;
    r.image().fill(fill);
    return r;
}

// A file of the user's own beside the settings file keeps its name and bytes,
// and a settings file that is a symbolic link stays one: the file it names
// gets the record.
TEST(SettingsFile, SaveLeavesOtherFilesAndLinksAlone) {
    SimApp t;
    t.writeFile("mirv6.da$", "mine");
    t.writeFile("MIRV6.DAT", "old");
    ASSERT_TRUE(saveSettings(t.files(), "MIRV6.DAT", recordOf(1)));
    EXPECT_EQ(t.readFile("mirv6.da$"), "mine");
    EXPECT_EQ(t.readFile("MIRV6.DAT"), imageText(recordOf(1)));
    EXPECT_EQ(entriesOf(t.hostPath(".")), (std::vector<std::string>{"MIRV6.DAT", "mirv6.da$"}));

    t.makeDirectory("REAL");
    t.writeFile("REAL/SETTINGS.DAT", "old");
    std::filesystem::create_symlink("REAL/SETTINGS.DAT", t.hostPath("LINK.DAT"));
    ASSERT_TRUE(saveSettings(t.files(), "LINK.DAT", recordOf(2)));
    // is_symlink looks at the link itself, so a save that renamed a new file over LINK.DAT would
    // fail here.
    EXPECT_TRUE(std::filesystem::is_symlink(t.hostPath("LINK.DAT")));
    EXPECT_EQ(t.readFile("REAL/SETTINGS.DAT"), imageText(recordOf(2)));
    EXPECT_EQ(entriesOf(t.hostPath("REAL")), std::vector<std::string>{"SETTINGS.DAT"});
}

// Permissions that root passes through; ctest runs *AsUser suites as an
// ordinary user.
class SettingsFileAsUser : public ::testing::Test {
protected:
    void SetUp() override {
        (void)test::requireOrSkip(::geteuid() != 0,
                                  "an ordinary user, as root may write every file",
                                  "run it through ctest's AsUser entry");
    }
};

TEST_F(SettingsFileAsUser, ReadOnlyFileFailsAndClosedDirectoryIsWrittenInPlace) {
    SimApp t;
    t.writeFile("MIRV6.DAT", "old");
    ::chmod(t.hostPath("MIRV6.DAT").c_str(), 0444);
    // On POSIX a rename over the file needs write permission on the directory alone, so the save
    // must honour the file's own 0444 bits to fail here.
    EXPECT_FALSE(saveSettings(t.files(), "MIRV6.DAT", recordOf(3)));
    EXPECT_EQ(t.readFile("MIRV6.DAT"), "old");
    EXPECT_EQ(std::filesystem::status(t.hostPath("MIRV6.DAT")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms(0444));

    t.makeDirectory("SHUT");
    t.writeFile("SHUT/MIRV6.DAT", "old");
    ::chmod(t.hostPath("SHUT").c_str(), 0555);
    // Mode 0555 forbids new entries in SHUT, yet the existing file is still writable, so the save
    // has to overwrite it directly. The result is held in a variable so that the mode is put back
    // before the checks run.
    const bool saved = saveSettings(t.files(), "SHUT\\MIRV6.DAT", recordOf(4));
    ::chmod(t.hostPath("SHUT").c_str(), 0755);
    EXPECT_TRUE(saved);
    EXPECT_EQ(t.readFile("SHUT/MIRV6.DAT"), imageText(recordOf(4)));
}

TEST(SettingsFile, RoundTripIsByteIdenticalIncludingReservedBytes) {
    SimApp t;
    SettingsRecord written;
    std::mt19937 random(7);
    for (auto& b : written.image()) {
        b = static_cast<std::uint8_t>(random());
    }
    ASSERT_TRUE(saveSettings(t.files(), "MIRV6.DAT", written));
    EXPECT_EQ(t.readFile("MIRV6.DAT"), imageText(written));

    SettingsRecord read;
    ASSERT_TRUE(loadSettings(t.files(), "MIRV6.DAT", read));
    EXPECT_EQ(imageText(read), imageText(written));
    EXPECT_FALSE(t.fileExists("MIRV6.DA$"));
}

TEST(SettingsFile, ShortLongAndEmptyFiles) {
    SimApp t;
    const SettingsRecord defaults;

    t.writeFile("EMPTY.DAT", "");
    SettingsRecord fromEmpty;
    EXPECT_TRUE(loadSettings(t.files(), "EMPTY.DAT", fromEmpty));
    EXPECT_EQ(imageText(fromEmpty), imageText(defaults));

    // Three bytes replace image bytes 0 to 2, which include normal and mark; from byte 3, where
    // cursor sits, the defaults stay.
    t.writeFile("SHORT.DAT", std::string(3, '\x70'));
    SettingsRecord fromShort;
    EXPECT_TRUE(loadSettings(t.files(), "SHORT.DAT", fromShort));
    EXPECT_EQ(fromShort.normal(), 0x70);
    EXPECT_EQ(fromShort.mark(), 0x70);
    EXPECT_EQ(fromShort.cursor(), defaults.cursor());
    EXPECT_EQ(fromShort.today(), defaults.today());
    EXPECT_EQ(imageText(fromShort).substr(3), imageText(defaults).substr(3));

    // Of 1000 bytes the first 362 fill the image and the rest is ignored.
    t.writeFile("LONG.DAT", std::string(1000, '\x01'));
    SettingsRecord fromLong;
    EXPECT_TRUE(loadSettings(t.files(), "LONG.DAT", fromLong));
    EXPECT_EQ(imageText(fromLong), std::string(362, '\x01'));

    // A missing file, unlike an empty one, returns false; the record keeps its defaults.
    SettingsRecord missing;
    EXPECT_FALSE(loadSettings(t.files(), "NONE.DAT", missing));
    EXPECT_EQ(imageText(missing), imageText(defaults));
}

// A write that fails part-way (here: the file size limit, which holds for root
// too) must leave the old settings file whole.
TEST(SettingsFile, FailedWriteKeepsTheOldFile) {
    SimApp t;
    const std::string old(362, '\x42');
    t.writeFile("MIRV6.DAT", old);

    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error that saveSettings can report.
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // 100 bytes is less than the 362 of a record, so the write can't finish. Just the soft limit
    // is lowered, because an ordinary process may raise it again up to the hard limit.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved_ok = saveSettings(t.files(), "MIRV6.DAT", SettingsRecord{});
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(t.readFile("MIRV6.DAT"), old);
    EXPECT_EQ(entriesOf(t.hostPath(".")), std::vector<std::string>{"MIRV6.DAT"});  // no scratch
}

TEST(SettingsFile, MissingDirectoryCannotBeCreated) {
    SimApp t;
    EXPECT_FALSE(saveSettings(t.files(), "NODIR\\MIRV6.DAT", SettingsRecord{}));
    EXPECT_FALSE(t.fileExists("NODIR"));
}

}  // namespace
}  // namespace qv
