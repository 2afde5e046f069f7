/*
 * Scripts keys and mouse clicks against the list page and its key handler in a simulated machine,
 * then checks the cursor, the marks and the drawn cells. The page is a grid of rows 5 to 23 in six
 * columns 13 apart, filled downwards, so 114 entries fit. Files and settings are prepared first,
 * the screen is built next, and input is queued before the handler runs. Tests that compare
 * several list lengths make a new SimApp for each case and leave the fixture's own untouched.
 */
#include "filelist/list_fixture.h"

namespace qv::test {
namespace {

// Runs keys through the list handler until the script ends.
class PageTest : public ListTest {
protected:
    void keys(std::initializer_list<KeyCode> ks) {
        t.keys(ks);
        // The loop has no exit of its own: t.run ends it when the scripted keys run out. The
        // handler is entered again because some keys, Tab among them, make it return to its
        // caller.
        t.run([&] {
            while (true) {
                app().listKeys.run();
            }
        });
    }
    SlotMark mark(int row, int col) { return app().listPage.markAt(SlotPos{row, col}); }
};

struct CursorCase {
    int entries;
    SlotPos start;
    KeyCode key;
    SlotPos expected;
    const char* what;
};

// With 25 entries the first column is full and the second holds the other six, rows 5 to 10. So
// Right from (11,1) finds (11,14) empty and goes on to (12,1), and End lands on (10,14).
TEST_F(PageTest, CursorRules) {
    const CursorCase cases[] = {
        {19, {23, 1}, key::Down, {6, 1}, "one column: past the bottom to row 6"},
        {25, {11, 1}, key::Right, {12, 1}, "short row: Right to column 1 of the next row"},
        {25, {10, 14}, key::Down, {10, 14}, "Down into an empty slot stays"},
        {25, {5, 14}, key::Up, {23, 1}, "Up from row 5 to the bottom of the previous column"},
        {25, {5, 1}, key::Up, {5, 1}, "Up at the first slot stays"},
        {25, {6, 1}, key::Left, {5, 14}, "Left from column 1 skips empty slots"},
        {25, {5, 1}, key::Left, {5, 1}, "Left at the first slot stays"},
        {25, {23, 1}, key::Down, {5, 14}, "Down at the bottom to the next column"},
        {114, {23, 66}, key::Right, {23, 66}, "Right on the last slot stays"},
        {114, {23, 66}, key::Down, {23, 66}, "Down on the last slot stays"},
        {25, {12, 1}, key::End, {10, 14}, "End on the last slot drawn"},
        {25, {10, 14}, key::Home, {5, 1}, "Home"},
    };
    for (const auto& c : cases) {
        SimApp fresh;
        makeFiles(fresh, c.entries);
        App& a = fresh.app();
        fresh.run([&] { a.mainLoop.rebuild(); });
        a.listPage.cursor = c.start;
        fresh.key(c.key);
        fresh.run([&] { a.listKeys.run(); });
        EXPECT_EQ(a.listPage.cursor, c.expected) << c.what;
    }
}

TEST_F(PageTest, EmptyDirectoryIgnoresTheTagKey) {
    build();
    EXPECT_EQ(app().fileList.entryCount(), 0u);
    // In a list with files Space stays in the handler, and the run ends with the script. False
    // from t.run means that the handler returned by itself.
    t.key(key::Space);
    // Handed back to the main loop, which ignores it.
    EXPECT_FALSE(t.run([&] { app().listKeys.run(); }));
    EXPECT_TRUE(slot(5, 1).empty());
}

TEST_F(PageTest, TagsAndTabTwice) {
    t.makeDirectory("DIR");
    makeFiles(3);
    build();
    keys({key::Down, key::Space});  // F0000.TXT at (6,1)
    EXPECT_EQ(mark(6, 1), SlotMark::tagged);
    // The cursor's colour covers that of the mark, so the tag shows in the colours only after the
    // cursor has moved on.
    EXPECT_EQ(t.cell(6, 1).attr, app().settings.cursor());
    keys({key::Down});
    EXPECT_EQ(t.cell(6, 1).attr, app().settings.mark());
    // Tab inverts the tags of files and passes over the directory: F0000.TXT loses its tag, the
    // other two gain one, and the second Tab turns all three back.
    keys({key::Tab});
    EXPECT_EQ(mark(5, 1), SlotMark::directory);
    EXPECT_EQ(mark(6, 1), SlotMark::plain);
    EXPECT_EQ(mark(7, 1), SlotMark::tagged);
    EXPECT_EQ(mark(8, 1), SlotMark::tagged);
    keys({key::Tab});
    EXPECT_EQ(mark(5, 1), SlotMark::directory);
    EXPECT_EQ(mark(6, 1), SlotMark::tagged);
    EXPECT_EQ(mark(7, 1), SlotMark::plain);
    EXPECT_EQ(cursor(), (SlotPos{7, 1}));
}

TEST_F(PageTest, AutoTagAdvanceMovesDown) {
    makeFiles(3);
    app().settings.setAutoTagAdvance(1);
    build();
    keys({key::Space, key::Space});
    EXPECT_EQ(mark(5, 1), SlotMark::tagged);
    EXPECT_EQ(mark(6, 1), SlotMark::tagged);
    EXPECT_EQ(cursor(), (SlotPos{7, 1}));
}

TEST_F(PageTest, FindNextTaggedWalksPageOrder) {
    makeFiles(30);
    build();
    auto& page = app().listPage;
    // A column has 19 rows, so (20,1) is file 15 and (6,14) is file 19 + 1 = 20.
    for (const SlotPos p : {SlotPos{20, 1}, SlotPos{6, 14}}) {
        page.cursor = p;
        page.toggleTag();
    }
    std::string name;
    std::string a, b;
    page.cursor = SlotPos{};
    ASSERT_TRUE(page.findNextTagged(a));
    // The search leaves the cursor on the slot it found, so this drops that tag. After the second
    // one no tag is left to find.
    page.toggleTag();
    ASSERT_TRUE(page.findNextTagged(b));
    page.toggleTag();
    EXPECT_EQ(a, "F0015.TXT");
    EXPECT_EQ(b, "F0020.TXT");
    EXPECT_FALSE(page.findNextTagged(name));
}

TEST_F(PageTest, PageDownByListLength) {
    struct Case {
        int entries;
        bool label;
        bool redraws;  // PgDn redraws the page (dropping a tag)
        const char* firstAfter;
    };
    // At 111 entries PgDn leaves the page and its tag alone. At 112 it redraws the same page,
    // although the label first shows at 113. With 115 there is one entry more than slots, so the
    // second page starts with file 114.
    for (const Case c : {Case{111, false, false, "F0000.TXT"}, Case{112, false, true, "F0000.TXT"},
                         Case{113, true, true, "F0000.TXT"}, Case{114, true, true, "F0000.TXT"},
                         Case{115, true, true, "F0114.TXT"}}) {
        SimApp fresh;
        makeFiles(fresh, c.entries);
        App& a = fresh.app();
        fresh.run([&] { a.mainLoop.rebuild(); });
        EXPECT_EQ(fresh.row(4).substr(1, 11) == "[~Page Dn~]", c.label) << c.entries;
        a.listPage.cursor = SlotPos{6, 1};
        a.listPage.toggleTag();
        fresh.key(key::PgDn);
        fresh.run([&] { a.listKeys.run(); });
        EXPECT_EQ(a.listPage.markAt(SlotPos{6, 1}) == SlotMark::tagged, !c.redraws) << c.entries;
        EXPECT_EQ(a.listPage.slotNameAt(SlotPos{5, 1}), c.firstAfter) << c.entries;
    }
}

// The command line's FILE: the cursor goes to it by its host name, on
// whichever page it is; a name no page lists leaves the first page.
TEST_F(PageTest, CursorToEntryTurnsPagesToTheHostName) {
    struct Case {
        int files;
        const char* hostName;
        bool found;
        const char* underCursor;
        const char* firstOfPage;
    };
    // Pages start at files 0, 114 and 228, so F0250.TXT is on the third. The long name sorts
    // behind the F files; it is looked up by its host name but read back as its alias.
    const Case cases[] = {
        {300, "F0250.TXT", true, "F0250.TXT", "F0228.TXT"},
        {300, "long name.txt", true, "LONG_N~1.TXT", "F0228.TXT"},
        {300, "F0003.TXT", true, "F0003.TXT", "F0000.TXT"},
        {300, ".hidden", false, "F0000.TXT", "F0000.TXT"},
        {10, "gone.txt", false, "F0000.TXT", "F0000.TXT"},
    };
    for (const Case& c : cases) {
        SimApp fresh;
        makeFiles(fresh, c.files);
        fresh.writeFile("long name.txt", "x");
        fresh.writeFile(".hidden", "x");
        App& a = fresh.app();
        bool found = false;
        fresh.run([&] {
            a.mainLoop.rebuild();
            found = a.listPage.cursorToEntry(c.hostName);
        });
        EXPECT_EQ(found, c.found) << c.hostName;
        EXPECT_EQ(a.listPage.slotName(), c.underCursor) << c.hostName;
        EXPECT_EQ(a.listPage.slotNameAt(SlotPos{5, 1}), c.firstOfPage) << c.hostName;
        EXPECT_EQ(fresh.cell(a.listPage.cursor.row, a.listPage.cursor.col).attr,
                  a.settings.cursor())
            << c.hostName;
    }
}

TEST_F(PageTest, CopiesKeyOnTaggedAndUntaggedSlots) {
    makeFiles(2);
    build();
    auto& page = app().listPage;
    page.cursor = SlotPos{5, 1};
    page.toggleTag();
    // A count other than the one typed below, so that the 2 can only come from the # key.
    page.setCopiesAt(page.cursor, 7);
    t.type("#2");
    t.key(key::Enter);
    t.run([&] { app().listKeys.run(); });
    EXPECT_EQ(page.markAt(SlotPos{5, 1}), SlotMark::tagged);
    EXPECT_EQ(page.copiesAt(SlotPos{5, 1}), 2);
    page.cursor = SlotPos{6, 1};
    t.type("#");
    t.run([&] { app().listKeys.run(); });
    EXPECT_EQ(page.markAt(SlotPos{6, 1}), SlotMark::plain);
}

TEST_F(PageTest, RootLabelReadsAsDotAndTheTitleShowsThePath) {
    t.makeDirectory("SUB");
    t.makeDirectory("SUB/DEEP");
    ASSERT_TRUE(app().platform.files.changeDirectory("\\SUB\\DEEP"));
    build();
    EXPECT_EQ(t.row(5).substr(1, 11), ".  ROOT    ");
    EXPECT_EQ(slot(5, 1), ".");
    EXPECT_EQ(t.row(0).substr(22, 12), "C:\\SUB\\DEEP\xCD");
    EXPECT_EQ(t.row(0).substr(1, 16), " QUENVARIL V6.3 ");
}

// The path has 65 characters, 3 for the drive and root and 62 for the nine levels. Written in full
// from column 22 it would reach column 86 of an 80-column row.
TEST_F(PageTest, DeepPathStaysInsideTheTopRow) {
    std::string rel;
    for (int i = 0; i < 9; ++i) {
        rel += (i ? "/" : "") + std::string("LEVEL") + std::to_string(i);
        t.makeDirectory(rel);
    }
    std::string dos = rel;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    ASSERT_TRUE(app().platform.files.changeDirectory("\\" + dos));
    build();
    EXPECT_EQ(t.cell(0, 79).ch, 187);  // the frame's corner is intact
    EXPECT_NE(t.row(0).find("LEVEL8"), std::string::npos);
    // LEVEL8 begins at offset 59 of the path, so text running on from column 22 would put it at
    // cell 81, which is row 1, column 1.
    EXPECT_EQ(t.row(1).substr(1, 5) == "LEVEL", false);
}

TEST_F(PageTest, StatusLineAndIndicators) {
    build();
    const std::string status = t.row(24);
    EXPECT_EQ(status.substr(0, 42), "INS\xBA Pmode: 0\xBA Header: OFF \xBA All Tag Tog \xBA");
    EXPECT_EQ(status.substr(43, 26), "IBM Box Graphics         \xBA");
    EXPECT_EQ(t.cell(24, 72).ch, 0x0E);
    EXPECT_EQ(t.cell(24, 72).attr, app().settings.cursor());  // sound on
    t.key(key::alt('s'));
    t.key(key::ctrl('f'));
    t.type("2");
    t.run([&] {
        while (true) {
            app().listKeys.run();
        }
    });
    EXPECT_EQ(t.cell(24, 72).attr, app().settings.highlite());
    EXPECT_EQ(t.cell(24, 78).attr, app().settings.cursor());
    EXPECT_EQ(t.row(24)[12], '2');
}

TEST_F(PageTest, InfoRowForFilesAndDirectories) {
    t.makeDirectory("DIR");
    t.writeFile("EMPTY.TXT", "", FileStamp{});
    t.writeFile("TENK.TXT", std::string(10000, 'x'));
    t.writeFile("BIG.BIN", "");
    // Sets the length without writing the bytes. The number has ten digits, too many for the
    // eight-character size field, so it is shown in MB.
    std::filesystem::resize_file(t.hostPath("BIG.BIN"), 5'000'000'000ULL);
    build();
    auto& info = app().fileInfo;
    // The slots are DIR, BIG.BIN, EMPTY.TXT and TENK.TXT in rows 5 to 8. Row 9 is the first empty
    // one, and asking there gives none.
    auto showAt = [&](int row) {
        app().listPage.cursor = SlotPos{row, 1};
        return info.showFileInfo();
    };
    EXPECT_EQ(showAt(5), EntryKind::directory);
    EXPECT_EQ(t.row(1).substr(2, 11), "DIRECTORY \xBA");
    EXPECT_EQ(t.cell(1, 30).attr, 0x70);
    EXPECT_EQ(slot(6, 1), "BIG.BIN");
    EXPECT_EQ(showAt(6), EntryKind::file);
    EXPECT_EQ(t.row(1).substr(19, 18), "FILE SIZE: 5000 MB");
    EXPECT_EQ(showAt(7), EntryKind::file);
    EXPECT_EQ(t.row(1).substr(1, 36), "EMPTY.TXT         FILE SIZE:    0000");
    EXPECT_EQ(t.row(1).substr(41, 21), "Jan.  5 1991  9:05 AM");
    EXPECT_EQ(showAt(8), EntryKind::file);
    EXPECT_EQ(t.row(1).substr(29, 8), "   10000");
    EXPECT_EQ(showAt(9), EntryKind::none);
    EXPECT_EQ(t.row(1).substr(2, 22), "Not a Valid Text File!");
    EXPECT_EQ(t.cell(1, 2).attr, app().settings.cursor());
}

TEST_F(PageTest, InfoDisplayOffClearsRowOne) {
    makeFiles(1);
    build();
    keys({key::alt('i')});
    for (int col = 1; col <= 78; ++col) {
        const Cell c = t.cell(1, col);
        if (col == 38) {
            EXPECT_EQ(c.ch, 0xBA);
        } else {
            EXPECT_EQ(c.ch, ' ') << col;
        }
    }
    EXPECT_EQ(t.cell(1, 0).ch, 186);
    EXPECT_EQ(t.cell(1, 79).ch, 186);
}

// Eight digits are the most that fit, so 100,000,000 changes to MB, counted in thousands.
// 123,456,789,012 as 123456 MB would take nine characters, so it goes on to GB.
TEST_F(PageTest, SizeTexts) {
    EXPECT_EQ(sizeText8(0), "    0000");
    EXPECT_EQ(sizeText8(99'999'999), "99999999");
    EXPECT_EQ(sizeText8(100'000'000), "  100 MB");
    EXPECT_EQ(sizeText8(123'456'789'012ULL), "  123 GB");
    EXPECT_EQ(sizeText8(~0ULL).size(), 8u);
}

TEST_F(PageTest, MouseClicksOnTheList) {
    makeFiles(30);
    app().mouse.resetMouse();
    ASSERT_TRUE(app().mouse.present);
    build();
    CommandRecorder commands(app(), {Command::enterEntry});
    // The slot at column 14 covers columns 14 to 26, so this click and the next hit the same one.
    // The first moves the cursor there; the second finds it there already and acts as Enter.
    t.click(7, 20);  // slot (7,14)
    t.run([&] { app().listKeys.run(); });
    EXPECT_EQ(cursor(), (SlotPos{7, 14}));
    EXPECT_TRUE(commands.seen.empty());
    t.click(7, 26);  // the same slot again: Enter
    t.run([&] { app().listKeys.run(); });
    EXPECT_EQ(commands.seen, std::vector<Command>{Command::enterEntry});
    t.click(8, 3, SimButton::right);  // tag click
    t.run([&] { app().listKeys.run(); });
    EXPECT_EQ(app().listPage.markAt(SlotPos{8, 1}), SlotMark::tagged);
    // Column 30 lies in the status line's tag field, columns 28 to 40, which inverts tags: row 8
    // loses the one just set and row 9 gains one.
    t.click(24, 30);  // All Tag Tog
    t.run([&] { app().listKeys.run(); });
    EXPECT_EQ(app().listPage.markAt(SlotPos{8, 1}), SlotMark::plain);
    EXPECT_EQ(app().listPage.markAt(SlotPos{9, 1}), SlotMark::tagged);
}

}  // namespace
}  // namespace qv::test
