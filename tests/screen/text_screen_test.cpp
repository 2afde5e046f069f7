/*
 * Draws through TextScreen onto simulated video and compares the resulting cells, attributes and
 * cursor. The drawing calls work from state set beforehand: moveTo gives the position, currentAttr
 * the colour and windowBox the area. openWindow saves the cells under the box on a stack and
 * closeWindow puts them back, so window tests take a snapshot before opening and expect the same
 * cells after closing.
 */
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/sim_app.h"

namespace qv {
namespace {

using test::SimApp;

class TextScreenTest : public ::testing::Test {
protected:
    TextScreen& screen() { return t.app().screen; }
    // A recognisable screen: every cell its own character and attribute.
    void fillPattern() {
        // Neighbours differ, so a cell put back in the wrong place shows: row 1, column 0 holds B
        // with attribute 3; row 0, column 3 has the same attribute but D. The largest attribute,
        // 24 * 3 + 79 = 151, fits a byte.
        for (int r = 0; r < kScreenRows; ++r) {
            for (int c = 0; c < kScreenCols; ++c) {
                screen().video().at(r, c) = Cell{static_cast<std::uint8_t>('A' + (r + c) % 26),
                                                 static_cast<std::uint8_t>(r * 3 + c)};
            }
        }
    }
    // Returns a copy, which later drawing leaves alone.
    CellBuffer cells() const { return t.sim().video.buffer().cells; }
    SimApp t;
};

// 01h takes no cell; it gives the next character the highlite attribute, after which currentAttr
// applies again. Five bytes thus fill four cells, columns 10 to 13, and the cursor ends on 14.
TEST_F(TextScreenTest, HotLetterTakesHighliteAndOneCellPerCharacter) {
    screen().currentAttr = 0x07;
    screen().moveTo(5, 10);
    screen().putString("\x01View");
    EXPECT_EQ(t.row(5).substr(10, 5), "View ");
    EXPECT_EQ(t.cell(5, 10).attr, t.app().settings.highlite());
    for (int c = 11; c <= 13; ++c) {
        EXPECT_EQ(t.cell(5, c).attr, 0x07) << c;
    }
    EXPECT_EQ(screen().currentAttr, 0x07);
    EXPECT_EQ(screen().cursorCol, 14);
    EXPECT_EQ(t.sim().video.buffer().cursorCol, 14);
}

// A CR alone also moves down a row: from row 8 it goes to column 57 of row 9, and the text written
// there ends before column 60.
TEST_F(TextScreenTest, CarriageReturnGoesToWindowBoxLeft) {
    screen().windowBox.left = 57;
    screen().moveTo(8, 57);
    screen().putString("one\rtwo");
    EXPECT_EQ(t.row(8).substr(56, 5), " one ");
    EXPECT_EQ(t.row(9).substr(56, 5), " two ");
    EXPECT_EQ(screen().cursorRow, 9);
    EXPECT_EQ(screen().cursorCol, 60);
}

// The space in column 1 leaves the star and its 4Fh attribute standing; the one after 01h, in
// column 3, is drawn as a highlighted blank.
TEST_F(TextScreenTest, TransparentSpacesKeepTheCellButNotForHotLetters) {
    screen().moveTo(3, 0);
    screen().currentAttr = 0x4F;
    screen().putString("******");
    screen().transparentSpaces = true;
    screen().currentAttr = 0x1E;
    screen().moveTo(3, 0);
    screen().putString("a b\x01 ~");
    EXPECT_EQ(t.row(3).substr(0, 6), "a*b ~*");
    EXPECT_EQ(t.cell(3, 1), (Cell{'*', 0x4F}));
    EXPECT_EQ(t.cell(3, 3).attr, t.app().settings.highlite());
    EXPECT_EQ(t.cell(3, 4), (Cell{'~', 0x1E}));
}

TEST_F(TextScreenTest, StringStopsAtNulAndRunsOnIntoTheNextRow) {
    screen().moveTo(0, 78);
    // The explicit length of 7 carries the NUL into putString; a view made from the bare literal
    // would end before it.
    screen().putString(std::string_view("abc\0def", 7));
    EXPECT_EQ(t.row(0).substr(78), "ab");
    EXPECT_EQ(t.row(1).substr(0, 2), "c ");
    EXPECT_EQ(screen().cursorRow, 1);
    EXPECT_EQ(screen().cursorCol, 1);
}

TEST_F(TextScreenTest, BannerReplacesFullBlocksWithBannerFill) {
    screen().moveTo(2, 0);
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // escape.
    screen().putBanner(
        "\xDB"
        "A\xDB");
    EXPECT_EQ(t.row(2).substr(0, 3),
              "\xDE"
              "A\xDE");
    screen().bannerFill = 219;
    screen().moveTo(2, 0);
    screen().putBanner("\xDB");
    EXPECT_EQ(t.cell(2, 0).ch, 219);
}

// moveTo sets both the cursor and the output position; putChar advances only the latter, so y
// lands in column 5 while the cursor stays on 4.
TEST_F(TextScreenTest, PutCharMovesOnlyTheOutputPosition) {
    screen().moveTo(4, 4);
    screen().putChar('x');
    screen().putChar('y');
    EXPECT_EQ(t.row(4).substr(4, 2), "xy");
    EXPECT_EQ(screen().cursorCol, 4);
    EXPECT_EQ(t.sim().video.buffer().cursorCol, 4);
}

TEST_F(TextScreenTest, ThirdFullScreenWindowIsRefusedWithoutTouchingTheScreen) {
    t.app().mouse.resetMouse();
    t.sim().mouse.pointerCounter = 0;  // visible
    fillPattern();
    const CellBuffer original = cells();
    screen().windowBox = WindowBox{0, 0, 79, 24};
    screen().currentAttr = 0x17;
    ASSERT_TRUE(screen().openWindow());
    EXPECT_EQ(t.cell(12, 40), (Cell{' ', 0x17}));
    screen().putStringAt(0, 0, "second");
    const CellBuffer underSecond = cells();
    ASSERT_TRUE(screen().openWindow());
    // A full screen takes 80 * 25 cells of two bytes and a 6-byte header, 4006 in all; the last 6
    // are the free entry's header.
    EXPECT_EQ(screen().windowStack().bytesUsed(), 2u * 4006 + 6);
    screen().putStringAt(0, 0, "third");
    const CellBuffer beforeThird = cells();
    // A refusal must leave cells, stack and mouse pointer as they were. A third full screen would
    // bring the count to 12,024 bytes.
    EXPECT_FALSE(screen().openWindow());
    EXPECT_EQ(cells(), beforeThird);
    EXPECT_EQ(screen().windowStack().depth(), 2u);
    EXPECT_TRUE(t.sim().mouse.visible());

    ASSERT_TRUE(screen().closeWindow());
    EXPECT_EQ(cells(), underSecond);
    ASSERT_TRUE(screen().closeWindow());
    EXPECT_EQ(cells(), original);
    EXPECT_FALSE(screen().closeWindow());
    EXPECT_EQ(cells(), original);
    EXPECT_TRUE(screen().windowStack().empty());
    EXPECT_TRUE(t.sim().mouse.visible());
}

TEST_F(TextScreenTest, StackCapacityCountsHeadersAndTheFreeEntry) {
    struct Case {
        std::vector<WindowBox> before;
        WindowBox last;
        bool fits;
    };
    // A box fits while the bytes used, its header, its cells (two bytes
    // each) and the free entry's header stay below 8,800. Two full screens
    // use 8,012 bytes, with a box of 40 x 8 cells 8,658.
    const WindowBox full{0, 0, 79, 24};
    // The edges are inclusive, so this is 640 bytes of cells and a header of 6.
    const WindowBox box40x8{0, 0, 39, 7};
    const Case cases[] = {
        {{full, full}, {0, 0, 42, 8}, true},    // 43 x 9 = 387 cells: 8,798
        {{full, full}, {0, 0, 25, 14}, false},  // 26 x 15 = 390 cells: 8,804
        {{full, full}, {0, 0, 0, 0}, true},
        {{full, full, box40x8}, {0, 0, 63, 0}, true},   // 64 cells: 8,798, the most that fits
        {{full, full, box40x8}, {0, 0, 64, 0}, false},  // one cell more: 8,800
    };
    for (const Case& c : cases) {
        SimApp fresh;
        TextScreen& s = fresh.app().screen;
        for (const WindowBox& box : c.before) {
            s.windowBox = box;
            ASSERT_TRUE(s.openWindow());
        }
        s.windowBox = c.last;
        EXPECT_EQ(s.openWindow(), c.fits)
            << c.before.size() << " open, then " << int(c.last.right) << "x" << int(c.last.bottom);
    }
}

TEST_F(TextScreenTest, DeepestProgramNestingFits) {
    // The Help menu (26 x 13) with two full screens over it.
    screen().windowBox = WindowBox{10, 2, 35, 14};
    ASSERT_TRUE(screen().openWindow());
    screen().windowBox = WindowBox{0, 0, 79, 24};
    ASSERT_TRUE(screen().openWindow());
    ASSERT_TRUE(screen().openWindow());
    // The menu takes 26 * 13 * 2 + 6 = 682 bytes, the two screens 8,012.
    EXPECT_EQ(screen().windowStack().bytesUsed(), 8694u + 6);
}

TEST_F(TextScreenTest, CloseWindowRestoresTheBoxOfOpening) {
    fillPattern();
    const CellBuffer original = cells();
    const WindowBox box{20, 5, 50, 12};
    screen().windowBox = box;
    screen().currentAttr = 0x30;
    ASSERT_TRUE(screen().openWindow());
    screen().drawFrame();
    // Moving left makes the CR return to column 22. closeWindow has to bring back 20, the value at
    // opening, not this one.
    screen().windowBox.left = 22;
    screen().putStringAt(6, 22, "inside\rnext");
    EXPECT_EQ(t.row(7).substr(22, 4), "next");
    // Row 4 lies just above the box; cells are stored row by row, 80 to a row.
    EXPECT_EQ(t.cell(4, 20), original[4 * 80 + 20]);  // outside untouched
    ASSERT_TRUE(screen().closeWindow());
    EXPECT_EQ(screen().windowBox.left, box.left);
    EXPECT_EQ(screen().windowBox.top, box.top);
    EXPECT_EQ(screen().windowBox.right, box.right);
    EXPECT_EQ(screen().windowBox.bottom, box.bottom);
    EXPECT_EQ(cells(), original);
}

TEST_F(TextScreenTest, FrameIsDrawnOnTheBorderAndLeavesTheCursorBottomLeft) {
    screen().windowBox = WindowBox{2, 3, 6, 6};
    screen().currentAttr = 0x1F;
    screen().drawFrame();
    EXPECT_EQ(t.row(3).substr(2, 5), "\xC9\xCD\xCD\xCD\xBB");
    EXPECT_EQ(t.row(4).substr(2, 5), "\xBA   \xBA");
    EXPECT_EQ(t.row(6).substr(2, 5), "\xC8\xCD\xCD\xCD\xBC");
    EXPECT_EQ(t.cell(6, 6).attr, 0x1F);
    EXPECT_EQ(t.cell(4, 3).attr, 0x07);  // inside is not cleared
    EXPECT_EQ(screen().cursorRow, 6);
    EXPECT_EQ(screen().cursorCol, 2);
}

// The bar covers columns 2 to 5, as the right edge is left out, and keeps the characters. It goes
// by the cursor's row: on row 3 nothing may change, on row 4 the bar appears.
TEST_F(TextScreenTest, PaintBarRecoloursFromLeftForRightMinusLeftCells) {
    for (int row : {3, 4}) {
        screen().putStringAt(row, 0, "abcdefghij");
    }
    screen().windowBox = WindowBox{2, 0, 6, 24};
    screen().moveTo(3, 0);
    const CellBuffer before = cells();
    screen().paintBar(0x70);
    EXPECT_EQ(cells(), before);

    screen().moveTo(4, 0);
    screen().paintBar(0x70);
    EXPECT_EQ(t.row(4).substr(0, 10), "abcdefghij");
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(t.cell(4, c).attr, c >= 2 && c < 6 ? 0x70 : 0x07) << c;
    }
}

TEST_F(TextScreenTest, ScrollMovesRowsZeroToTwentyThreeOnly) {
    for (int r = 0; r < kScreenRows; ++r) {
        screen().putStringAt(r, 0, std::string(1, static_cast<char>('a' + r)));
    }
    screen().currentAttr = 0x1E;
    // Rows 0 to 23 hold a to x. Scrolling up loses the a and blanks row 23 in the current
    // attribute; scrolling down then blanks row 0 and does not bring the a back.
    screen().scrollRows(TextScreen::ScrollDirection::up, 23);
    EXPECT_EQ(t.cell(0, 0).ch, 'b');
    EXPECT_EQ(t.cell(22, 0).ch, 'x');
    EXPECT_EQ(t.cell(23, 0), (Cell{' ', 0x1E}));
    EXPECT_EQ(t.cell(24, 0).ch, 'y');
    screen().scrollRows(TextScreen::ScrollDirection::down, 23);
    EXPECT_EQ(t.cell(0, 0), (Cell{' ', 0x1E}));
    EXPECT_EQ(t.cell(1, 0).ch, 'b');
    EXPECT_EQ(t.cell(23, 0).ch, 'x');
    EXPECT_EQ(t.cell(24, 0).ch, 'y');
}

TEST_F(TextScreenTest, ClearsCellsAndCursorShape) {
    fillPattern();
    screen().windowBox = WindowBox{1, 1, 2, 2};
    screen().currentAttr = 0x4E;
    screen().clearWindow();
    EXPECT_EQ(t.cell(2, 2), (Cell{' ', 0x4E}));
    EXPECT_NE(t.cell(3, 3).ch, ' ');
    screen().moveTo(7, 9);
    screen().writeCell('Q', 0x21);
    EXPECT_EQ(screen().readCell(), (Cell{'Q', 0x21}));
    EXPECT_EQ(screen().cursorCol, 9);
    // currentAttr is still 4Eh, but clearScreen goes back to the default cells.
    screen().clearScreen();
    EXPECT_EQ(cells(), CellBuffer{});

    screen().hideCursor();
    EXPECT_TRUE(t.sim().video.buffer().cursorHidden());
    EXPECT_EQ(t.sim().video.buffer().cursorStart, 0x20);
    screen().showCursor();
    EXPECT_EQ(t.sim().video.buffer().cursorStart, 6);
    EXPECT_EQ(t.sim().video.buffer().cursorEnd, 7);
}

TEST_F(TextScreenTest, BoxesOverTheEdgeStayInsideTheBuffer) {
    // The box reaches to column 90 and row 30 on a screen that ends at 79 and 24, so opening,
    // framing and closing must all cut it off there.
    screen().windowBox = WindowBox{70, 20, 90, 30};
    ASSERT_TRUE(screen().openWindow());
    screen().drawFrame();
    EXPECT_TRUE(screen().closeWindow());
    // Only two cells are left on the last row; the rest of the string is dropped.
    screen().moveTo(24, 78);
    screen().putString("overflowing text");
    EXPECT_EQ(t.row(24).substr(78), "ov");
}

}  // namespace
}  // namespace qv
