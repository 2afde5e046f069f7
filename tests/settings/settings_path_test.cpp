#include <gtest/gtest.h>

#include <string>

#include "settings/settings_file.h"

namespace qv {
namespace {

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

TEST(SettingsPath, OnlyTheFirst20480BytesAreSearched) {
    std::string env = block({"FILLER=" + std::string(20480, 'x')});
    env.insert(env.size() - 1, "MIRVDATA=/late");
    EXPECT_EQ(buildSettingsPath(env, true), "mirv6.dat");
}

}  // namespace
}  // namespace qv
