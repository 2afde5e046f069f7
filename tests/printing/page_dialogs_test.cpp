/*
 * Drives the margin and page length dialogs with scripted keys and checks which settings they
 * store. The answers are queued first, then the dialog runs on the simulated machine until it
 * returns or the keys run out; sim.run tells the two apart, false meaning that the dialog
 * returned. Each table case gets a fresh Dialog, so no setting carries over from the case before.
 */
#include "printing/page_dialogs.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "support/sim_app.h"

namespace qv::test {
namespace {

struct Dialog {
    SimApp sim;
    // Must stay below sim: members are built in declaration order, and this initializer already
    // uses sim's app.
    PageDialogs dialogs{sim.app().settings, sim.app().screen, sim.app().input};
    SettingsRecord& settings() { return sim.app().settings; }
    // Only queues keys, so call it before sim.run. ESC goes out without Enter, and an empty string
    // becomes a bare Enter.
    void answer(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            if (std::string(line) == "ESC") {
                sim.key(key::Esc);
                continue;
            }
            sim.type(line);
            sim.key(key::Enter);
        }
    }
};

TEST(PageDialogs, MarginsAndTheirLimits) {
    struct Case {
        bool compress;
        std::initializer_list<const char*> typed;
        std::uint16_t left, right;
    };
    const Case cases[] = {
        {false, {"45", "60"}, 45, 65},         // the right margin keeps 20 columns
        {false, {"60", "0"}, 50, 0},           // left at most 50; 0 is no right margin
        {false, {"", "", "40000"}, 0, 32768},  // empty right asks again
        {false, {"ESC", "ESC"}, 0, 80},
        {false, {"x", "100"}, 0, 100},  // not a number: beep, unchanged
        {true, {"5", "90"}, 5, 90},
    };
    for (const Case& c : cases) {
        Dialog d;
        d.answer(c.typed);
        EXPECT_FALSE(d.sim.run([&] { d.dialogs.askMargins(c.compress); }));
        const auto& s = d.settings();
        EXPECT_EQ(c.compress ? s.compressLeftMargin() : s.leftMargin(), c.left);
        EXPECT_EQ(c.compress ? s.compressRightMargin() : s.rightMargin(), c.right);
        // Compressed print has margins of its own: after 5 and 90 the normal right margin is still
        // the default 80.
        if (c.compress) {
            EXPECT_EQ(s.rightMargin(), 80);
        }
        EXPECT_TRUE(d.sim.app().screen.windowStack().empty());
    }
}

TEST(PageDialogs, MarginScreenTexts) {
    Dialog d;
    // No Enter follows, so the 4 shows in the input field while "Set at" keeps the stored 0.
    d.sim.type("4");
    EXPECT_TRUE(d.sim.run([&] { d.dialogs.askMargins(false); }));  // waits at the left margin
    EXPECT_EQ(d.sim.row(11).substr(25, 33), "Enter Left  Margin ( 0 for none )");
    EXPECT_EQ(d.sim.row(14).substr(25, 11), "Set at:   0");
    EXPECT_EQ(d.sim.row(15).substr(25, 14), "[Esc] to leave");
    EXPECT_EQ(d.sim.row(13).substr(34, 1), "4");
}

TEST(PageDialogs, PageLengthAndSkip) {
    struct Case {
        std::initializer_list<const char*> typed;
        // lines is length minus skip: 72 - 6 = 66, and two Esc keep the defaults, 66 - 8 = 58.
        std::uint16_t length, skip, lines;
    };
    const Case cases[] = {
        {{"66", "70"}, 70, 70, 0},  // skip above the length lengthens the page
        {{"72", "6"}, 72, 6, 66},    {{"300", "", "255"}, 255, 255, 0},
        {{"ESC", "ESC"}, 66, 8, 58}, {{"0", "0"}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Dialog d;
        d.answer(c.typed);
        EXPECT_FALSE(d.sim.run([&] { d.dialogs.askPageLength(); }));
        EXPECT_EQ(d.settings().pageLength(), c.length);
        EXPECT_EQ(d.settings().pageSkip(), c.skip);
        EXPECT_EQ(d.settings().linesPerPage(), c.lines);
    }
}

}  // namespace
}  // namespace qv::test
