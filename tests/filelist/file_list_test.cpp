/*
 * Checks how directory contents become the sorted, masked and size-limited file list, and what
 * happens when the directory cannot be read. The sort tests hand their own blocks to sortBlock,
 * while the list tests create real files, call build() and compare the resulting table. Sort mode,
 * key length, offset and mask live in the app's settings, so a change made there affects the sorts
 * and builds that follow it. One test runs the main loop instead, to time the window that Ctrl-X
 * shows.
 */
#include <sys/stat.h>

#include <cstring>

#include "filelist/list_fixture.h"

namespace qv::test {
namespace {

using Names = std::vector<std::string>;

// The field is zeroed first so that nothing of a longer earlier mask remains behind the new one.
// No terminator is copied and no length is checked, so the mask must fit the field.
void setMask(SettingsRecord& s, const char* mask) {
    auto m = s.fileMask();
    std::fill(m.begin(), m.end(), 0);
    std::memcpy(m.data(), mask, std::strlen(mask));
}

// The host returns names in its own order, so the sort tests sort blocks of their own.
class SortTest : public ListTest {
protected:
    // Names pass through FileEntry and back, so the result shows the entries as the list stores
    // them, in their order after the sort.
    Names sorted(const Names& names, bool fileBlock) {
        std::vector<FileEntry> block;
        for (const auto& n : names) {
            block.push_back(FileEntry::fromName(n));
        }
        app().fileList.sortBlock(block, fileBlock);
        Names out;
        for (const FileEntry& e : block) {
            out.push_back(e.str());
        }
        return out;
    }
};

TEST_F(SortTest, ExtensionSortIsStableAndPutsBareNamesFirst) {
    app().fileList.cycleSortMode();  // alpha -> extension
    ASSERT_EQ(app().settings.sortMode(), 1);
    // Both names share an extension, so they compare equal and must keep the order they came in,
    // even though A would precede B by name.
    EXPECT_EQ(sorted({"B.TXT", "A.TXT"}, true), (Names{"B.TXT", "A.TXT"}));
    EXPECT_EQ(sorted({"A.BAT", "README"}, true), (Names{"README", "A.BAT"}));
    EXPECT_EQ(sorted({"X.CPP", "X.C"}, true), (Names{"X.C", "X.CPP"}));
}

TEST_F(SortTest, DefaultKeyLengthEightUntilCtrlXCyclesBack) {
    const Names names{"ABCDEFGH.TXT", "ABCDEFGH.DOC"};
    // The names agree in their first 8 characters, so an 8-character key finds them equal and the
    // order stays. With 12 the key reaches the extension, and DOC comes before TXT.
    EXPECT_EQ(sorted(names, true), names);
    for (int i = 0; i < 3; ++i) {
        app().fileList.cycleSortMode();  // extension, off, alpha with 12
    }
    EXPECT_EQ(app().settings.sortKeyLength(), 12);
    EXPECT_EQ(sorted(names, true), (Names{"ABCDEFGH.DOC", "ABCDEFGH.TXT"}));
}

TEST_F(SortTest, SortingOffKeepsOrderButStillShowsTheWindow) {
    app().fileList.cycleSortMode();
    app().fileList.cycleSortMode();
    EXPECT_EQ(sorted({"C", "A", "B"}, true), (Names{"C", "A", "B"}));
    EXPECT_EQ(t.row(2).substr(31, 12), "Sorting off ");
}

// Ctrl-X's window stands over the list read in the new order for at least 0.6 s,
// and the key typed while it shows is acted on.
TEST(SortWindow, ShownLongEnoughToBeReadKeepingTheNextKey) {
    const char* texts[] = {"Extension sort on", "Sorting off      ", "Alpha sort on    "};
    for (int presses = 1; presses <= 3; ++presses) {
        SimApp t;
        t.writeFile("B.TXT", "b");
        t.writeFile("A.DOC", "a");
        const std::string text = texts[presses - 1];
        auto shown = [&] { return t.row(2).substr(31, text.size()) == text; };
        std::uint64_t from = 0, until = 0;
        bool typed = false;
        // The first sleep with the window up marks its start, and the first later frame without it
        // marks its end. Both times are stored plus 1, so that 0 can mean "not seen yet"; the
        // difference is unaffected.
        t.sim().clock.onSleep = [&] {
            if (!shown()) {
                return;
            }
            if (!typed && presses == 3) {
                t.sim().typeAhead(key::Down);  // typed while the window shows
                typed = true;
            }
            from = from != 0 ? from : t.sim().clock.elapsed() + 1;
        };
        t.sim().wait.onFrame = [&] {
            if (from != 0 && until == 0 && !shown()) {
                until = t.sim().clock.elapsed() + 1;
            }
        };
        for (int i = 0; i < presses; ++i) {
            t.sim().mouseMove(0, 0);
            t.key(key::ctrl('x'));
        }
        t.sim().mouseMove(0, 0);
        EXPECT_TRUE(t.run([&] { t.app().mainLoop.run(); }));
        // The clock counts hundredths of a second, so 60 is the 0.6 s the window has to stay.
        EXPECT_GE(until - from, 60u) << text;
        EXPECT_EQ(t.cell(2, 29).ch, 205) << text;  // the bar's frame is back under it
        if (presses == 3) {
            // The cursor stands one row below the first slot, so the Down typed under the window
            // was kept and carried out. A.DOC in the first slot shows the list back in alpha
            // order.
            EXPECT_EQ(t.app().listPage.cursor, (SlotPos{kFirstSlotRow + 1, kFirstSlotCol}));
            EXPECT_EQ(t.app().listPage.slotNameAt(SlotPos{}), "A.DOC");
        }
    }
}

TEST_F(SortTest, CraftedKeyFieldsNeverReadPastTheName) {
    auto& s = app().settings;
    const Names names{"B", "A"};
    struct Case {
        std::uint8_t mode;
        std::uint16_t length, offset;
    };
    // These values point outside the 12-byte name: length 12 from offset 11, for instance, would
    // run on to byte 22. The resulting order is not compared here, since the reads themselves are
    // what is tested.
    for (const Case c : {Case{0, 0xFFFF, 0}, Case{0, 12, 11}, Case{0, 5, 0xFFFF}, Case{7, 8, 0},
                         Case{1, 0xFFFF, 0xFFF0}}) {
        s.setSortMode(c.mode);
        s.setSortKeyLength(c.length);
        s.setSortKeyOffset(c.offset);
        s.setSortMessage(0xFFFF);
        sorted(names, true);  // under the sanitizers: no read outside the 12 bytes
    }
    s.setSortMode(9);
    s.setSortKeyLength(8);
    s.setSortKeyOffset(0);
    EXPECT_EQ(sorted(names, true), (Names{"A", "B"}));  // above 2 counts as alpha
}

TEST_F(ListTest, SubdirectoryListsDotEntriesFirstAndDirectoriesBeforeFiles) {
    t.makeDirectory("SUB");
    t.makeDirectory("SUB/INNER");
    t.makeDirectory("SUB/$FIRST");
    t.writeFile("SUB/B.TXT", "b");
    t.writeFile("SUB/A.TXT", "a");
    ASSERT_TRUE(app().platform.files.changeDirectory("\\SUB"));
    build();
    // Directories are sorted by character code and the dot entries get no special place: '$' (24h)
    // comes before '.' (2Eh). The four directories take indexes 0 to 3, so files start at 4.
    EXPECT_EQ(tableNames(), (Names{"$FIRST", ".", "..", "INNER", "A.TXT", "B.TXT"}));
    EXPECT_EQ(app().fileList.filesStart(), 4u);
}

TEST_F(ListTest, MaskHidesDirectoriesAndFilesAlike) {
    t.makeDirectory("DOCS");
    t.makeDirectory("NOTES.TXT");
    t.writeFile("A.TXT", "a");
    t.writeFile("B.DOC", "b");
    setMask(app().settings, "*.TXT");
    build();
    EXPECT_EQ(tableNames(), (Names{"NOTES.TXT", "A.TXT"}));
}

TEST_F(ListTest, DirectoryWithFurtherAttributeBitsIsLeftOut) {
    t.makeDirectory("OPEN");
    t.makeDirectory(".hidden");  // 12h
    t.makeDirectory("LOCKED");
    // Only files carry the read-only bit: a directory nobody may write is 10h.
    ::chmod(t.hostPath("LOCKED").c_str(), 0555);
    t.writeFile("A.TXT", "a");
    build();
    ::chmod(t.hostPath("LOCKED").c_str(), 0755);
    // The hidden directory has attribute 12h, the directory bit 10h plus the hidden bit 02h, and
    // is left out. LOCKED stays at a plain 10h and is listed.
    EXPECT_EQ(tableNames(), (Names{"LOCKED", "OPEN", "A.TXT"}));
}

TEST_F(ListTest, NamesThatAreNot83ShowAsTheirAliases) {
    t.writeFile("a very long name.text", "1");
    t.writeFile("lower.txt", "22");
    t.writeFile("caf\xe9.txt", "333");  // Latin-1, no UTF-8
    build();
    const Names names = tableNames();
    ASSERT_EQ(names.size(), 3u);
    for (const auto& n : names) {
        // Twelve characters are the longest 8.3 name: 8, the dot and 3.
        EXPECT_LE(n.size(), 12u) << n;
        for (char c : n) {
            EXPECT_TRUE(static_cast<unsigned char>(c) > 32 && static_cast<unsigned char>(c) < 128)
                << n;
        }
    }
    // The info row reaches the right file through the alias: sizes 1, 2 and 3.
    std::vector<std::uint64_t> sizes;
    for (int row = 5; row < 8; ++row) {
        app().listPage.cursor = SlotPos{row, 1};
        ASSERT_EQ(app().fileInfo.showFileInfo(), EntryKind::file);
        sizes.push_back(app().fileInfo.entrySize);
    }
    // The order of the aliases is not assumed, so the sizes are sorted before the comparison. As
    // the three files differ in length, finding 1, 2 and 3 means that each was reached once.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(ListTest, FiveThousandEntriesFillTheTableAndStop) {
    makeFiles(5000);
    build();
    EXPECT_EQ(app().fileList.entryCount(), kFileListCapacity);
    EXPECT_TRUE(app().fileList.truncated());
    EXPECT_EQ(pageNames().size(), 114u);
    // Sorted: the first names of the (truncated) table in order.
    const Names names = tableNames();
    // Which names made it into the table depends on the order the host returned them in, so only
    // their sorting is checked.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(ListTest, FailedReadOnADriveWithNoDiskReturnsToTheStartupDrive) {
    // Drive E: maps nowhere: every call on it fails.
    app().platform.files.selectDrive(4);
    ASSERT_EQ(app().platform.files.currentDrive(), 4);
    t.writeFile("HOME.TXT", "x");
    build();
    EXPECT_EQ(app().platform.files.currentDrive(), 2);
    EXPECT_EQ(tableNames(), (Names{"HOME.TXT"}));
    EXPECT_GE(errorBeeps(), 1u);
}

TEST_F(ListTest, DirectoryRemovedWhileListedFallsBackWithoutLooping) {
    t.makeDirectory("GONE");
    t.writeFile("KEEP.TXT", "k");
    ASSERT_TRUE(app().platform.files.changeDirectory("\\GONE"));
    build();
    // The directory vanishes on the host while the app still has it as current. With the start-up
    // directory gone too, the next build has to fall back twice, and retryRead() being false
    // afterwards shows that no further attempt is pending.
    std::filesystem::remove_all(t.hostPath("GONE"));
    app().startup.startupDirectory = "GONE";  // even the start-up directory is gone
    build();
    EXPECT_EQ(tableNames(), Names{"KEEP.TXT"});  // the root of the start-up drive
    EXPECT_FALSE(app().fileList.retryRead());
}

}  // namespace
}  // namespace qv::test
