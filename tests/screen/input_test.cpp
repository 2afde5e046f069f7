/*
 * Scripts keys and mouse buttons into a simulated program, then calls the line reader, number
 * prompts, beeps and delays and checks what they leave behind. A call that may wait for a key goes
 * inside run(), which returns false when the call came back by itself and true when the script ran
 * out first, so the keys are queued beforehand. Results are read from the LineBuffer, the screen,
 * the list of beeps and the simulated clock.
 */
#include "screen/input.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "support/sim_app.h"

namespace qv {
namespace {

using test::SimApp;

const Beep kErrorBeep{BeepKind::error, 392, 196, 10};
const Beep kDoneBeep{BeepKind::done, 523, 261, 10};

// Takes n raw bytes without regard to length, so a test also sees the CR and NUL behind the text.
// n must not go past the end of b.text.
std::string bytesOf(const LineBuffer& b, std::size_t n) {
    return std::string(b.text.begin(), b.text.begin() + static_cast<std::ptrdiff_t>(n));
}

class InputTest : public ::testing::Test {
protected:
    Input& input() { return t.app().input; }
    // Runs readLine from (row, col); true when it returned by itself.
    bool readLineAt(LineBuffer& buffer, int row, int col,
                    std::optional<KeyCode> pending = std::nullopt) {
        t.app().screen.moveTo(row, col);
        return !t.run([&] { input().readLine(buffer, pending); });
    }
    SimApp t;
};

// With room for 3, the 4 is dropped, Backspace takes off the 3 and the 9 fills its place: 129. The
// length leaves out the CR and NUL. The entry starts at column 20, so the cursor ends at 23.
TEST_F(InputTest, ReadLineKeepsToCapacityAndEndsWithCrNul) {
    LineBuffer buffer(3);
    t.type("1234");
    t.keys({key::Backspace});
    t.type("9\r");
    ASSERT_TRUE(readLineAt(buffer, 10, 20));
    EXPECT_EQ(buffer.length, 3);
    EXPECT_EQ(bytesOf(buffer, 5), std::string("129\r\0", 5));
    EXPECT_EQ(buffer.str(), "129");
    EXPECT_EQ(t.row(10).substr(20, 4), "129 ");
    EXPECT_EQ(t.app().screen.cursorCol, 23);
    EXPECT_TRUE(t.beeps().empty());  // a full buffer ignores silently
}

// The typed 77 must not reach the buffer: the old 42 with its CR stays and the length becomes 255.
// A caller therefore has to ask cancelled() before it uses length as a count.
TEST_F(InputTest, CancelLeavesTheOldText) {
    struct Case {
        const char* name;
        std::function<void(SimApp&)> script;
    };
    const Case cases[] = {
        {"Esc",
         [](SimApp& s) {
             s.type("77");
             s.keys({key::Esc});
         }},
        {"right button",
         [](SimApp& s) {
             s.app().mouse.resetMouse();
             s.type("77");
             s.sim().mousePress(SimButton::right);
         }},
        {"swapped left button",
         [](SimApp& s) {
             s.app().settings.setSwapButtons(1);
             s.app().mouse.resetMouse();
             s.type("77");
             s.sim().mousePress(SimButton::left);
         }},
    };
    for (const Case& c : cases) {
        SimApp s;
        LineBuffer buffer(3);
        buffer.text = {'4', '2', '\r', 0, 0};
        buffer.length = 2;
        c.script(s);
        ASSERT_FALSE(s.run([&] { s.app().input.readLine(buffer); })) << c.name;
        EXPECT_EQ(buffer.length, 255) << c.name;
        EXPECT_TRUE(buffer.cancelled());
        EXPECT_EQ(bytesOf(buffer, 4), std::string("42\r\0", 4)) << c.name;
    }
}

TEST_F(InputTest, PlainLeftButtonDoesNotCancel) {
    t.app().mouse.resetMouse();
    LineBuffer buffer(5);
    t.sim().mousePress(SimButton::left);
    t.sim().mouseRelease(SimButton::left);
    t.type("ok\r");
    ASSERT_TRUE(readLineAt(buffer, 1, 1));
    EXPECT_EQ(buffer.str(), "ok");
}

// Of the control codes sent, 1Ah and 1Ch to 1Fh are stored, as is FFh; the others, Tab among them,
// are dropped, and so are F1 and Up. Left rubs out like Backspace: x goes and y takes its column.
// The pending p comes before the scripted keys.
TEST_F(InputTest, ReadLineAcceptsAndIgnoresByCharacterCode) {
    LineBuffer buffer(10);
    t.keys({key::ctrl('a'), key::Tab, key::make(0, 0x0C), key::make(0, 0x0E), key::make(0, 0x19),
            key::make(0, 0x1A), key::make(0, 0x1C), key::make(0, 0x1D), key::make(0, 0x1E),
            key::make(0, 0x1F), key::make(0, 0xFF), key::F(1), key::Up, key::ofChar('x'), key::Left,
            key::ofChar('y'), key::Enter});
    ASSERT_TRUE(readLineAt(buffer, 2, 0, key::ofChar('p')));
    EXPECT_EQ(buffer.str(), "p\x1A\x1C\x1D\x1E\x1F\xFFy");
    EXPECT_EQ(t.row(2).substr(0, 9), "p\x1A\x1C\x1D\x1E\x1F\xFFy ");
}

TEST_F(InputTest, BackspaceWrapsToColumn79OfTheRowAbove) {
    LineBuffer buffer(5);
    t.app().screen.currentAttr = 0x1F;
    t.type("ab");
    t.keys({key::Backspace});
    // No Enter is sent, so run() is expected to return true, and the screen is seen with the entry
    // still open.
    ASSERT_TRUE(t.run([&] {
        t.app().screen.moveTo(5, 79);
        input().readLine(buffer);
    }));
    EXPECT_EQ(t.cell(5, 79), (Cell{'a', 0x1F}));
    EXPECT_EQ(t.cell(6, 0), (Cell{' ', 0x1F}));
    EXPECT_EQ(t.app().screen.cursorRow, 6);
    EXPECT_EQ(t.app().screen.cursorCol, 0);

    // Here the first Backspace clears column 0 of row 6, the second steps back to row 5, column
    // 79, and the third finds nothing left to delete and must not move the cursor.
    SimApp second;
    second.type("ab");
    second.keys({key::Backspace, key::Backspace, key::Backspace});
    second.app().screen.moveTo(5, 79);
    ASSERT_TRUE(second.run([&] { second.app().input.readLine(buffer); }));
    EXPECT_EQ(second.cell(5, 79).ch, ' ');
    EXPECT_EQ(second.app().screen.cursorRow, 5);
    EXPECT_EQ(second.app().screen.cursorCol, 79);
}

// The value must fit 16 bits: 65535 passes, 65536 does not. Empty text, a space or a letter is
// refused too, with one error beep. As 0 is a valid result, test the optional and not the value.
TEST_F(InputTest, ParseNumberTable) {
    struct Case {
        std::string typed;
        std::optional<std::uint16_t> value;
    };
    const Case cases[] = {
        {"00065", 65},
        {"65535", 65535},
        {"65536", std::nullopt},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {"123456", std::nullopt},
        {"0", 0},
        {" 1", std::nullopt},
        {"99999", std::nullopt},
    };
    for (const Case& c : cases) {
        SimApp s;
        LineBuffer buffer(6);
        std::copy(c.typed.begin(), c.typed.end(), buffer.text.begin());
        buffer.length = static_cast<std::uint8_t>(c.typed.size());
        EXPECT_EQ(s.app().input.parseNumber(buffer), c.value) << c.typed;
        EXPECT_EQ(s.beeps().size(), c.value ? 0u : 1u) << c.typed;
        if (!c.value) {
            EXPECT_EQ(s.beeps()[0], kErrorBeep);
        }
    }
    // parseNumber beeps for a cancelled buffer as well, so a caller that wants Esc to be silent
    // has to look for the cancel first, as the askNumber test below expects.
    LineBuffer cancelled(3);
    cancelled.length = LineBuffer::kCancelled;
    EXPECT_EQ(input().parseNumber(cancelled), std::nullopt);
    EXPECT_EQ(t.beeps().size(), 1u);
}

TEST_F(InputTest, AskNumberShowsTheCursorAndTellsCancelFromError) {
    t.type("42\r");
    Input::NumberAnswer answer;
    ASSERT_FALSE(t.run([&] {
        t.app().screen.moveTo(3, 3);
        answer = input().askNumber();
    }));
    EXPECT_TRUE(answer.ok());
    EXPECT_EQ(answer.value, 42);
    EXPECT_TRUE(t.sim().video.buffer().cursorHidden());

    t.keys({key::Esc});
    ASSERT_FALSE(t.run([&] { answer = input().askNumber(); }));
    EXPECT_EQ(answer.status, Input::NumberAnswer::Status::cancelled);
    t.keys({key::Enter});
    ASSERT_FALSE(t.run([&] { answer = input().askNumber(); }));
    EXPECT_EQ(answer.status, Input::NumberAnswer::Status::invalid);
    EXPECT_EQ(t.beeps().size(), 1u);  // the empty entry only
}

// The number is set to the right in three cells, so the cursor moves from 10 to 13 whatever the
// value.
TEST_F(InputTest, PutNumber3Table) {
    const std::pair<unsigned, std::string> cases[] = {
        {7, "  7"}, {105, "105"}, {0, "  0"}, {40, " 40"}, {999, "999"}};
    for (const auto& [value, text] : cases) {
        t.app().screen.moveTo(1, 10);
        input().putNumber3(value);
        EXPECT_EQ(t.row(1).substr(10, 3), text) << value;
        EXPECT_EQ(t.app().screen.cursorCol, 13);
    }
}

TEST_F(InputTest, BeepsPlayTwoTonesAndTakeTheirTime) {
    input().beep(BeepKind::error);
    input().beep(BeepKind::done);
    EXPECT_EQ(t.beeps(), (std::vector<Beep>{kErrorBeep, kDoneBeep}));
    // Two beeps of two tones, 10 hundredths each, come to 40.
    EXPECT_GE(t.sim().clock.elapsed(), 40u);

    SimApp quiet;
    quiet.app().settings.setSoundOff(1);
    quiet.app().input.beep(BeepKind::error);
    quiet.app().input.beep(BeepKind::done);
    EXPECT_TRUE(quiet.beeps().empty());
    EXPECT_EQ(quiet.sim().clock.elapsed(), 0u);
}

// The wait aims at a time of day, and the sum carries through seconds, minutes and hour. From
// 23:59:59.95 the target becomes 00:00:00.05, which already lies behind the clock, so nothing is
// waited.
TEST_F(InputTest, DelayCarriesAcrossAMinuteAndEndsAtMidnight) {
    struct Case {
        SystemDateTime start;
        unsigned n;
        std::uint64_t elapsed;
    };
    const Case cases[] = {
        {{2024, 3, 15, 5, 10, 59, 59, 95}, 10, 10},  // 10:59:59.95 -> 11:00:00.05
        {{2024, 3, 15, 5, 12, 30, 10, 0}, 90, 90},
        {{2024, 3, 15, 5, 23, 59, 59, 95}, 10, 0},  // the target wrapped: at once
        {{2024, 3, 15, 5, 8, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SimApp s;
        s.sim().clock.set(c.start);
        s.app().input.delayHundredths(c.n);
        EXPECT_EQ(s.sim().clock.elapsed(), c.elapsed) << int(c.start.hour) << " " << c.n;
    }
}

// A clock set back during a wait (the host's time adjusted) must not hold the
// program for the hour it went back.
TEST_F(InputTest, DelayEndsWhenTheClockIsSetBack) {
    class BackwardsClock : public Clock {
    public:
        // The first reading is 10:00, each later one 9:00, so this clock never reaches the target
        // of 10:00:00.50. Only the time slept can end the wait.
        SystemDateTime now() override {
            return calls++ == 0 ? SystemDateTime{2024, 3, 15, 5, 10, 0, 0, 0}
                                : SystemDateTime{2024, 3, 15, 5, 9, 0, 0, 0};
        }
        void sleepHundredths(unsigned hundredths) override { slept += hundredths; }
        int calls = 0;
        unsigned slept = 0;
    } clock;
    Platform platform = t.sim().platform();
    Platform withClock{platform.video, platform.keyboard, platform.mouse,  platform.speaker, clock,
                       platform.wait,  platform.files,    platform.system, platform.text};
    Input delaying(withClock, t.app().settings, t.app().screen, t.app().mouse);
    delaying.delayHundredths(50);
    EXPECT_GE(clock.slept, 50u);
    EXPECT_LE(clock.slept, 150u);
}

TEST_F(InputTest, KeysFlushWaitAndAnswer) {
    // One flush takes at most 120 keys: of 130 waiting, 10 stay.
    for (int i = 0; i < 130; ++i) {
        t.sim().typeAhead(key::ofChar('k'));
    }
    input().flushKeys();
    EXPECT_EQ(t.sim().script.steps.size(), 10u);
    t.sim().script.steps.clear();
    input().flushKeys();  // nothing waiting: returns at once
    // Esc is already waiting while y is scripted to come later, so the flush must take the first
    // and leave the second.
    t.sim().typeAhead(key::Esc);
    t.type("y");
    input().flushKeys();  // the answer typed after the prompt stays
    ASSERT_EQ(t.sim().script.steps.size(), 1u);
    // A y left over would answer askYesNo before q is read.
    t.sim().script.steps.clear();

    t.type("qY");
    bool yes = false;
    ASSERT_FALSE(t.run([&] { yes = input().askYesNo(); }));
    EXPECT_TRUE(yes);
    for (KeyCode no : {key::ofChar('n'), key::Esc}) {
        t.keys({key::Space, no});
        // Preset to true, so that the false below can only come from askYesNo.
        yes = true;
        ASSERT_FALSE(t.run([&] { yes = input().askYesNo(); }));
        EXPECT_FALSE(yes);
    }
    EXPECT_TRUE(t.run([&] { input().readKey(); }));

    // { follows z in ASCII and tests the upper edge of the range; E4h, outside ASCII, stays as it
    // is.
    EXPECT_EQ(Input::toUpper('a'), 'A');
    EXPECT_EQ(Input::toUpper('z'), 'Z');
    EXPECT_EQ(Input::toUpper('{'), '{');
    EXPECT_EQ(Input::toUpper(0xE4), 0xE4);
}

TEST_F(InputTest, WaitKeyOrClickTakesAKeyOrStopsOnAHeldButton) {
    t.app().mouse.resetMouse();
    t.type("x");
    std::optional<KeyCode> got;
    ASSERT_FALSE(t.run([&] { got = input().waitKeyOrClick(); }));
    EXPECT_EQ(got, key::ofChar('x'));

    // The click ends the wait without a key. Its release is still in the script until
    // waitButtonsUp takes it, and z must survive both calls.
    t.click(4, 4);
    t.type("z");
    ASSERT_FALSE(t.run([&] { got = input().waitKeyOrClick(); }));
    EXPECT_EQ(got, std::nullopt);
    t.app().mouse.waitButtonsUp();  // takes the release, not the key behind it
    ASSERT_EQ(t.sim().script.steps.size(), 1u);
    EXPECT_EQ(t.sim().script.steps.front().key, key::ofChar('z'));
}

}  // namespace
}  // namespace qv
