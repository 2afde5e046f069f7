/*
 * Runs a simulated application with one file open in its text viewer, then checks screen cells,
 * mouse state, beeps and the virtual clock. Keys and mouse events are queued first; run() then
 * returns true if the viewer is still waiting when they are used up and false if it has left. A
 * page is expected as the index of the file line on row 0. linesOf() gives one entry more than the
 * text has line feeds, so the End view, with the last entry on row 23, starts at line feeds minus
 * 23. The last test turns the wheel over the file list instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "support/sim_app.h"
#include "viewer/viewing.h"

namespace qv::test {
namespace {

using namespace std::string_literals;

// Two viewings are needed: the first is still open when run() returns and shows the viewer's own
// screen, the second is left with Esc and has to give back the cells, cursor, mouse area and
// window stack it found.
TEST(Viewer, StatusRowAndTheWholeScreenRestoredOnLeaving) {
    const std::string text = numberedLines(30);
    Viewing v(text, true);
    EXPECT_TRUE(v.run());
    const SettingsRecord& s = v.app().settings;
    // The legend fills columns 19 to 79: Esc on 19 to 26, PgUp on 29 to 39, the up arrow on 41 to
    // 43, the down arrow on 45 to 47, PgDn on 49 to 59, Home on 64 to 71 and End on 73 to 79. The
    // columns clicked in the later tests depend on this layout, so a change here moves them too.
    EXPECT_EQ(v.row(kStatusRow),
              " F.TXT             [~Esc~~]  [~Page\xF9Up~] [\x18] [\x19] [~Page\xF9"
              "Dn~]    [~Home~] [~End~]");
    EXPECT_EQ(v.t.cell(kStatusRow, 1).attr, s.mark());
    EXPECT_EQ(v.t.cell(kStatusRow, 0).attr, v.app().menuBar.menuColour);
    EXPECT_EQ(v.t.cell(kStatusRow, 19).attr, s.highlite());
    EXPECT_EQ(v.t.cell(kStatusRow, 27).attr, v.app().menuBar.menuColour);  // a blank
    EXPECT_EQ(v.t.cell(kStatusRow, 79).attr, s.highlite());
    EXPECT_EQ(v.t.cell(0, 0).attr, s.normal());
    v.expectPage(linesOf(text), 0, "first page");
    // Mouse positions count 8 to a cell, so equal y limits of 24 * 8 keep the pointer on the row
    // just below text rows 0 to 23.
    const MouseArea& area = v.app().mouse.area;
    EXPECT_EQ((std::vector<int>{area.x1, area.x2, area.y1, area.y2}),
              (std::vector<int>{8, 77 * 8, 24 * 8, 24 * 8}));
    EXPECT_EQ(v.t.sim().mouse.x, 44 * 8);

    Viewing back(text, true);
    // This has to be a copy made before the viewing, because the viewer draws over the same
    // buffer. PgDn before Esc makes the viewer redraw at least once before the screen is put back.
    const CellBuffer before = back.t.sim().video.buffer().cells;
    const int cursorRow = back.app().screen.cursorRow, cursorCol = back.app().screen.cursorCol;
    EXPECT_FALSE(back.run({key::PgDn, key::Esc}));
    EXPECT_TRUE(back.t.sim().video.buffer().cells == before);
    EXPECT_EQ(back.app().screen.cursorRow, cursorRow);
    EXPECT_EQ(back.app().screen.cursorCol, cursorCol);
    EXPECT_EQ(back.app().mouse.area.y1, kListMouseArea.y1);
    EXPECT_EQ(back.app().mouse.area.x2, kListMouseArea.x2);
    EXPECT_EQ(back.t.sim().mouse.x, cursorCol * 8);  // on the cursor cell, in the list area
    // A cursor row above the list's mouse area cannot hold the pointer, so y is then the area's
    // upper limit.
    EXPECT_EQ(back.t.sim().mouse.y, std::max(cursorRow * 8, kListMouseArea.y1));
    EXPECT_TRUE(back.app().screen.windowStack().empty());
}

// The message is gone again when run() returns, so it can only be seen from inside the pause,
// through the clock's sleep callback.
TEST(Viewer, EmptyFileBeepsPausesAndLeaves) {
    Viewing v("");
    std::uint64_t shownFor = 0;  // hundredths of pause with the message on screen
    std::uint64_t last = v.t.sim().clock.elapsed();
    v.t.sim().clock.onSleep = [&] {
        const std::uint64_t now = v.t.sim().clock.elapsed();
        // Time counts only if the text and its colour are both on screen when a sleep is reported.
        // The span since the previous report is added, while last moves on either way, so time
        // before the message appeared is never included.
        if (v.row(12).substr(35, 11) == "EMPTY FILE!" &&
            v.t.cell(12, 35).attr == v.app().settings.normal()) {
            shownFor += now - last;
        }
        last = now;
    };
    EXPECT_FALSE(v.run());
    ASSERT_EQ(v.t.beeps().size(), 1u);
    EXPECT_EQ(v.t.beeps()[0].kind, BeepKind::error);
    EXPECT_GE(shownFor, 200u);                                  // 20 tenths, after the beep's tones
    EXPECT_EQ(v.row(12).substr(35, 11), std::string(11, ' '));  // the list is back
    EXPECT_TRUE(v.app().screen.windowStack().empty());
}

// The file is removed after the Viewing is set up, so the open fails at the moment of viewing.
// That has to end without a beep or a window left on the stack, unlike the empty file, which
// beeps.
TEST(Viewer, MissingFileLeavesAtOnce) {
    Viewing v("x");
    std::filesystem::remove(v.t.hostPath("F.TXT"));
    EXPECT_FALSE(v.run());
    EXPECT_TRUE(v.t.beeps().empty());
    EXPECT_TRUE(v.app().screen.windowStack().empty());
}

// Where the keys leave the page: the index of the file line on row 0.
struct MoveCase {
    // Number of lines in the text; with lastOpen false it is also the number of line feeds, so 40
    // lines put the End view at 40 - 23 = 17, and with lastOpen true at 39 - 23 = 16.
    int lines;
    bool lastOpen;  // the last line has no line feed
    std::vector<KeyCode> keys;
    std::size_t top;
    const char* what;
};

TEST(Viewer, KeysMoveByLinesAndPagesNeverPastTheEnds) {
    using namespace key;
    const MoveCase cases[] = {
        {24, false, {PgDn}, 1, "24 lines: the End view, lines 2 to 24"},
        {24, false, {PgDn, PgDn}, 1, "PgDn on the last page"},
        {30, false, {PgDn}, 7, "a page of 6 line ends gives way to the End view"},
        {40, false, {PgDn}, 24, "16 line ends stay"},
        {40, false, {PgDn, PgDn}, 24, "PgDn once more with the end on screen"},
        {40, false, {PgDn, Down}, 24, "Down while the end is on screen"},
        {40, false, {Up}, 0, "Up on the first line"},
        {40, false, {Down, Down, Up}, 1, "down two, up one"},
        {40, false, {End}, 17, "End, the file ending with a line feed"},
        {40, true, {End}, 16, "End, the file ending without one"},
        {40, false, {End, PgUp}, 0, "PgUp from the End view"},
        {100, false, {End, PgUp}, 53, "PgUp from the End view, far"},
        {100, false, {End, Up}, 76, "Up from the End view"},
        {100, false, {End, Home}, 0, "Home from the End view"},
        {100, false, {End, PgDn}, 77, "PgDn on the End view"},
        {100, true, {End, Down}, 76, "Down on the End view"},
        {100, false, {PgDn, PgDn, PgUp, Down, Home}, 0, "Home"},
        {100, false, {ofChar('x')}, 0, "another key only redraws"},
    };
    for (const MoveCase& c : cases) {
        const std::string text = numberedLines(c.lines, c.lastOpen);
        Viewing v(text);
        for (KeyCode k : c.keys) {
            v.t.key(k);
        }
        EXPECT_TRUE(v.run()) << c.what;
        v.expectPage(linesOf(text), c.top, c.what);
    }
}

// All three lines and the end of the file are on the first page, so nothing may scroll, while keys
// and clicks that do something else must still work.
TEST(Viewer, FileThatFitsIgnoresMovesButNotEscVAndTheRightButton) {
    const std::string text = "one\ntwo\nthree\n";
    Viewing v(text, true);
    using namespace key;
    v.t.keys({PgDn, PgUp, Home, End, Up, Down});
    // One column inside each legend cell that moves the page: PgUp, up, down, PgDn, Home and End.
    for (int col : {30, 42, 46, 50, 65, 75}) {
        v.t.sim().click(kStatusRow, col);
    }
    v.t.sim().mouseWheel(2);
    EXPECT_TRUE(v.run());
    v.expectPage(linesOf(text), 0, "moves");

    Viewing marks(text);
    EXPECT_TRUE(marks.run({ofChar('v')}));  // the page stays where it is
    EXPECT_EQ(marks.row(0).substr(0, 4), "one\x11");
    EXPECT_EQ(marks.row(2).substr(0, 6), "three\x11");

    EXPECT_FALSE(Viewing(text).run({Esc}));
    Viewing right(text, true);
    // The click lies on the down arrow's cell, which shows that the right button leaves wherever
    // it is pressed on the legend and does not act on the cell.
    right.t.sim().click(kStatusRow, 46, SimButton::right);
    EXPECT_FALSE(right.run());
    Viewing escCell(text, true);
    escCell.t.sim().click(kStatusRow, 22);
    EXPECT_FALSE(escCell.run());
}

// Pages through plain text with PgDn until nothing moves, then back from the
// End view with PgUp, and checks every page the viewer waits on.
void pageToTheEndAndBack(const std::string& text) {
    const auto lines = linesOf(text);
    const std::size_t n = lines.size() - 1;  // line feeds
    // Unsigned, so the text needs at least 23 line feeds; with fewer the subtraction would wrap to
    // a huge line number.
    const std::size_t endTop = n - 23;
    Viewing v(text);
    // The expected top line of every page in order, starting with the page shown before any key.
    // step() queues a key and records its page together, so the list keeps one entry per key plus
    // the first.
    std::vector<std::size_t> tops{0};
    const auto step = [&](KeyCode k, std::size_t top) {
        v.t.key(k);
        tops.push_back(top);
    };
    // 24 lines a page until a page reaches the end; one with 12 line ends or
    // fewer gives way to the End view.
    while (tops.back() < endTop) {
        // With n = 40 the first step gives top 24 and leaves 16 line ends, so it stays and the
        // loop ends, as 24 is not below endTop 17. With n = 30 it leaves 6 and becomes endTop 7.
        const std::size_t top = std::min(tops.back() + 24, n);
        step(key::PgDn, n - top <= 12 ? endTop : top);
    }
    step(key::PgDn, tops.back());  // nothing moves
    step(key::End, endTop);
    while (tops.back() != 0) {
        // The comparison comes before the subtraction because the tops are unsigned; from 17 the
        // page goes to 0 and not below it.
        step(key::PgUp, tops.back() > 24 ? tops.back() - 24 : 0);
    }
    std::vector<std::vector<std::string>> pages;
    SimPlatform& sim = v.t.sim();
    sim.wait.onFrame = [&] {
        // Frames are also shown while a key is still being worked on. Only those where the viewer
        // waits, with the script used up or its next key not yet arrived, are kept, which gives
        // one page for each entry in tops.
        if (sim.scriptEmpty() || (sim.script.frontIsKey() && !sim.script.frontArrived)) {
            std::vector<std::string> rows;
            for (int r = 0; r < 24; ++r) {
                rows.push_back(v.row(r));
            }
            pages.push_back(rows);
        }
    };
    ASSERT_TRUE(v.run());
    // Must hold before the loop below, which uses the same index for pages and tops.
    ASSERT_EQ(pages.size(), tops.size());
    for (std::size_t k = 0; k < tops.size(); ++k) {
        for (int r = 0; r < 24; ++r) {
            const std::size_t i = tops[k] + static_cast<std::size_t>(r);
            ASSERT_EQ(pages[k][static_cast<std::size_t>(r)],
                      i < lines.size() ? shown(lines[i]) : kBlankRow)
                << "page " << k << " of " << tops.size() << ", row " << r;
        }
    }
}

TEST(Viewer, HundredThousandBytesPagedToTheEndAndBack) {
    // Lines of 0 to 150 characters: cut ones, empty ones, window slides both ways.
    std::string text;
    for (int i = 0; text.size() < 100000; ++i) {
        std::string line = std::to_string(i) + ":";
        // 37 and 151 have no common factor, so any 151 lines in a row have every length from 0 to
        // 150 once. resize() cuts the number off short lines, down to an empty one at i = 0, and
        // fills long ones with a letter.
        line.resize(static_cast<std::size_t>((i * 37) % 151), static_cast<char>('a' + i % 26));
        text += line + '\n';
    }
    pageToTheEndAndBack(text);
    // Line feeds on both edges of every half of the window.
    std::string edges;
    // Each line is 5 bytes and 5120 is a multiple of 5, so the byte before every multiple of 5120
    // is a line feed and the byte after it begins a line.
    for (int i = 0; i < 5000; ++i) {
        char line[8];
        std::snprintf(line, sizeof line, "%04d\n", i);
        edges += line;
    }
    pageToTheEndAndBack(edges);
}

TEST(Viewer, HowBytesShow) {
    struct Case {
        std::string text;
        bool filter;
        std::string row0;
        const char* what;
    };
    // The literals are split after hex escapes because a following letter such as c or d would be
    // read as another hex digit. The s suffix on the filtered case keeps its zero byte, where a
    // plain literal would end the string. In the tab case with two backspaces the column goes from
    // 3 back to 1, and the tab then blanks columns 1 to 7, which wipes out b and c.
    const Case cases[] = {
        {"one\rtwo\rthree\n", false, "onetwothree", "CR alone ends no line"},
        {"ab\x1a"
         "cd\nx",
         false, "abcd", "Ctrl-Z ends nothing"},
        {"1234\tX", false, "1234    X", "a tab at column 5 goes to 8"},
        {"12345678\tY", false, "12345678        Y", "a tab at 8 goes to 16"},
        {"abc\b\b\tZ", false, "a       Z", "a tab writes its blanks"},
        {"ab\bc\n", false, "ac", "backspace: the next character overwrites"},
        {"\b\bx", false, "x", "never before column 0"},
        {"a\x0c"
         "b\x1b"
         "c\x07"
         "d\x00"
         "e"s,
         true, "abcde", "filtered controls take no cell"},
        {"a\x0c"
         "b\x1b"
         "c\x07"
         "d",
         false,
         "a\x0c"
         "b\x1b"
         "c\x07"
         "d",
         "unfiltered, their glyphs"},
        {"\x7f\xb0\xff\xc9", true, "\x7f\xb0\xff\xc9", "127 to 255 always show"},
        {std::string(100, 'q') + "\nnext", false, std::string(80, 'q'), "cut at the edge"},
    };
    for (const Case& c : cases) {
        Viewing v(c.text);
        // Has to be set before run(), as the page is drawn there.
        v.app().settings.setFilterControlChars(c.filter ? 1 : 0);
        EXPECT_TRUE(v.run()) << c.what;
        EXPECT_EQ(v.row(0), shown(c.row0)) << c.what;
    }
    // A run of lines ended by CR alone is one line cut at column 79.
    std::string crOnly, joined;
    for (int i = 0; i < 50; ++i) {
        crOnly += "abcdefghi\r";
        joined += "abcdefghi";
    }
    // The carriage returns take no cells, so 450 letters are left in the first line, and the one
    // line feed after them puts "next" on row 1.
    Viewing v(crOnly + "\nnext\n");
    EXPECT_TRUE(v.run());
    EXPECT_EQ(v.row(0), shown(joined));
    EXPECT_EQ(v.row(1), shown("next"));
}

// The mark takes the cell after the line's last character, so it needs a free column. 79
// characters leave column 79 for it and 80 leave none; the carriage return before the line feed
// takes no cell and does not push it on.
TEST(Viewer, LineEndMarksFollowTheLastCharacter) {
    const std::string text =
        "x\n" + std::string(80, 'y') + "\n" + std::string(79, 'z') + "\r\n\nlast";
    Viewing v(text);
    EXPECT_TRUE(v.run({key::ofChar('V')}));
    EXPECT_EQ(v.row(0), shown("x\x11"));
    EXPECT_EQ(v.row(1), std::string(80, 'y'));  // exactly 80 characters: no mark
    EXPECT_EQ(v.row(2), std::string(79, 'z') + "\x11");
    EXPECT_EQ(v.row(3), shown("\x11"));
    EXPECT_EQ(v.row(4), shown("last"));  // no line feed, no mark
    EXPECT_TRUE(v.app().viewer.lineEndMarks);

    // Ctrl-V and Alt-V are the same key; off again, the marks leave the screen.
    Viewing twice(text);
    EXPECT_TRUE(twice.run({key::ctrl('v'), key::alt('v')}));
    EXPECT_EQ(twice.row(0), shown("x"));
    EXPECT_FALSE(twice.app().viewer.lineEndMarks);

    // The marks stay on from one viewing to the next.
    Viewing again(text);
    again.t.keys({key::ofChar('v'), key::Esc});
    // The first viewing goes through the simulator directly, so that the run() below is a second
    // viewing in the same application and can show that the setting has outlived the first.
    EXPECT_FALSE(again.t.run([&] { again.app().viewer.runViewer(); }));
    EXPECT_TRUE(again.run());
    EXPECT_EQ(again.row(0), shown("x\x11"));
}

TEST(Viewer, LongLinesKeepThePageWhereOrdinaryTextWouldBe) {
    // Lines far wider than the window: each still one row, cut at the edge.
    std::string text;
    for (int i = 0; i < 30; ++i) {
        char head[16];
        std::snprintf(head, sizeof head, "L%02d ", i);
        text += head + std::string(20000, static_cast<char>('a' + i % 26)) + "\n";
    }
    const auto lines = linesOf(text);
    using namespace key;
    // The 30 line feeds put the End view at 30 - 23 = 7, the same as for short lines, though
    // stepping back over one line here means reading about 20000 bytes. Switching the marks on and
    // off redraws the page twice and must not move its top.
    const std::pair<std::vector<KeyCode>, std::size_t> cases[] = {
        {{}, 0},
        {{Down, Down, Down}, 3},
        {{Down, Down, Down, Up}, 2},
        {{End}, 7},
        {{End, Up, Up}, 5},
        {{End, PgUp}, 0},
        {{PgDn}, 7},  // 6 line ends: the End view
        {{End, Home}, 0},
        {{End, ofChar('v'), ofChar('v')}, 7},
    };
    for (const auto& [keys, top] : cases) {
        Viewing v(text);
        for (KeyCode k : keys) {
            v.t.key(k);
        }
        ASSERT_TRUE(v.run());
        v.expectPage(lines, top, "long lines, top " + std::to_string(top));
    }
}

// With no line feed there is one line and no other place to go, so PgDn, End and Down all leave
// row 0 as it was.
TEST(Viewer, MegabyteWithoutLineFeedsFitsOnOneRow) {
    std::string text;
    for (int i = 0; text.size() < 1000000; ++i) {
        text += std::to_string(i) + ' ';
    }
    Viewing v(text);
    EXPECT_TRUE(v.run({key::PgDn, key::End, key::Down}));
    v.expectPage(linesOf(text), 0, "no line feed");
}

TEST(Viewer, LegendCellsActOncePerClick) {
    const std::string text = numberedLines(100);
    struct Click {
        std::vector<KeyCode> before;
        int col;
        std::size_t top;
    };
    const Click clicks[] = {
        {{}, 50, 24},         {{}, 59, 24},          {{key::PgDn}, 29, 0},  {{key::PgDn}, 39, 0},
        {{}, 45, 1},          {{}, 47, 1},           {{key::PgDn}, 41, 23}, {{}, 43, 0},
        {{key::PgDn}, 64, 0}, {{}, 73, 77},          {{}, 79, 77},          {{key::End}, 47, 77},
        {{key::End}, 55, 77}, {{key::PgDn}, 28, 24}, {{key::PgDn}, 62, 24},
    };
    for (const Click& c : clicks) {
        Viewing v(text, true);
        for (KeyCode k : c.before) {
            v.t.key(k);
        }
        v.t.sim().click(kStatusRow, c.col);
        ASSERT_TRUE(v.run()) << "column " << c.col;
        v.expectPage(linesOf(text), c.top, "click at column " + std::to_string(c.col));
    }
    // The Esc cell waits for the release, then leaves.
    Viewing v(text, true);
    // Column 26 is the last one of the Esc cell. The move queued after the release is there only
    // to remain unread: if the viewer left at the release, the script still holds it.
    v.press(26);
    v.t.sim().mouseMove(kStatusRow, 26);
    v.t.sim().mouseRelease();
    v.t.sim().mouseMove(kStatusRow, 26);
    EXPECT_FALSE(v.run());
    EXPECT_FALSE(v.t.sim().scriptEmpty());  // left once the button was up, not before
}

TEST(Viewer, HeldButtonRepeatsPacedByTheScrollSpeed) {
    const std::string text = numberedLines(100);
    struct Hold {
        int col;
        std::uint8_t speed;
        std::size_t top;
        std::uint64_t hundredths;
    };
    const Hold holds[] = {
        {46, 80, 77, 77 * 4},  // 77 lines down at 4 hundredths, then the end holds it
        {46, 0, 77, 77 * 20},    {46, 100, 77, 0},
        {52, 80, 77, 4 * 2 * 4},  // four pages, two pauses before each
        {42, 80, 0, 2 * 4},       // up at the first line: two tries, then it waits
    };
    for (const Hold& h : holds) {
        Viewing v(text, true);
        v.app().settings.setMouseScrollSpeed(h.speed);
        v.press(h.col);
        v.t.sim().mouseMove(kStatusRow, h.col);  // still held after the first move
        v.t.sim().mouseRelease();
        // Read after the setup, so that only the time spent in the viewing is compared.
        const std::uint64_t start = v.t.sim().clock.elapsed();
        ASSERT_TRUE(v.run());
        EXPECT_EQ(v.t.sim().clock.elapsed() - start, h.hundredths) << "speed " << int{h.speed};
        v.expectPage(linesOf(text), h.top, "held at column " + std::to_string(h.col));
    }
}

TEST(Viewer, WheelMovesThreeLinesANotchWithinTheFile) {
    const std::string text = numberedLines(100);
    // Positions are held within 0 and the End view's 77 after each event, not only at the end: 40
    // notches stop at 77 and not at 120, so one notch back gives 74.
    const std::pair<std::vector<int>, std::size_t> cases[] = {
        {{1}, 3}, {{2}, 6}, {{1, -1}, 0}, {{3, -5}, 0}, {{40}, 77}, {{20, 8}, 77}, {{40, -1}, 74},
    };
    for (const auto& [notches, top] : cases) {
        Viewing v(text, true);
        for (int n : notches) {
            v.t.sim().mouseWheel(n);
        }
        ASSERT_TRUE(v.run());
        v.expectPage(linesOf(text), top, "wheel to " + std::to_string(top));
    }
}

TEST(Viewer, LongEndShowsTheBusyBox) {
    // The last line is megabytes long: End reads back across all of it, and
    // the frames shown meanwhile hold the box.
    const std::string text = numberedLines(30) + std::string(6000000, 'z');
    Viewing v(text);
    v.readsTake(10000);  // 1 MB a second: the box is due after 0.3 s
    const std::uint8_t normal = v.app().settings.normal(), hl = v.app().settings.highlite();
    int boxes = 0;
    v.t.sim().wait.onFrame = [&] {
        // The box has its corners at row 7, column 30 and row 9, column 50. Columns 32 and 40 are
        // the first letters of "Reading" and "file", which stand out from the normal colour around
        // them.
        const bool box = v.t.cell(7, 30).ch == 201 && v.t.cell(9, 50).ch == 188 &&
                         v.t.cell(8, 31).ch == ' ' && v.t.cell(7, 30).attr == normal &&
                         v.row(8).substr(32, 17) == "Reading file ... " &&
                         v.t.cell(8, 32).attr == hl && v.t.cell(8, 33).attr == normal &&
                         v.t.cell(8, 40).attr == hl;
        boxes += box ? 1 : 0;
    };
    EXPECT_TRUE(v.run({key::End}));
    EXPECT_GE(boxes, 1);
    auto lines = linesOf(text);
    v.expectPage(lines, 30 - 23, "the End view");
}

TEST(Viewer, FiveGigabyteSparseFilePagesToItsEndAndBack) {
    // Text, then a hole far past 4 GB, then text: End and Home cross it
    // without reading it.
    const std::string head = numberedLines(30);
    std::string tail;
    for (int i = 1; i <= 60; ++i) {
        tail += "tail " + std::to_string(i) + "\n";
    }
    const auto tailLines = linesOf(tail);
    // The tail has 60 line feeds, so its End view starts at 60 - 23 = 37 and a page up at 13. Both
    // pages lie wholly inside the tail, which is why they can be compared with its lines alone.
    const std::pair<std::vector<KeyCode>, std::size_t> cases[] = {
        {{key::End}, 60 - 23},
        {{key::End, key::PgUp}, 60 - 23 - 24},
        {{key::End, key::Up, key::Home}, 0},
    };
    for (const auto& [keys, top] : cases) {
        Viewing v(head);
        const auto path = v.t.hostPath("F.TXT");
        constexpr std::uint64_t kHole = 5ull << 30;
        // Growing the file this way fills the gap with zero bytes without writing them; the line
        // feed written next ends that huge line, so the tail starts on a line of its own.
        std::filesystem::resize_file(path, kHole);
        {
            std::ofstream out(path, std::ios::binary | std::ios::app);
            out << "\n" << tail;
        }
        ASSERT_GT(std::filesystem::file_size(path), kHole);
        for (KeyCode k : keys) {
            v.t.key(k);
        }
        ASSERT_TRUE(v.run());
        v.expectPage(keys.back() == key::Home ? linesOf(head) : tailLines, top,
                     "5 GB, top " + std::to_string(top));
    }
}

// The notches add up to 3 + 1 - 2 + 19 - 1 = 20 slots down. 30 files are enough to run over into
// the second column, where the cursor ends one row below row 5.
TEST(ListWheel, OneRowOfSlotsANotch) {
    SimApp t;
    for (int i = 0; i < 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%02d.TXT", i);
        t.writeFile(name, "x");
    }
    t.app().mouse.resetMouse();
    for (int n : {3, 1, -2, 19, -1}) {
        t.sim().mouseWheel(n);
    }
    t.run([&] { t.app().mainLoop.run(); });
    // Down 4, up 2, down 19 (into the next column), up 1.
    EXPECT_EQ(t.app().listPage.cursor, (SlotPos{5 + 1, 1 + 13}));
}

}  // namespace
}  // namespace qv::test
