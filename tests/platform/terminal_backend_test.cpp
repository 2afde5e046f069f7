// The backend on a pseudo-terminal: what reaches the terminal and what comes back.
#include "platform/host/terminal/terminal_backend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "platform/host/terminal/cp437_glyphs.h"
#include "platform/host/terminal/host_clock.h"
#include "platform/host/terminal/pty_pair.h"

namespace qv::term {
namespace {

class TerminalBackendTest : public testing::Test {
protected:
    void startOn(const char* term, bool noColor = false, bool signals = false) {
        pty_ = PtyPair::open(25, 80);
        ASSERT_NE(pty_, nullptr);
        TerminalStreams streams{pty_->slaveFd(), pty_->slaveFd(), term, signals, noColor};
        std::string error;
        ASSERT_TRUE(backend_.start(streams, error)) << error;
        backend_.present();
        pty_->takeOutput();
    }

    // Waits (as a program does) until a key arrives, at most a second.
    KeyCode nextKey() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!backend_.keyWaiting()) {
            if (std::chrono::steady_clock::now() > until) {
                return 0xFFFF;
            }
            backend_.waitForInput();
        }
        return backend_.takeKey();
    }

    // A frame of its own: the program presents after more than a frame gap.
    void present() {
        nowMs_ += TerminalBackend::kFrameGapMs;
        backend_.present();
    }

    void TearDown() override { backend_.stop(); }

    std::unique_ptr<PtyPair> pty_;
    std::int64_t nowMs_ = 1000;
    TerminalBackend backend_{[this] { return nowMs_; }};
};

// Code points of UTF-8 text; -1 for a malformed byte.
std::u32string decodeUtf8(const std::string& bytes) {
    std::u32string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        if (n == 0 || i + static_cast<std::size_t>(n) > bytes.size()) {
            out.push_back(static_cast<char32_t>(-1));
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k) {
            cp = cp << 6 |
                 (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

TEST_F(TerminalBackendTest, AllBytesReachTheTerminalAsGlyphsNeverAsControls) {
    startOn("xterm-256color");
    VideoBuffer& video = backend_.buffer();
    for (int i = 0; i < 256; ++i) {
        video.cells[static_cast<std::size_t>(i)] =
            Cell{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)};
    }
    present();
    const std::string out = pty_->takeOutput();
    for (char32_t cp : decodeUtf8(out)) {
        ASSERT_NE(cp, static_cast<char32_t>(-1)) << "malformed UTF-8";
        // Only ESC (sequences), BS, CR and LF (cursor motion) are allowed controls.
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        EXPECT_TRUE(!control || cp == 0x1B || cp == 0x08 || cp == '\r' || cp == '\n')
            << "control U+" << std::hex << static_cast<unsigned>(cp);
    }
    const std::u32string text = decodeUtf8(out);
    for (char32_t glyph : {U'\u263A', U'\u2190', U'\u2302', U'\u2554', U'\u00A0', U'\u25A0'}) {
        EXPECT_NE(text.find(glyph), std::u32string::npos) << static_cast<unsigned>(glyph);
    }
}

TEST_F(TerminalBackendTest, OnlyChangedCellsAreSent) {
    startOn("xterm-256color");
    backend_.buffer().at(12, 40) = Cell{0xCD, 0x1E};
    present();
    const std::string out = pty_->takeOutput();
    EXPECT_NE(out.find("\u2550"), std::string::npos);
    EXPECT_LT(out.size(), 64u) << out;
    present();
    EXPECT_EQ(pty_->takeOutput(), "");  // nothing changed, nothing sent
}

// Blanks in a colour are sent as blanks, never as an erase: tmux ignores an
// erase past the end of a line's text, which left the format options shadow's
// top row and the bottom-right cell in their old colours.
TEST_F(TerminalBackendTest, ColouredBlanksAreWrittenNotErased) {
    // The terminal types whose entries say an erase fills with the background.
    for (const char* term : {"xterm-256color", "linux"}) {
        startOn(term);
        VideoBuffer& video = backend_.buffer();
        video.cells.fill(Cell{});
        video.cursorStart = 0x20;
        for (int col = 0; col < kScreenCols; ++col) {
            video.at(24, col) = Cell{'s', 0x31};
        }
        present();
        pty_->takeOutput();
        for (int col = 14; col <= 52; ++col) {
            video.at(7, col) = Cell{' ', 0x1F};  // a shadow's row over blank cells
        }
        video.at(24, 79) = Cell{' ', 0x31};
        video.at(24, 78) = Cell{0x15, 0x31};
        present();
        const std::string out = pty_->takeOutput();
        EXPECT_NE(out.find(std::string(39, ' ')), std::string::npos) << term;
        for (const char* erase : {"X", "K"}) {  // ECH and EL
            EXPECT_FALSE(std::regex_search(out, std::regex(std::string("\x1b\\[[0-9]*") + erase)))
                << term << " erases with " << erase;
        }
        backend_.stop();
    }
}

// The bytes 80h to FFh whose glyphs the terminal was sent.
std::set<int> highGlyphsIn(const std::string& out) {
    std::set<int> found;
    for (char32_t cp : decodeUtf8(out)) {
        for (int b = 0x80; b <= 0xFF; ++b) {
            if (cp437ToUnicode(static_cast<std::uint8_t>(b)) == cp) {
                found.insert(b);
            }
        }
    }
    return found;
}

// While the program is busy, a burst of frames reaches the terminal once per
// frame gap; the frame held back is on screen before the program waits for
// input or sleeps.
TEST_F(TerminalBackendTest, BusyFramesArePacedAndTheLastIsShownBeforeAWait) {
    startOn("xterm-256color");
    HostClock clock(backend_);
    const std::function<void()> waits[] = {[&] { backend_.waitForInput(); },
                                           [&] { clock.sleepHundredths(1); }};
    for (const auto& wait : waits) {
        nowMs_ += 1000;
        // 100 presents 1 ms apart, each with a glyph of its own in one cell.
        for (int i = 0; i < 100; ++i) {
            backend_.buffer().at(10, 40) = Cell{static_cast<std::uint8_t>(0x80 + i), 0x07};
            backend_.present();
            ++nowMs_;
        }
        EXPECT_EQ(highGlyphsIn(pty_->takeOutput()), (std::set<int>{0x80, 0x80 + 34, 0x80 + 68}));
        wait();
        EXPECT_EQ(highGlyphsIn(pty_->takeOutput()), std::set<int>{0x80 + 99});
    }
}

TEST_F(TerminalBackendTest, CursorShownAndHidden) {
    startOn("xterm-256color");
    VideoBuffer& video = backend_.buffer();
    video.cursorStart = 0x20;
    present();
    EXPECT_NE(pty_->takeOutput().find("\x1b[?25l"), std::string::npos);
    video.cursorStart = 6;
    video.cursorRow = 3;
    video.cursorCol = 7;
    present();
    const std::string shown = pty_->takeOutput();
    EXPECT_NE(shown.find("\x1b[?25h"), std::string::npos);
    EXPECT_NE(shown.find("\x1b[4;8H"), std::string::npos);
    video.cursorStart = 0x20;
    present();
    EXPECT_NE(pty_->takeOutput().find("\x1b[?25l"), std::string::npos);
}

TEST_F(TerminalBackendTest, KeysArriveDecoded) {
    startOn("xterm-256color");
    EXPECT_FALSE(backend_.keyWaiting());
    pty_->type("\x1b[Aq\x1b[<0;1;1M");
    EXPECT_EQ(nextKey(), 0x4800);
    EXPECT_EQ(nextKey(), 0x1071);
    pty_->type("\x1b");
    EXPECT_EQ(nextKey(), 0x011B);  // a lone ESC, after the delay
    pty_->type("\x1bx");
    EXPECT_EQ(nextKey(), 0x2D00);
}

TEST_F(TerminalBackendTest, MouseReportsMoveThePointerCell) {
    startOn("xterm-256color");
    ASSERT_TRUE(backend_.reset());
    backend_.show();
    backend_.setTextPointer(0x0000, 0x4F18);
    pty_->type("\x1b[<0;11;6M");
    MouseReport report{};
    for (int i = 0; i < 100 && report.buttons == 0; ++i) {
        backend_.waitForInput();
        report = backend_.position();
    }
    EXPECT_EQ(report.x, 80);
    EXPECT_EQ(report.y, 40);
    EXPECT_EQ(report.buttons, 1);
    EXPECT_EQ(backend_.pressCount(0), 1);
    EXPECT_EQ(backend_.composedFrame()[5 * 80 + 10], (Cell{0x18, 0x4F}));
    backend_.hide();
    EXPECT_EQ(backend_.composedFrame()[5 * 80 + 10], backend_.buffer().at(5, 10));

    pty_->type("\x1b[<65;11;6M\x1b[<65;11;6M");
    int notches = 0;
    for (int i = 0; i < 100 && notches == 0; ++i) {
        backend_.waitForInput();
        notches = backend_.wheelNotches();
    }
    EXPECT_EQ(notches, 2);
}

// The colour count is the terminal's own, also while NO_COLOR shows monochrome.
TEST_F(TerminalBackendTest, MonochromeWithoutColour) {
    startOn("xterm-256color", /*noColor=*/true);
    EXPECT_FALSE(backend_.colorDisplay());
    EXPECT_EQ(backend_.colorCount(), 256);
    backend_.stop();
    startOn("xterm-mono");
    EXPECT_FALSE(backend_.colorDisplay());
    EXPECT_EQ(backend_.colorCount(), 0);
    backend_.stop();
    startOn("xterm");
    EXPECT_TRUE(backend_.colorDisplay());
    EXPECT_EQ(backend_.colorCount(), 8);
}

TEST_F(TerminalBackendTest, SmallTerminalShowsNoticeUntilResized) {
    startOn("xterm-256color", false, /*signals=*/true);
    backend_.buffer().at(0, 0) = Cell{'Q', 0x07};
    pty_->resize(20, 60);
    ::raise(SIGWINCH);
    std::string notice;
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        notice = pty_->takeOutput();
        pty_->resize(30, 100);
        ::raise(SIGWINCH);
    });
    present();  // waits while the terminal is too small
    user.join();
    EXPECT_NE(notice.find("Terminal is 60 x 20."), std::string::npos) << notice;
    EXPECT_NE(notice.find("Quenvaril needs 80 x 25."), std::string::npos);
    EXPECT_NE(pty_->takeOutput().find('Q'), std::string::npos);  // the frame drawn afresh
}

// A terminal type that cannot move the cursor would show only the status
// line: it is refused with what it lacks, before a byte is written or a mode
// of the terminal changed.
// Where the terminal has no alternate screen, the last frame is cleared at
// exit; where it has one, leaving it is enough.
TEST_F(TerminalBackendTest, ScreenClearedAtExitWithoutAnAlternateScreen) {
    for (const char* term : {"vt100", "xterm-256color"}) {
        startOn(term);
        backend_.stop();
        const std::string out = pty_->takeOutput();
        const bool cleared = out.size() >= 6 && out.substr(out.size() - 6) == "\x1b[H\x1b[J";
        EXPECT_EQ(cleared, std::string(term) == "vt100") << term;
    }
}

// At exit the normal screen shows the last frame as the program left it: the
// sign-off in its colours with the cursor after it, or a clear screen with the
// cursor at the top left, whatever the shell had shown before.
TEST_F(TerminalBackendTest, LastFrameStaysOnTheNormalScreenAtExit) {
    const std::string clear = "\x1b[H\x1b[2J";
    const std::string reset = "\x1b(B\x1b[m";
    struct Case {
        const char* name;
        bool signOff;
        int cursorRow, cursorCol;
        std::string shown;
    };
    const Case cases[] = {
        {"sign-off", true, 5, 7,
         clear + "\x1b[5;1H" + reset + "       " + reset + "\x1b[34m\x1b[46mQuenvaril V6.3" +
             reset + "\x1b[6;8H"},
        {"cleared", false, 0, 0, clear + "\x1b[1;1H"},
    };
    for (const Case& c : cases) {
        startOn("xterm-256color");
        VideoBuffer& video = backend_.buffer();
        video.cells.fill(Cell{' ', 0x07});
        if (c.signOff) {
            const std::string signOff = "Quenvaril V6.3";
            for (std::size_t i = 0; i < signOff.size(); ++i) {
                video.at(4, 7 + static_cast<int>(i)) =
                    Cell{static_cast<std::uint8_t>(signOff[i]), 0x31};
            }
        }
        video.cursorRow = c.cursorRow;
        video.cursorCol = c.cursorCol;
        present();
        pty_->takeOutput();
        backend_.stopShowingLastFrame();
        const std::string out = pty_->takeOutput();
        const std::size_t left = out.find("\x1b[?1049l");
        ASSERT_NE(left, std::string::npos) << c.name;
        EXPECT_EQ(out.substr(out.find(clear, left)), c.shown) << c.name;
    }
}

TEST(TerminalBackendWithoutTerminal, TerminalThatCannotAddressTheCursorIsRefused) {
    auto pty = PtyPair::open(25, 80);
    ASSERT_NE(pty, nullptr);
    termios before{};
    ASSERT_EQ(::tcgetattr(pty->slaveFd(), &before), 0);
    TerminalBackend backend;
    TerminalStreams streams{pty->slaveFd(), pty->slaveFd(), "dumb", false, false};
    std::string error;
    EXPECT_FALSE(backend.start(streams, error));
    EXPECT_EQ(error, "terminal type \"dumb\" cannot move the cursor (it has no cup capability)");
    EXPECT_EQ(pty->takeOutput(), "");
    termios after{};
    ASSERT_EQ(::tcgetattr(pty->slaveFd(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST(TerminalBackendWithoutTerminal, NothingIsTouchedBeforeStart) {
    TerminalBackend backend;
    EXPECT_FALSE(backend.keyWaiting());
    EXPECT_FALSE(backend.reset());
    EXPECT_FALSE(backend.colorDisplay());
    EXPECT_EQ(backend.colorCount(), 0);
    backend.present();
    backend.waitForInput();  // sleeps briefly instead of spinning
    std::string error;
    TerminalStreams streams{-1, -1, "", false, false};
    EXPECT_FALSE(backend.start(streams, error));
    EXPECT_EQ(error, "standard input and output must be a terminal");
}

}  // namespace
}  // namespace qv::term
