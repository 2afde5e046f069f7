#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/host/posix/dos_devices.h"
#include "platform/host/posix/dos_names.h"
#include "platform/host/posix/iconv_text.h"

namespace qv {
namespace {

TEST(PosixNames, ValidShortNamesKeepThemselvesUpperCased) {
    struct Case {
        const char* host;
        const char* dos;  // nullptr: needs an alias
    };
    const Case cases[] = {
        {"readme.txt", "README.TXT"},
        {"Makefile", "MAKEFILE"},
        {"A", "A"},
        {"12345678.123", "12345678.123"},
        {"x~1.c", "X~1.C"},
        {"$tmp#!.{}", "$TMP#!.{}"},
        {"123456789", nullptr},
        {"a.html", nullptr},
        {"a.b.c", nullptr},
        {"abc.", nullptr},
        {".profile", nullptr},
        {"my file", nullptr},
        {"a+b", nullptr},
        {"caf\xc3\xa9", "CAF\x90"},
        {"caf\xe9", nullptr},
        {"tab\tx", nullptr},
        {"prn.txt", nullptr},
        {"NUL", nullptr},
        {"com1", nullptr},
        {"lpt3", "LPT3"},
        {"a*b", nullptr},
        {"a?", nullptr},
        {"a\\b", nullptr},
    };
    IconvText converter;
    for (const Case& c : cases) {
        const auto got = shortNameOf(readHostName(c.host, converter));
        if (c.dos == nullptr) {
            EXPECT_FALSE(got.has_value()) << c.host << " -> " << got.value_or("");
        } else {
            EXPECT_EQ(got.value_or("<none>"), c.dos) << c.host;
        }
    }
}

TEST(PosixNames, AliasesTakeSixCharactersNumberAndLastExtension) {
    struct Case {
        const char* host;
        unsigned n;
        const char* alias;
    };
    const Case cases[] = {
        {"longfilename.txt", 1, "LONGFI~1.TXT"},
        {"archive.tar.gz", 1, "ARCHIV~1.GZ"},
        {"page.html", 2, "PAGE~2.HTM"},
        {"my file[1];=,\".doc", 1, "MY_FIL~1.DOC"},
        {".profile", 1, "PROFIL~1"},
        {".config", 1, "CONFIG~1"},
        {"caf\x82 au lait", 1, "CAF\x90_A~1"},
        {"longfilename.txt", 10, "LONGF~10.TXT"},
        {"longfilename.txt", 123456, "L~123456.TXT"},
        {"...", 1, "_~1"},
        {"a b.c d", 3, "A_B~3.C_D"},
        {"prn.txt", 1, "PRN~1.TXT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aliasOf(c.host, c.n), c.alias) << c.host;
    }
}

// Host names in UTF-8 are read into code page 437 first; names that are no
// UTF-8 get their aliases as ever, and names of one stem their numbers.
TEST(PosixNames, Utf8NamesListInCodePage437) {
    struct Case {
        const char* host;
        const char* dos;
    };
    const Case cases[] = {
        {"M\xC3\xBCll.txt", "M\x9ALL.TXT"},
        {"\xC3\x9C"
         "berweisung 2026.txt",
         "\x9A"
         "BERWE~1.TXT"},
        {"na\xC3\xAFve.txt", "NA\x8BVE.TXT"},  // ï has no upper case
        {"\xC4\x8C"
         "apek.txt",
         "CAPEK~1.TXT"},  // Č is a C only nearly
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", "___~1.TXT"},
        {"\xFC"
         "ber.txt",
         "_BER~1.TXT"},  // Latin-1: no UTF-8
        {"a very long name 1.txt", "A_VERY~1.TXT"},
        {"a very long name 2.txt", "A_VERY~2.TXT"},
    };
    IconvText converter;
    NameTable table;
    std::vector<std::string> hosts;
    for (const Case& c : cases) {
        hosts.push_back(c.host);
    }
    table.update(hosts, converter);
    for (const Case& c : cases) {
        ASSERT_NE(table.dosName(c.host), nullptr) << c.host;
        EXPECT_EQ(*table.dosName(c.host), c.dos) << c.host;
        EXPECT_EQ(*table.hostOf(c.dos), c.host) << c.host;
    }
    // Typed in code page 437, in either case.
    EXPECT_EQ(*table.hostOf("m\x81ll.txt"), "M\xC3\xBCll.txt");
    EXPECT_EQ(*table.uniqueHostIgnoringCase("\x81"
                                            "BERWEISUNG 2026.TXT"),
              "\xC3\x9C"
              "berweisung 2026.txt");
}

// Two names that differ in the case of a letter code page 437 pairs share
// no DOS name.
TEST(PosixNames, Cp437LetterPairsCountAsOneLetter) {
    IconvText converter;
    NameTable table;
    table.update({"M\xC3\x9CLL.TXT", "m\xC3\xBCll.txt"}, converter);
    EXPECT_EQ(*table.dosName("M\xC3\x9CLL.TXT"), "M\x9ALL.TXT");
    EXPECT_EQ(*table.dosName("m\xC3\xBCll.txt"), "M\x9ALL~1.TXT");
    EXPECT_EQ(table.uniqueHostIgnoringCase("m\x81ll.txt"), nullptr);  // two would fit
    EXPECT_EQ(upperDos("\x87\x81\x82\x84\x86\x91\x94\xA4\x85"),
              "\x80\x9A\x90\x8E\x8F\x92\x99\xA5\x85");
}

TEST(PosixNames, TypedNamesReachTheHostInUtf8) {
    EXPECT_EQ(hostFormOf("m\x81ll.txt"), "m\xC3\xBCll.txt");
    EXPECT_EQ(hostFormOf("\xDA\xC4\xBF"), "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90");
    EXPECT_EQ(hostFormOf("plain.txt"), "plain.txt");
    EXPECT_EQ(hostFormOf("j\xC3\xBCrgen"), "j\xC3\xBCrgen");  // a host path's own bytes
}

TEST(PosixNames, TableAssignsInByteOrderWithoutCollisions) {
    IconvText converter;
    NameTable table;
    table.update({"readme.txt", "README.TXT", "Readme.Txt", "longfilename.txt", "longfile2.txt",
                  "LONGFI~1.TXT"},
                 converter);
    // "README.TXT" sorts first, so it keeps the name; the other two get aliases.
    EXPECT_EQ(*table.dosName("README.TXT"), "README.TXT");
    EXPECT_EQ(*table.dosName("Readme.Txt"), "README~1.TXT");
    EXPECT_EQ(*table.dosName("readme.txt"), "README~2.TXT");
    // A valid short name is never taken away by an alias.
    EXPECT_EQ(*table.dosName("LONGFI~1.TXT"), "LONGFI~1.TXT");
    EXPECT_EQ(*table.dosName("longfile2.txt"), "LONGFI~2.TXT");
    EXPECT_EQ(*table.dosName("longfilename.txt"), "LONGFI~3.TXT");

    std::vector<std::string> seen;
    for (const auto& [host, dos] : table.entries()) {
        seen.push_back(dos);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(PosixNames, NamesStayStableWhenOthersComeAndGo) {
    IconvText converter;
    NameTable table;
    table.update({"zebradocument.txt", "zebranotes.txt"}, converter);
    EXPECT_EQ(*table.dosName("zebradocument.txt"), "ZEBRAD~1.TXT");
    EXPECT_EQ(*table.dosName("zebranotes.txt"), "ZEBRAN~1.TXT");

    // A name added between two listings sorts before the others but takes the
    // next free number; the old aliases stay as they were.
    table.update({"zebradocument.txt", "zebranotes.txt", "zebradance.txt", "zebradxxx.txt"},
                 converter);
    EXPECT_EQ(*table.dosName("zebradocument.txt"), "ZEBRAD~1.TXT");
    EXPECT_EQ(*table.dosName("zebranotes.txt"), "ZEBRAN~1.TXT");
    EXPECT_EQ(*table.dosName("zebradance.txt"), "ZEBRAD~2.TXT");
    EXPECT_EQ(*table.dosName("zebradxxx.txt"), "ZEBRAD~3.TXT");

    // A name that is gone keeps its alias: a newcomer takes the next number,
    // the old alias reaches nothing, and the name gets it back if it returns.
    table.update({"zebranotes.txt", "zebradance.txt", "zebradxxx.txt", "zebraduck.txt"}, converter);
    EXPECT_EQ(table.dosName("zebradocument.txt"), nullptr);
    EXPECT_EQ(table.hostOf("ZEBRAD~1.TXT"), nullptr);
    EXPECT_EQ(*table.dosName("zebraduck.txt"), "ZEBRAD~4.TXT");
    EXPECT_EQ(*table.dosName("zebradance.txt"), "ZEBRAD~2.TXT");
    table.update({"zebradocument.txt", "zebraduck.txt"}, converter);
    EXPECT_EQ(*table.dosName("zebradocument.txt"), "ZEBRAD~1.TXT");
    EXPECT_EQ(*table.hostOf("zebrad~1.txt"), "zebradocument.txt");
}

// Many names of one stem get the aliases the plain first-free search gives,
// however the numbers grow past the digits that shorten the base.
TEST(PosixNames, OneStemGetsTheFirstFreeNumbersInOrder) {
    std::vector<std::string> hosts;
    for (int i = 1; i <= 1200; ++i) {
        hosts.push_back("screenshot_" + std::to_string(100000 + i).substr(1) + ".png");
    }
    hosts.push_back("SCREEN~7.PNG");  // a real short name in the way
    hosts.push_back("SCREE~12.PNG");
    hosts.push_back("screenplay.png");  // the same six letters
    hosts.push_back("screeplay.png");   // five in common from ~10 on
    IconvText converter;
    NameTable table;
    table.update(hosts, converter);
    std::set<std::string> taken{"SCREEN~7.PNG", "SCREE~12.PNG"};
    std::vector<std::string> sorted = hosts;
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& host : sorted) {
        if (taken.count(upperAscii(host)) != 0 && shortNameOf({host})) {
            continue;
        }
        unsigned n = 1;
        while (taken.count(aliasOf(host, n)) != 0) {
            ++n;
        }
        taken.insert(aliasOf(host, n));
        ASSERT_EQ(*table.dosName(host), aliasOf(host, n)) << host;
    }
}

TEST(PosixNames, LookupByDosNameIgnoresCase) {
    IconvText converter;
    NameTable table;
    table.update({"Mixed Case Name.Text", "Data.BIN", "only.one", "ONLY.ONE"}, converter);
    EXPECT_EQ(*table.hostOf("mixed_~1.tex"), "Mixed Case Name.Text");
    EXPECT_EQ(*table.hostOf("DATA.BIN"), "Data.BIN");
    EXPECT_EQ(table.hostOf("data.txt"), nullptr);
    EXPECT_EQ(*table.uniqueHostIgnoringCase("MIXED CASE NAME.TEXT"), "Mixed Case Name.Text");
    EXPECT_EQ(table.uniqueHostIgnoringCase("Only.One"), nullptr);  // two would fit
}

TEST(PosixNames, DeviceNamesInAnyCaseWithColonOrExtension) {
    struct Case {
        const char* name;
        DosDevice device;
    };
    const Case cases[] = {
        {"PRN", DosDevice::lpt1},   {"prn", DosDevice::lpt1},      {"Lpt1", DosDevice::lpt1},
        {"LPT1:", DosDevice::lpt1}, {"lpt2.txt", DosDevice::lpt2}, {"COM1", DosDevice::com1},
        {"aux.", DosDevice::com1},  {"nul.dat", DosDevice::nul},   {"NUL:", DosDevice::nul},
        {"LPT3", DosDevice::none},  {"PRNX", DosDevice::none},     {"xprn", DosDevice::none},
        {".prn", DosDevice::none},  {"", DosDevice::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deviceOf(c.name), c.device) << c.name;
    }
}

}  // namespace
}  // namespace qv
