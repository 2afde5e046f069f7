/*
 * Runs the main loop once per table row, with the View menu opened from the list, and checks where
 * a key sequence or a click leads. A row queues its keys, then an optional click, and names one
 * expected outcome. That outcome is read from the recorded commands, the text on the screen and
 * the window stack.
 */
#include "filelist/list_fixture.h"

namespace qv::test {
namespace {

enum class After { viewed, list, quitMenu, printMenu, stillOpen };

// A clickRow of -1 means no click. When both are given, the click is queued after the keys.
struct ViewMenuCase {
    std::vector<KeyCode> keys;
    int clickRow = -1, clickCol = -1;
    SimButton button = SimButton::left;
    After after;
};

// What the View menu does with each key and click: View, Abort, or the
// neighbours on the bar (Quit on the left, Print on the right).
TEST(ViewMenu, KeysAndClicks) {
    using namespace key;
    // Down twice comes back to View and Up from View reaches Abort, so the selection wraps.
    // Columns 15 and 32 lead to the neighbours, while column 31 still picks View; the right button
    // closes the menu even over View.
    const ViewMenuCase cases[] = {
        {{ofChar('v')}, -1, -1, SimButton::left, After::viewed},
        {{Enter}, -1, -1, SimButton::left, After::viewed},
        {{Down, Enter}, -1, -1, SimButton::left, After::list},
        {{Up, Enter}, -1, -1, SimButton::left, After::list},
        {{Down, Down, Enter}, -1, -1, SimButton::left, After::viewed},
        {{Esc}, -1, -1, SimButton::left, After::list},
        {{Left}, -1, -1, SimButton::left, After::quitMenu},
        {{Right}, -1, -1, SimButton::left, After::printMenu},
        {{ofChar('x'), ofChar('a')}, -1, -1, SimButton::left, After::stillOpen},
        {{}, 6, 20, SimButton::left, After::viewed},
        {{}, 6, 31, SimButton::left, After::viewed},
        {{}, 8, 20, SimButton::left, After::list},
        {{}, 7, 25, SimButton::left, After::list},
        {{}, 7, 15, SimButton::left, After::quitMenu},
        {{}, 6, 32, SimButton::left, After::printMenu},
        {{}, 6, 20, SimButton::right, After::list},
    };
    for (const ViewMenuCase& c : cases) {
        SimApp t;
        t.writeFile("A.TXT", "a\n");
        t.app().mouse.resetMouse();
        CommandRecorder viewer(t.app(), {Command::viewFile});
        t.sim().mouseMove(0, 0);
        t.type("v");
        for (KeyCode k : c.keys) {
            // A click at this spot picks View, yet Down and Enter must still end in Abort, so the
            // resting pointer may not override the keys.
            t.sim().mouseMove(6, 20);
            t.key(k);
        }
        if (c.clickRow >= 0) {
            t.click(c.clickRow, c.clickCol, c.button);
        }
        t.run([&] { t.app().mainLoop.run(); });
        // c refers to the array element itself, so the pointer difference is the row's index in
        // the table.
        const std::string what = std::to_string(&c - cases);
        // Comparing for equality checks absence too: a row that expects the list also fails if the
        // viewer ran or a neighbouring menu opened.
        EXPECT_EQ(!viewer.seen.empty(), c.after == After::viewed) << what;
        EXPECT_EQ(t.row(5).find("Quit Quenvaril?") != std::string::npos, c.after == After::quitMenu)
            << what;
        EXPECT_EQ(t.row(6).find("[R]edirect to file") != std::string::npos,
                  c.after == After::printMenu)
            << what;
        EXPECT_EQ(t.row(6).substr(17, 11) == "[V]iew file", c.after == After::stillOpen) << what;
        if (c.after == After::viewed || c.after == After::list) {
            EXPECT_TRUE(t.app().screen.windowStack().empty()) << what;
        }
    }
}

}  // namespace
}  // namespace qv::test
