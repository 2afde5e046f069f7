/*
 * Checks how the path of the settings file is built from an environment block. Tables of cases
 * pair a block and a display type with the path expected: colour gives the .dat name, otherwise
 * .mon. MIRVDATA is tried first and matched loosely, the user's config folder comes second and is
 * matched strictly, and the bare file name is what remains when neither serves.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/settings_file.h"

namespace qv {
namespace {

// Each variable is closed by a NUL and one more NUL ends the block, so {"A=1"} becomes A=1
// followed by two NULs. The NULs are appended as single characters because a C string literal
// would stop at them.
std::string block(std::initializer_list<std::string> vars) {
    std::string b;
    for (const auto& v : vars) {
        b += v;
        b += '\0';
    }
    b += '\0';
    return b;
}

struct PathCase {
    std::string environment;
    bool color;
    std::string expected;
};

TEST(SettingsPath, BuildsFromTheEnvironmentBlock) {
    // 65 characters is the longest MIRVDATA value kept: the case with EXTRA behind it must give
    // the same path as the case without.
    const std::string sixtyFive(65, 'D');
    const PathCase cases[] = {
        {block({"PATH=/bin"}), true, "mirv6.dat"},
        {block({"PATH=/bin"}), false, "mirv6.mon"},
        {block({"MIRVDATA=C:\\TOOLS"}), true, "C:\\TOOLS\\mirv6.dat"},
        {block({"MIRVDATA=C:\\"}), true, "C:\\mirv6.dat"},
        {block({"MIRVDATA=/home/ann/"}), true, "/home/ann/mirv6.dat"},
        {block({"MIRVDATA="}), true, "mirv6.dat"},
        {block({"MIRVDATA=C:\\DATA\r"}), true, "C:\\DATA\\mirv6.dat"},
        // A control character at the end becomes the separator.
        {block({"MIRVDATA=C:\\DATA\x01"}), false, "C:\\DATA\\mirv6.mon"},
        // The name is found anywhere, even inside another variable.
        {block({"XMIRVDATA=/x"}), true, "/x/mirv6.dat"},
        // A host path gets the host's separator.
        {block({"MIRVDATA=DIR/settings"}), true, "DIR/settings/mirv6.dat"},
        {block({"MIRVDATA=/home/ann\x01"}), false, "/home/ann/mirv6.mon"},
        {block({"MIRVDATA=" + sixtyFive}), true, sixtyFive + "\\mirv6.dat"},
        {block({"MIRVDATA=" + sixtyFive + "EXTRA"}), true, sixtyFive + "\\mirv6.dat"},
        {block({"A=1", "MIRVDATA=/a", "MIRVDATA=/b"}), true, "/a/mirv6.dat"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buildSettingsPath(c.environment, c.color), c.expected) << c.environment;
    }
}

// Without MIRVDATA: $XDG_CONFIG_HOME/quenvaril/, else ~/.config/quenvaril/; a
// variable counts only by its exact name and with an absolute path.
TEST(SettingsPath, WithoutMirvdataTheUserConfigFolder) {
    const PathCase cases[] = {
        {block({"XDG_CONFIG_HOME=/x/cfg", "HOME=/home/ann"}), true, "/x/cfg/quenvaril/mirv6.dat"},
        {block({"XDG_CONFIG_HOME=/x/cfg/"}), true, "/x/cfg/quenvaril/mirv6.dat"},
        {block({"HOME=/home/ann"}), false, "/home/ann/.config/quenvaril/mirv6.mon"},
        {block({"HOME=/"}), true, "/.config/quenvaril/mirv6.dat"},
        {block({"XDG_CONFIG_HOME=", "HOME=/home/ann"}), true,
         "/home/ann/.config/quenvaril/mirv6.dat"},
        {block({"XDG_CONFIG_HOME=cfg", "HOME=/home/ann"}), true,
         "/home/ann/.config/quenvaril/mirv6.dat"},
        {block({"HOME=home/ann"}), true, "mirv6.dat"},
        {block({"XHOME=/h", "HOMEDIR=/h"}), true, "mirv6.dat"},
        {block({"HOME=/home/ann", "MIRVDATA=/m"}), true, "/m/mirv6.dat"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buildSettingsPath(c.environment, c.color), c.expected) << c.environment;
    }
    EXPECT_EQ(userSettingsFolder(block({"HOME=/home/ann"})), "/home/ann/.config/quenvaril/");
    // The folder is empty once MIRVDATA is set, because the config folder is then not in use.
    EXPECT_EQ(userSettingsFolder(block({"HOME=/home/ann", "MIRVDATA=/m"})), "");
}

TEST(SettingsPath, OnlyTheFirst20480BytesAreSearched) {
    std::string env = block({"FILLER=" + std::string(20480, 'x')});
    // Inserting before the last NUL puts the variable after the filler's own terminator, at offset
    // 7 + 20480 + 1 = 20488, so it starts beyond the searched part and the bare name comes back.
    env.insert(env.size() - 1, "MIRVDATA=/late");
    EXPECT_EQ(buildSettingsPath(env, true), "mirv6.dat");
}

}  // namespace
}  // namespace qv
