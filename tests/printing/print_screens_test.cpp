// Where the print run's boxes and prompts put their texts, read while each one
// waits for its answer.
#include <gtest/gtest.h>

#include "printing/run_rig.h"
#include "screen/keys.h"

namespace qv::test {
namespace {

// Compares the whole text but the colour of its first cell only.
void expectAt(RunRig& r, int row, int col, const std::string& text, std::uint8_t attr) {
    EXPECT_EQ(r.sim.row(row).substr(static_cast<std::size_t>(col), text.size()), text)
        << row << "," << col;
    EXPECT_EQ(r.sim.cell(row, col).attr, attr) << row << "," << col << " " << text;
}

// No keys are queued, so the run stops at its first prompt and leaves the screen standing for the
// checks.
TEST(PrintScreens, StatusBoxCopiesAndSheetPrompt) {
    RunRig r;
    r.settings().setSingleSheet(1);
    r.sim.writeFile("A.TXT", "a\n");
    r.source.tagged = {{"A.TXT", 3}};
    EXPECT_FALSE(r.print());  // waits at the prompt for sheet 1
    const std::uint8_t hl = r.settings().highlite();
    const std::uint8_t mark = r.settings().mark();
    expectAt(r, 0, 1, "Copies:   3", mark);
    EXPECT_EQ(r.sim.cell(0, 0).attr, mark);
    // The copies field is coloured from column 0 to 16, wider than its text.
    EXPECT_EQ(r.sim.cell(0, 16).attr, mark);
    expectAt(r, 2, 3, "A.TXT", hl);
    expectAt(r, 2, 20, " PAGE # :     1", hl);
    expectAt(r, 2, 45, " Printing. Press [Esc] to abort", hl);
    EXPECT_EQ(r.sim.cell(1, 1).ch, 0xC9);  // the box's frame
    // The status box runs from row 1, column 1 to row 3, column 78, so these two cells are
    // opposite corners.
    EXPECT_EQ(r.sim.cell(3, 78).attr, hl);
    expectAt(r, 8, 9, std::string(34, '\xB0'), hl);
    expectAt(r, 9, 9, "S I N G L E   S H E E T   F E E D", hl);
    expectAt(r, 10, 9, std::string(34, '\xB0'), hl);
    expectAt(r, 12, 9, "Insert page:    1  and press a key.", hl);
    // For the prompt's box only two opposite corners are tested, and only for not being blank, so
    // the test does not depend on the frame style.
    EXPECT_NE(r.sim.cell(7, 7).ch, ' ');
    EXPECT_NE(r.sim.cell(18, 63).ch, ' ');
}

// The Esc typed ahead is hidden for ten questions and then opens the box. With no further key, the
// box stays up.
TEST(PrintScreens, StopBox) {
    RunRig r;
    r.sim.writeFile("A.TXT", std::string(100, 'a'));
    r.source.tagged = {{"A.TXT", 1}};
    r.keyboard.delay = 10;
    r.sim.sim().typeAhead(key::Esc);
    EXPECT_FALSE(r.print());  // waits in the stop box
    const std::uint8_t hl = r.settings().highlite();
    expectAt(r, 12, 10, "[Esc] Abort ALL     [T]his file  or     [C]ontinue", hl);
    EXPECT_NE(r.sim.cell(11, 0).ch, ' ');
    EXPECT_NE(r.sim.cell(13, 79).ch, ' ');
}

TEST(PrintScreens, NameBoxAndPageRange) {
    RunRig r;
    r.sim.writeFile("A.TXT", "a\n");
    const std::uint8_t hl = r.settings().highlite();
    // Row and column come from the fake source's cursor position, so the box must follow the list
    // slot and not a fixed place.
    EXPECT_FALSE(r.print(true));  // the name box over the slot at row 5, column 1
    expectAt(r, 5, 1, "A.TXT", hl);
    EXPECT_NE(r.sim.cell(4, 0).ch, ' ');
    EXPECT_NE(r.sim.cell(6, 14).ch, ' ');

    // A first key that is a character swaps the small box for the wide one and becomes its first
    // letter. No file is needed, as the name has not been opened yet.
    RunRig typed;
    typed.sim.key(key::ofChar('x'));
    EXPECT_FALSE(typed.print());  // the wider entry, columns 1 to 69
    expectAt(typed, 5, 2, "x", hl);
    EXPECT_NE(typed.sim.cell(4, 1).ch, ' ');
    EXPECT_NE(typed.sim.cell(6, 69).ch, ' ');

    // Enter accepts the name and "2" answers the start page, which leaves the last page as the
    // open question.
    RunRig range;
    range.sim.writeFile("A.TXT", "a\n");
    range.sim.key(key::Enter);
    range.sim.type("2");
    range.sim.key(key::Enter);
    EXPECT_FALSE(range.print(true));  // waits for the last page
    expectAt(range, 11, 27, "Start at page:2", hl);
    expectAt(range, 14, 27, "Last page    :", hl);
    EXPECT_NE(range.sim.cell(10, 25).ch, ' ');
    EXPECT_NE(range.sim.cell(15, 55).ch, ' ');
}

TEST(PrintScreens, CopiesDeviceNameAndRedirectDialogs) {
    RunRig copies;
    // sim.run() returns true when the keys ran out, the opposite sense of the rig's print() and
    // redirect().
    EXPECT_TRUE(copies.sim.run([&] { copies.run.askCopies(copies.source); }));
    expectAt(copies, 2, 6, "How many copies?", copies.settings().mark());
    EXPECT_NE(copies.sim.cell(1, 5).ch, ' ');
    EXPECT_NE(copies.sim.cell(3, 27).ch, ' ');

    RunRig device;
    EXPECT_TRUE(device.sim.run([&] { device.output.editDeviceName(); }));
    const std::uint8_t normal = device.settings().normal();
    expectAt(device, 13, 21, "Input the output device here.", normal);
    expectAt(device, 14, 21, "Example: PRN      FILENAME     COM1", normal);
    expectAt(device, 18, 21, "If a FILE, will APPEND to it.", normal);
    // Columns 21 and 61 are both highlighted, which shows that the entry field spans at least
    // these 41 columns.
    EXPECT_EQ(device.sim.cell(16, 21).attr, device.settings().highlite());
    EXPECT_EQ(device.sim.cell(16, 61).attr, device.settings().highlite());
    EXPECT_NE(device.sim.cell(12, 20).ch, ' ');
    EXPECT_NE(device.sim.cell(19, 62).ch, ' ');

    // The target has to exist beforehand, or the overwrite question would not come up.
    RunRig redirect;
    redirect.sim.writeFile("OLD.TXT", "old");
    redirect.sim.type("OLD.TXT");
    redirect.sim.key(key::Enter);
    EXPECT_FALSE(redirect.redirect());  // waits for y or n
    expectAt(redirect, 0, 2, " Enter Filename to Redirect: > to:", redirect.settings().highlite());
    expectAt(redirect, 2, 1, "OLD.TXT", redirect.settings().today());
    expectAt(redirect, 3, 9, " File Exist!  Overwrite? (y/n)", redirect.settings().highlite());
    // While the question is open the old content must still be there, so the file may not be
    // emptied before the answer.
    EXPECT_EQ(redirect.sim.readFile("OLD.TXT"), "old");
}

}  // namespace
}  // namespace qv::test
