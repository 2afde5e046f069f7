/*
 * Checks two conversions of host data: a kernel release string into version bytes, and an
 * environment array into one NUL-separated block.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/terminal/host_system_info.h"

namespace qv::term {
namespace {

TEST(TerminalSystemInfo, KernelReleaseGivesTheVersion) {
    struct Case {
        const char* release;
        int major, minor;
    };
    // A missing or non-numeric part gives 0, and 999 is capped at 255 to fit the byte.
    const Case cases[] = {{"6.1.0-18-amd64", 6, 1}, {"5.15", 5, 15}, {"4", 4, 0}, {"", 0, 0},
                          {"999.7", 255, 7},        {"3.x", 3, 0}};
    for (const Case& c : cases) {
        std::uint8_t major = 99, minor = 99;
        parseKernelVersion(c.release, major, minor);
        EXPECT_EQ(major, c.major) << c.release;
        EXPECT_EQ(minor, c.minor) << c.release;
    }
}

TEST(TerminalSystemInfo, EnvironmentBlockIsNulSeparatedAndEndsWithTwoNuls) {
    const char* env[] = {"A=1", "MIRVDATA=/tmp/x", nullptr};
    // The explicit length keeps the embedded NULs: 3 + 1 + 15 + 2 = 21.
    EXPECT_EQ(buildEnvironmentBlock(env), std::string("A=1\0MIRVDATA=/tmp/x\0\0", 21));
    const char* empty[] = {nullptr};
    EXPECT_EQ(buildEnvironmentBlock(empty), std::string(1, '\0'));
}

}  // namespace
}  // namespace qv::term
