/*
 * Checks ProgramConf from two sides: the path it derives by swapping the settings file's name for
 * its own, with or without a folder or drive, and the text it parses and writes back.
 */
#include "settings/program_conf.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ProgramConf, LivesBesideTheSettingsFile) {
    EXPECT_EQ(ProgramConf::pathBeside("C:\\DATA\\mirv6.dat"), "C:\\DATA\\quenvaril.conf");
    EXPECT_EQ(ProgramConf::pathBeside("/home/ann/.config/quenvaril/mirv6.mon"),
              "/home/ann/.config/quenvaril/quenvaril.conf");
    EXPECT_EQ(ProgramConf::pathBeside("D:mirv6.dat"), "D:quenvaril.conf");
    EXPECT_EQ(ProgramConf::pathBeside("mirv6.dat"), "quenvaril.conf");
}

// What it knows it reads; every other line it writes back as it found it.
TEST(ProgramConf, KnownNamesAreReadAndOtherLinesKept) {
    ProgramConf conf;
    conf.parse("# a note\r\ninfoRow=fullName\r\nlater=1\n\nno equals sign\n");
    EXPECT_TRUE(conf.fullNameRow);
    // Known settings come first, then the kept lines in their order, with CRLF turned to LF and
    // blank lines dropped.
    EXPECT_EQ(conf.text(), "infoRow=fullName\n# a note\nlater=1\nno equals sign\n");
    conf.parse("infoRow=anything else");
    EXPECT_FALSE(conf.fullNameRow);
    EXPECT_EQ(conf.text(), "infoRow=facts\n");
}

}  // namespace
}  // namespace qv
