/*
 * Opens the colour screen through its command, plays queued keys and clicks, and reads back screen
 * cells and settings bytes. The screen holds a 16 by 16 grid of attributes: a letter picks which
 * colour is being changed, the arrows move the grid cursor, and Enter stores the attribute under
 * it. Opening returns true when the keys ran out with the screen still up, and false once it was
 * left.
 */
#include "setup/color_screen.h"

#include <gtest/gtest.h>

#include "setup_fixture.h"

namespace qv::test {
namespace {

// An attribute's cell is row 1 + attribute / 16 and column 60 + attribute % 16, so 0x42 stands at
// row 5, column 62.
constexpr int kGridTop = 1, kGridLeft = 60;

class ColorScreenTest : public SetupTest {
protected:
    bool open(std::initializer_list<KeyCode> keys) {
        t.keys(keys);
        return runCommand(Command::colorScreen);
    }
    // Where the grid cursor stands: the one grid cell that shows character 8.
    std::pair<int, int> gridCursor() {
        for (int row = kGridTop; row < kGridTop + 16; ++row) {
            for (int col = kGridLeft; col < kGridLeft + 16; ++col) {
                if (t.cell(row, col).ch == 8) {
                    return {row, col};
                }
            }
        }
        // Matches no screen cell, so a missing cursor fails the comparison.
        return {-1, -1};
    }
};

TEST_F(ColorScreenTest, GridTextAndPointers) {
    EXPECT_TRUE(open({}));
    const std::uint8_t n = settings().normal();
    EXPECT_EQ(t.cell(5, 62), (Cell{'*', 0x42}));
    EXPECT_EQ(t.cell(16, 75), (Cell{'*', 0xFF}));
    EXPECT_EQ(t.cell(1, 60), (Cell{8, 0x00}));  // the grid cursor on attribute 0
    EXPECT_EQ(t.cell(0, 60), (Cell{31, n}));
    EXPECT_EQ(t.cell(1, 59), (Cell{16, n}));
    EXPECT_EQ(at(1, 1, 34), "Pick one of these to change colors");
    EXPECT_EQ(at(4, 1, 51), "[N]ormal text  [H]ilight  [M]ark  [T]oday  [C]ursor");
    // These are the columns of the letters within the brackets on row 4; a pointer, character 31,
    // stands two rows above each.
    for (int col : {2, 17, 28, 36, 45}) {
        EXPECT_EQ(t.cell(2, col).ch, 31) << col;
        EXPECT_EQ(attrAt(4, col), settings().highlite()) << col;
    }
    EXPECT_EQ(at(7, 1, 17), "in NORMAL   text.");
    EXPECT_EQ(at(9, 1, 42), "Cursor to the desired color attribute --->");
    EXPECT_EQ(at(10, 1, 39), "then press [Enter].     [Esc] to leave.");
    EXPECT_EQ(at(1, 50, 8), " Color: ");
    EXPECT_EQ(attrAt(1, 50), 0x00);
    EXPECT_EQ(at(2, 50, 8), "NORMAL  ");
    const char* names[] = {"NORMAL  ", "HIGHLITE", "MARK    ", "TODAY   ", "CURSOR  "};
    const std::uint8_t attrs[] = {0x07, 0x31, 0x1F, 0x09, 0x6E};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(at(18 + i, 60, 8), names[i]);
        EXPECT_EQ(attrAt(18 + i, 60), attrs[i]);
    }
}

TEST_F(ColorScreenTest, CursorMovesInsideTheGridOnly) {
    // The cursor starts in the top-left cell, where Up and Left have to stop and not wrap.
    EXPECT_TRUE(open({key::Up, key::Left}));
    EXPECT_EQ(gridCursor(), (std::pair{1, 60}));
    SimApp moved;
    moved.run([&] { moved.app().mainLoop.rebuild(); });
    // Fifteen steps each way reach the last cell; the five further pairs press against the edges.
    for (int i = 0; i < 20; ++i) {
        moved.keys({key::Right, key::Down});
    }
    EXPECT_TRUE(moved.run([&] { moved.app().commands.run(Command::colorScreen); }));
    EXPECT_EQ(moved.cell(16, 75).ch, 8);
    EXPECT_EQ(moved.cell(1, 60), (Cell{'*', 0x00}));  // the old cell shows its star again
    EXPECT_EQ(moved.cell(0, 75).ch, 31);
    EXPECT_EQ(moved.cell(0, 60).ch, ' ');  // the pointers moved with it
    EXPECT_EQ(moved.cell(16, 59).ch, 16);
    EXPECT_EQ(moved.cell(1, 59).ch, ' ');
    EXPECT_EQ(moved.cell(1, 50).attr, 0xFF);  // the preview
}

TEST_F(ColorScreenTest, EnterGivesTheAttributeToTheColourBeingChanged) {
    // Row 2, column 67: light grey on blue.
    EXPECT_TRUE(open({key::Down, key::Right, key::Right, key::Right, key::Right, key::Right,
                      key::Right, key::Right, key::Enter}));
    // Second row, eighth column of the grid: 1 * 16 + 7 = 23.
    EXPECT_EQ(settings().normal(), 23);
    EXPECT_EQ(attrAt(0, 0), 23);  // a new NORMAL clears the screen in it
    EXPECT_EQ(attrAt(6, 1), 23);
    EXPECT_EQ(t.cell(2, 67).ch, 8);  // the grid cursor stays
}

TEST_F(ColorScreenTest, TodayAndCursorHaveTheirOwnRecordBytes) {
    EXPECT_TRUE(open({key::ofChar('t'), key::Down, key::Enter}));
    // TODAY is byte 4 and CURSOR byte 3, the reverse of their order in the sample list, so a
    // mix-up would show in either check.
    EXPECT_EQ(settings().byteAt(4), 0x10);
    EXPECT_EQ(settings().byteAt(3), 0x6E);
    EXPECT_EQ(at(7, 4, 8), "TODAY   ");
    EXPECT_EQ(at(2, 50, 8), "TODAY   ");
    EXPECT_EQ(attrAt(21, 60), 0x10);  // its sample at once
    EXPECT_EQ(attrAt(6, 1), 0x10);    // and the text block
    EXPECT_EQ(attrAt(18, 60), 0x07);  // the others keep theirs
    EXPECT_EQ(attrAt(22, 60), 0x6E);
    SimApp c;
    c.keys({key::ofChar('C'), key::Right, key::Enter});
    EXPECT_TRUE(c.run([&] { c.app().commands.run(Command::colorScreen); }));
    EXPECT_EQ(c.app().settings.byteAt(3), 0x01);
    EXPECT_EQ(c.app().settings.byteAt(4), 0x09);
}

TEST_F(ColorScreenTest, LeavingRestoresAndKeepsTheColourBeingChanged) {
    app().mouse.resetMouse();
    const CellBuffer before = cells();
    // The grid cursor moves to attribute 0x20 but no Enter follows, so MARK must stay 0x1F after
    // leaving.
    t.keys({key::ofChar('m'), key::Down, key::Down});
    t.click(1, 61);  // a left click changes nothing
    t.click(12, 40, SimButton::right);
    EXPECT_FALSE(runCommand(Command::colorScreen));
    EXPECT_EQ(refresh, Refresh::reread);
    EXPECT_TRUE(cells() == before);
    EXPECT_EQ(settings().mark(), 0x1F);
    // Open again: MARK is still the one being changed, the grid cursor back on 0.
    EXPECT_TRUE(open({}));
    EXPECT_EQ(at(2, 50, 8), "MARK    ");
    EXPECT_EQ(gridCursor(), (std::pair{1, 60}));
    EXPECT_EQ(attrAt(1, 1), 0x1F);
}

}  // namespace
}  // namespace qv::test
