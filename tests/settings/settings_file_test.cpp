#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <random>

#include "support/sim_app.h"

namespace qv {
namespace {

using test::SimApp;

std::string imageText(const SettingsRecord& s) {
    return std::string(s.image().begin(), s.image().end());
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

    t.writeFile("SHORT.DAT", std::string(3, '\x70'));
    SettingsRecord fromShort;
    EXPECT_TRUE(loadSettings(t.files(), "SHORT.DAT", fromShort));
    EXPECT_EQ(fromShort.normal(), 0x70);
    EXPECT_EQ(fromShort.mark(), 0x70);
    EXPECT_EQ(fromShort.cursor(), defaults.cursor());
    EXPECT_EQ(fromShort.today(), defaults.today());
    EXPECT_EQ(imageText(fromShort).substr(3), imageText(defaults).substr(3));

    t.writeFile("LONG.DAT", std::string(1000, '\x01'));
    SettingsRecord fromLong;
    EXPECT_TRUE(loadSettings(t.files(), "LONG.DAT", fromLong));
    EXPECT_EQ(imageText(fromLong), std::string(362, '\x01'));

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
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved_ok = saveSettings(t.files(), "MIRV6.DAT", SettingsRecord{});
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(t.readFile("MIRV6.DAT"), old);
    EXPECT_FALSE(t.fileExists("MIRV6.DA$"));
}

TEST(SettingsFile, MissingDirectoryCannotBeCreated) {
    SimApp t;
    EXPECT_FALSE(saveSettings(t.files(), "NODIR\\MIRV6.DAT", SettingsRecord{}));
    EXPECT_FALSE(t.fileExists("NODIR"));
}

}  // namespace
}  // namespace qv
