/*
 * Drives the format options screen inside a simulated application. Keys and clicks are queued
 * first, the command then runs on them, and afterwards the tests read the settings, the screen
 * cells and the mouse area. A run ends when the screen is left or when the input is used up, and
 * open tells the two apart. Tests that look at the window therefore let the input run out while it
 * is still up. The last test goes through the main loop and the file list instead of running the
 * command itself.
 */
#include "printing/format_options.h"

#include <gtest/gtest.h>

#include "filelist/list_fixture.h"

namespace qv::test {
namespace {

// Each object owns a whole application, so a case that builds a new one starts from default
// settings and an empty input queue.
struct Options {
    SimApp t;
    // Refers to the running application's own record: values set before open are what the screen
    // shows, and its changes can be read back afterwards.
    SettingsRecord& settings() { return t.app().settings; }
    // True when the screen was left (not still waiting for input).
    bool open(Command command = Command::formatOptions) {
        // The run answers true while input is still awaited, hence the negation.
        return !t.run([&] { t.app().commands.run(command); });
    }
    std::string at(int row, int col, std::size_t n) const {
        return t.row(row).substr(static_cast<std::size_t>(col), n);
    }
    // Each value differs from the one a reset gives. Delete left margin is left alone because it
    // excludes trim leading spaces, which is switched on here.
    void setNonDefaults() {
        SettingsRecord& s = settings();
        s.setCompressLeftMargin(2);
        s.setCompressRightMargin(120);
        s.setLeftMargin(5);
        s.setRightMargin(75);
        s.setPageLength(70);
        s.setPageSkip(6);
        s.setLinesPerPage(64);
        s.setSmartMode(0);
        s.setLinefeedStrip(1);
        s.setTrimLeadingSpaces(1);
    }
};

TEST(FormatOptions, WindowsTextsAndValues) {
    Options o;
    o.setNonDefaults();
    o.t.app().mouse.resetMouse();
    // Nothing is queued, so the screen draws itself and waits, and its window stays up for the
    // checks below.
    EXPECT_FALSE(o.open());
    const SettingsRecord& s = o.settings();
    const MouseArea& area = o.t.app().mouse.area;  // the pointer stays in the window
    // A cell measures 8 mouse units each way. The area runs from column 15 to 51 and from row 8 to
    // 23, the same cells as the corners of the frame checked below.
    EXPECT_EQ(area.x1, 15 * 8);
    EXPECT_EQ(area.x2, 51 * 8);
    EXPECT_EQ(area.y1, 8 * 8);
    EXPECT_EQ(area.y2, 23 * 8);
    EXPECT_EQ(o.at(10, 17, 29), "[C]ompress Marg.L:  2 R:  120");
    EXPECT_EQ(o.at(12, 17, 29), "[M]argins       L:  5 R:   75");
    // This row is one character longer than the others, so 30 are read.
    EXPECT_EQ(o.at(14, 17, 30), "[P]age     length: 70 Skip:  6");
    EXPECT_EQ(o.at(16, 17, 29), "[S]mart mode             OFF ");
    EXPECT_EQ(o.at(18, 17, 29), "[L]inefeed strip         ON  ");
    EXPECT_EQ(o.at(20, 17, 29), "[T]rim leading spaces    ON  ");
    EXPECT_EQ(o.at(22, 17, 29), "[D]elete left margin     OFF ");
    EXPECT_EQ(o.at(8, 25, 14), " [R]eset  (\xFE) ");
    // The text above starts in column 25 and the mark is its twelfth character, which puts it in
    // column 36, the cell the reset test clicks.
    EXPECT_EQ(o.t.cell(8, 36).attr, s.mark());
    EXPECT_EQ(o.t.cell(16, 42).attr, s.normal());  // ON and OFF in NORMAL
    // Column 37 holds the 2 of the left compress margin; the numbers have their own colour, unlike
    // ON and OFF.
    EXPECT_EQ(o.t.cell(10, 37).attr, s.highlite());
    EXPECT_EQ(o.t.cell(8, 15).ch, 201);  // the options window's frame
    EXPECT_EQ(o.t.cell(23, 51).ch, 188);
    // The border lies one cell outside the frame on each side: row 7 and column 14 against the
    // frame's 8 and 15.
    EXPECT_EQ(o.t.cell(7, 14).attr, s.mark());  // and its border
    EXPECT_EQ(o.t.cell(24, 52).attr, s.mark());
}

TEST(FormatOptions, SwitchesAndTheirExclusion) {
    struct Case {
        const char* keys;
        int trim, del, smart, strip;
    };
    // Smart mode starts on and the other three off. In "td" the d switches delete on and trim off
    // again, and "dt" does the reverse, while "tt" ends where it began. In "slx?" the last two
    // keys change nothing.
    const Case cases[] = {
        {"t", 1, 0, 1, 0},  {"td", 0, 1, 1, 0}, {"dt", 1, 0, 1, 0},
        {"tt", 0, 0, 1, 0}, {"dd", 0, 0, 1, 0}, {"slx?", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Options o;
        o.t.type(c.keys);
        EXPECT_FALSE(o.open());
        EXPECT_EQ(o.settings().trimLeadingSpaces(), c.trim) << c.keys;
        EXPECT_EQ(o.settings().deleteLeftMargin(), c.del) << c.keys;
        EXPECT_EQ(o.settings().smartMode(), c.smart) << c.keys;
        EXPECT_EQ(o.settings().linefeedStrip(), c.strip) << c.keys;
        EXPECT_EQ(o.at(20, 41, 5), c.trim ? " ON  " : " OFF ") << c.keys;
        EXPECT_EQ(o.at(22, 41, 5), c.del ? " ON  " : " OFF ") << c.keys;
        EXPECT_EQ(o.at(16, 41, 5), c.smart ? " ON  " : " OFF ") << c.keys;
    }
}

TEST(FormatOptions, ResetByKeyAndByTheMark) {
    for (const bool byClick : {false, true}) {
        Options o;
        o.setNonDefaults();
        o.t.app().mouse.resetMouse();
        // Trim is on from setNonDefaults, so t switches it off and d then switches delete on,
        // which gives the reset that switch to clear as well.
        o.t.type("td");
        if (byClick) {
            o.t.click(8, 35);  // beside the mark: nothing
            o.t.click(8, 36);
        } else {
            o.t.type("r");
        }
        EXPECT_FALSE(o.open());
        const SettingsRecord& s = o.settings();
        EXPECT_EQ(s.leftMargin(), 0);
        EXPECT_EQ(s.compressLeftMargin(), 0);
        EXPECT_EQ(s.rightMargin(), 80);
        EXPECT_EQ(s.compressRightMargin(), 132);
        EXPECT_EQ(s.smartMode(), 1);
        EXPECT_EQ(s.linefeedStrip(), 0);
        EXPECT_EQ(s.pageLength(), 66);
        EXPECT_EQ(s.pageSkip(), 8);
        // The three page values agree with each other: 66 lines less a skip of 8 leave 58, as 70
        // less 6 left 64 before.
        EXPECT_EQ(s.linesPerPage(), 58);
        EXPECT_EQ(s.trimLeadingSpaces(), 0);
        EXPECT_EQ(s.deleteLeftMargin(), 0);
        EXPECT_EQ(o.at(10, 17, 29), "[C]ompress Marg.L:  0 R:  132");
        EXPECT_EQ(o.at(14, 17, 30), "[P]age     length: 66 Skip:  8");
        EXPECT_EQ(o.at(22, 41, 5), " OFF ");
    }
}

// C, M and P open the dialogs; the window is drawn again with the new values.
TEST(FormatOptions, DialogsByKeyAndByClick) {
    Options c;
    // Each number is ended by Enter, left margin first. The compress margins have their own
    // dialog, so the plain left margin stays 0.
    c.t.type("c12\r90\r");
    EXPECT_FALSE(c.open());
    EXPECT_EQ(c.settings().compressLeftMargin(), 12);
    EXPECT_EQ(c.settings().compressRightMargin(), 90);
    EXPECT_EQ(c.settings().leftMargin(), 0);
    EXPECT_EQ(c.at(10, 17, 29), "[C]ompress Marg.L: 12 R:   90");
    EXPECT_EQ(c.t.cell(8, 15).ch, 201);
    // Two is the depth with the options window alone, as the last case here shows without any
    // dialog, so the dialog has closed behind itself.
    EXPECT_EQ(c.t.app().screen.windowStack().depth(), 2u);

    Options m;
    m.t.type("m7\r");
    // Esc at the second question keeps the right margin at 80 but not at the cost of the 7 already
    // entered, and it closes just the dialog.
    m.t.key(key::Esc);
    EXPECT_FALSE(m.open());
    EXPECT_EQ(m.settings().leftMargin(), 7);
    EXPECT_EQ(m.at(12, 17, 29), "[M]argins       L:  7 R:   80");

    Options p;
    p.t.app().mouse.resetMouse();
    p.t.click(14, 20);
    EXPECT_FALSE(p.open());
    // The input ends after the click, so the run stops inside the dialog with its first question
    // on the screen.
    EXPECT_EQ(p.at(11, 25, 30), "Enter Printer's Lines per Page");
    Options clicked;
    clicked.t.app().mouse.resetMouse();
    clicked.t.click(18, 48);
    clicked.t.click(19, 20);  // between two rows: nothing
    EXPECT_FALSE(clicked.open());
    EXPECT_EQ(clicked.settings().linefeedStrip(), 1);
    EXPECT_EQ(clicked.t.app().screen.windowStack().depth(), 2u);
}

// Esc or the right button leave; the list's margin cells show the new values
// unless the help screens opened the screen; the pointer's area is back.
TEST(FormatOptions, LeavingAndTheMarginCells) {
    struct Case {
        bool byEsc;
        Command command;
        const char* leftCell;
    };
    const Case cases[] = {
        {true, Command::formatOptions, " 7"},
        {false, Command::formatOptions, " 7"},
        {true, Command::formatOptionsFromHelp, "  "},
    };
    for (const Case& c : cases) {
        Options o;
        Mouse& mouse = o.t.app().mouse;
        mouse.resetMouse();
        // Gives the mouse an area of its own before the screen narrows it. Leaving must bring back
        // exactly this one: column 1 is 8 units, row 24 is 192.
        mouse.confineToCells(1, 3, 78, 24);
        o.t.type("m7\r");
        // This Esc ends the margins dialog after its first number; the options screen needs
        // another Esc or the right button to close.
        o.t.key(key::Esc);
        if (c.byEsc) {
            o.t.key(key::Esc);
        } else {
            o.t.click(12, 20, SimButton::right);
        }
        EXPECT_TRUE(o.open(c.command));
        EXPECT_TRUE(o.t.app().screen.windowStack().empty());
        // The command runs without the list being drawn first, so these two cells are blank unless
        // leaving the screen writes them.
        EXPECT_EQ(o.at(3, 3, 2), c.leftCell);
        EXPECT_EQ(mouse.area.x1, 8);
        EXPECT_EQ(mouse.area.y2, 24 * 8);
    }
}

// From the list: F2 and a click on the margins cell; the bar shows the result.
TEST(FormatOptions, FromTheList) {
    for (const bool byClick : {false, true}) {
        SimApp t;
        t.writeFile("A.TXT", "a");
        t.app().mouse.resetMouse();
        if (byClick) {
            t.click(3, 5);
        } else {
            t.sim().mouseMove(0, 0);
            t.key(key::F(2));
        }
        t.type("m12\r");
        // The first Esc leaves the dialog and the second the options screen, after which the main
        // loop waits in the list with no window open.
        t.key(key::Esc);
        t.key(key::Esc);
        t.run([&] { t.app().mainLoop.run(); });
        EXPECT_TRUE(t.app().screen.windowStack().empty()) << byClick;
        EXPECT_EQ(t.row(3).substr(0, 16), "\xBAL:12  R:   80 \xBA") << byClick;
    }
}

}  // namespace
}  // namespace qv::test
