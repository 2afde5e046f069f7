// A click that closes a prompt or a screen ends there: the list below it sees
// neither the press nor the held button.
#include <functional>

#include "filelist/list_fixture.h"
#include "screen/mouse.h"

namespace qv::test {
namespace {

struct ClosingClick {
    const char* name;
    // Keys up to the prompt; then the click closes it.
    std::function<void(SimApp&)> open;
    SimButton button;
    bool fromStart;  // through start-up and the title screen
    bool secondTagged = false;
};

void pressEach(SimApp& t, std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) {
        t.sim().mouseMove(0, 0);
        t.key(k);
    }
}

TEST(ClosingClicks, ActOnNothingBelow) {
    using namespace key;
    const ClosingClick cases[] = {
        {"new directory name",
         [](SimApp& t) {
             pressEach(t, {Down, F(5)});
             t.type("zz");
         },
         SimButton::right, false},
        {"rename",
         [](SimApp& t) {
             pressEach(t, {Down, alt('R')});
         },
         SimButton::right, false},
        {"how many copies",
         [](SimApp& t) {
             pressEach(t, {Down, Space, ofChar('#')});
         },
         SimButton::right, false, true},
        {"copy destination",
         [](SimApp& t) {
             pressEach(t, {Down, ofChar('f'), ofChar('c')});
         },
         SimButton::right, false},
        {"preferences box",
         [](SimApp& t) {
             pressEach(t, {Down, alt('U')});
         },
         SimButton::right, false},
        {"title screen, left", [](SimApp&) {}, SimButton::left, true},
        {"title screen, right", [](SimApp&) {}, SimButton::right, true},
    };
    for (const ClosingClick& c : cases) {
        SimApp t;
        t.writeFile("F0.TXT", "0");
        t.writeFile("F1.TXT", "1");
        t.writeFile("MIRV6.DAT", std::string(1, '\x07'));
        const SlotPos second{kFirstSlotRow + 1, kFirstSlotCol};
        t.app().mouse.resetMouse();
        // The pointer rests on the first slot, where start-up puts it.
        t.app().mouse.mouseMoveTo(Mouse::cellToPixel(kFirstSlotCol + 2),
                                  Mouse::cellToPixel(kFirstSlotRow));
        c.open(t);
        // On the first slot: a leaking press would tag it or open its View menu.
        t.click(kFirstSlotRow, kFirstSlotCol + 2, c.button);
        t.run([&] {
            if (c.fromStart) {
                t.app().lifecycle.run();
            } else {
                t.app().mainLoop.run();
            }
        });
        ListPage& page = t.app().listPage;
        EXPECT_FALSE(page.taggedAt(SlotPos{})) << c.name;
        EXPECT_EQ(page.taggedAt(second), c.secondTagged) << c.name;
        EXPECT_EQ(page.cursor, c.fromStart ? SlotPos{} : second) << c.name;
        EXPECT_TRUE(t.app().screen.windowStack().empty()) << c.name;
        EXPECT_FALSE(t.fileExists("ZZ")) << c.name;
    }
}

}  // namespace
}  // namespace qv::test
