// Alt-N: row 1 shows the entry's full host name in place of its facts, and
// the choice is kept in quenvaril.conf from one run to the next.
#include "filelist/list_fixture.h"
#include "settings/program_conf.h"

namespace qv::test {
namespace {

constexpr int kInfoRow = 1;

// 86 characters once read into code page 437.
const std::string kLongName =
    "\xC3\x9C"
    "berweisung an J\xC3\xBCrgen M\xC3\xBCller f\xC3\xBCr die Miete im Januar "
    "und Februar 2026 \xE2\x80\x93 bitte pr\xC3\xBC"
    "fen.txt";
const std::string kLongReading =
    "\x9A"
    "berweisung an J\x81rgen M\x81ller f\x81r die Miete im Januar "
    "und Februar 2026 - bitte pr\x81"
    "fen.txt";

TEST_F(ListTest, AltNShowsTheFullHostNameCutAtTheRowsEnd) {
    t.writeFile(kLongName, "x");
    t.makeDirectory(
        "Stra\xC3\x9F"
        "e");
    build();
    press({key::alt('n')});
    runLoop();  // the cursor on the directory, listed first
    EXPECT_EQ(t.row(kInfoRow).substr(1, 7),
              "Stra\xE1"
              "e ");
    EXPECT_EQ(t.cell(kInfoRow, 1).attr, 0x70);

    press({key::Down});  // each run of the loop starts on the first slot
    runLoop();
    // Up to the free space at column 65.
    EXPECT_EQ(t.row(kInfoRow).substr(1, 64), kLongReading.substr(0, 63) + "\xAF");
    EXPECT_EQ(t.cell(kInfoRow, 38).ch, static_cast<std::uint8_t>(kLongReading[37]));
    EXPECT_EQ(t.cell(kInfoRow, 1).attr, app().settings.highlite());
    EXPECT_TRUE(app().conf.fullNameRow);

    press({key::Down, key::alt('n')});
    runLoop();
    EXPECT_EQ(t.row(kInfoRow).substr(19, 10), "FILE SIZE:");
    EXPECT_EQ(t.cell(kInfoRow, 38).ch, 0xBA);
    EXPECT_FALSE(app().conf.fullNameRow);
}

// A run that ends writes the choice beside the settings file; the next run
// starts with it, and lines it does not know stay in the file.
TEST(FullName, TheChoiceIsKeptFromOneRunToTheNext) {
    for (const bool fullName : {true, false}) {
        SimApp t;
        t.makeDirectory("DATA");
        t.writeFile("DATA/quenvaril.conf",
                    std::string("infoRow=") + (fullName ? "facts" : "fullName") + "\nlater=1\n");
        t.sim().system.setVariable("MIRVDATA", t.hostPath("DATA").string());
        t.type("x");  // the title screen
        t.sim().mouseMove(0, 0);
        t.key(key::alt('n'));
        t.sim().mouseMove(0, 0);
        t.type("qy");
        EXPECT_FALSE(t.run([&] { t.app().lifecycle.run(); }));
        EXPECT_EQ(t.readFile("DATA/quenvaril.conf"),
                  std::string("infoRow=") + (fullName ? "fullName" : "facts") + "\nlater=1\n");
    }

    SimApp t;
    t.makeDirectory("DATA");
    t.writeFile("DATA/quenvaril.conf", "infoRow=fullName\n");
    t.sim().system.setVariable("MIRVDATA", t.hostPath("DATA").string());
    t.type("x");
    EXPECT_TRUE(t.run([&] { t.app().lifecycle.run(); }));
    EXPECT_EQ(t.row(kInfoRow).substr(1, 5), "DATA ");  // no "DIRECTORY"
}

}  // namespace
}  // namespace qv::test
