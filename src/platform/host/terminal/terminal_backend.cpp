#include "platform/host/terminal/terminal_backend.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/host/signals/end_signal.h"

namespace qv::term {
namespace {

constexpr int kTooSmallPollMs = 200;

// nanosleep writes the time still to go back into left, so a sleep cut short by a signal resumes
// with the remainder.
void sleepMilliseconds(int ms) {
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace

std::int64_t monotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int escDelayFromEnvironment() {
    const char* text = std::getenv("ESCDELAY");
    // An empty value needs its own test: strtol would read it as 0 and leave end on the closing
    // NUL, which passes as a number.
    if (text == nullptr || *text == '\0') {
        return InputDecoder::kDefaultEscDelayMs;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // "50" passes, while "50ms" stops at the m and "-1" is negative, so both take the default. The
    // cap of 10000 is applied before the cast, so a huge value cannot overflow the int.
    if (*end != '\0' || value < 0) {
        return InputDecoder::kDefaultEscDelayMs;
    }
    return static_cast<int>(std::min(value, 10000L));
}

TerminalBackend::TerminalBackend(std::function<std::int64_t()> frameClock)
    : frameClock_(std::move(frameClock)) {}

TerminalBackend::~TerminalBackend() {
    stop();
}

bool TerminalBackend::start(const TerminalStreams& streams, std::string& error) {
    if (session_ != nullptr) {
        return true;
    }
    session_ = TerminalSession::open(streams, error);
    if (session_ == nullptr) {
        return false;
    }
    renderer_.emplace(session_->displayKind(), session_->pairBase(), session_->utf8());
    decoder_ = InputDecoder(session_->utf8(), escDelayFromEnvironment());
    session_->enableMouse();
    session_->updateSize(rows_, cols_);
    renderer_->invalidate();
    lastFrameMs_.reset();
    return true;
}

void TerminalBackend::stop() {
    renderer_.reset();
    session_.reset();
}

void TerminalBackend::stopShowingLastFrame() {
    if (session_ != nullptr) {
        const FarewellStyle style{session_->displayKind(), session_->pairBase(), session_->utf8()};
        session_->leaveWith(farewellText(video_, style, session_->codes()));
    }
    stop();
}

bool TerminalBackend::colorDisplay() const {
    return session_ != nullptr && session_->displayKind() != DisplayKind::monochrome;
}

int TerminalBackend::colorCount() const {
    return session_ != nullptr ? session_->colorCount() : 0;
}

// ---------------------------------------------------------------- input

void TerminalBackend::terminalLost() {
    // The terminal hung up: nobody can answer, so end as a hangup would.
    host::runEndCleanups();
    // _Exit runs no destructors, so the terminal has to be given back here.
    stop();
    std::_Exit(128 + SIGHUP);
}

void TerminalBackend::endIfSignalled() {
    const int sig = host::pendingEndSignal();
    if (sig == 0) {
        return;
    }
    host::runEndCleanups();
    stop();
    host::endBySignal(sig);
}

void TerminalBackend::pump(int timeoutMs) {
    pollfd fd{session_->inFd(), POLLIN, 0};
    const int ready = ::poll(&fd, 1, timeoutMs);
    endIfSignalled();
    const std::int64_t now = monotonicMs();
    if (ready > 0) {
        // Tested before the hangup bits, so bytes still waiting when the terminal goes are read
        // first.
        if (fd.revents & POLLIN) {
            std::array<char, 4096> bytes;
            const ssize_t n = ::read(fd.fd, bytes.data(), bytes.size());
            if (n > 0) {
                decoder_.feed(std::string_view(bytes.data(), static_cast<std::size_t>(n)), now);
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                terminalLost();
            }
        } else if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            terminalLost();
        }
    }
    // Runs even when nothing was read, so input the decoder holds back for its delay comes out
    // once that has passed.
    decoder_.advance(now);
    dispatch();
    lastPumpMs_ = now;
}

void TerminalBackend::pumpIfDue() {
    if (session_ == nullptr) {
        return;
    }
    const std::int64_t now = monotonicMs();
    // With the last pump at 100, a call at 102 skips the read and one at 103 makes it. In between
    // only a decoder deadline is served, without touching the terminal.
    if (now - lastPumpMs_ >= kPumpIntervalMs) {
        pump(0);
    } else if (decoder_.msUntilDue(now) == 0) {
        decoder_.advance(now);
        dispatch();
    }
}

void TerminalBackend::dispatch() {
    while (decoder_.hasEvent()) {
        const InputEvent event = decoder_.popEvent();
        if (event.type == InputEvent::Type::mouse) {
            pointer_.apply(event.mouse);
        } else if (keys_.size() < kMaxQueuedKeys) {
            // With 1024 keys waiting a new one is dropped; the older ones keep their order.
            keys_.push_back(event.key);
        }
    }
}

bool TerminalBackend::keyWaiting() {
    if (keys_.empty()) {
        pumpIfDue();
    }
    return !keys_.empty();
}

KeyCode TerminalBackend::takeKey() {
    if (keys_.empty()) {
        return 0;
    }
    const KeyCode key = keys_.front();
    keys_.pop_front();
    return key;
}

void TerminalBackend::setLineInput(bool active) {
    if (session_ != nullptr) {
        session_->setSuspendKeyOn(!active);
    }
}

// ---------------------------------------------------------------- mouse

bool TerminalBackend::reset() {
    pointer_.reset();
    // composedFrame() draws the pointer only after this has found a mouse, whatever show() did
    // before.
    mousePresent_ = session_ != nullptr && session_->mouseCapable();
    return mousePresent_;
}

MouseReport TerminalBackend::position() {
    pumpIfDue();
    return pointer_.position();
}

std::uint16_t TerminalBackend::pressCount(int button) {
    pumpIfDue();
    return pointer_.pressCount(button);
}

int TerminalBackend::wheelNotches() {
    pumpIfDue();
    return pointer_.takeWheel();
}

// ---------------------------------------------------------------- speaker

void TerminalBackend::beep(BeepKind, unsigned, unsigned, unsigned) {
    // The two tones cannot be played: one bell stands for both.
    if (session_ != nullptr) {
        session_->ringBell();
    }
}

// ---------------------------------------------------------------- frames

CellBuffer TerminalBackend::composedFrame() const {
    // The pointer is drawn into a copy, so the program's cells keep what lies under it. Row 2,
    // column 5 is cell 165.
    CellBuffer frame = video_.cells;
    if (mousePresent_ && pointer_.visible()) {
        Cell& cell = frame[static_cast<std::size_t>(pointer_.row() * kScreenCols + pointer_.col())];
        cell = pointer_.pointerCell(cell);
    }
    return frame;
}

void TerminalBackend::handleSignals() {
    // Asked first because onContinue raises both flags: raw mode and the alternate screen must be
    // back before the size is taken and anything is drawn. The notice sizes go to -1 so that a
    // notice is drawn again.
    if (session_->takeContinued()) {
        session_->reenter();
        renderer_->invalidate();
        noticeRows_ = noticeCols_ = -1;
    }
    if (session_->takeResized()) {
        session_->updateSize(rows_, cols_);
        renderer_->invalidate();
        noticeRows_ = noticeCols_ = -1;
    }
}

void TerminalBackend::waitWhileTooSmall() {
    while (rows_ < kScreenRows || cols_ < kScreenCols) {
        if (rows_ != noticeRows_ || cols_ != noticeCols_) {
            session_->setCursorVisible(false);
            renderer_->showTooSmall(rows_, cols_);
            noticeRows_ = rows_;
            noticeCols_ = cols_;
        }
        pump(kTooSmallPollMs);  // SIGWINCH ends the poll early
        handleSignals();
        // A resize that sent no signal (a pty resized by its owner) is seen here.
        int rows = 0, cols = 0;
        session_->updateSize(rows, cols);
        if (rows != rows_ || cols != cols_) {
            rows_ = rows;
            cols_ = cols;
        }
    }
    if (noticeRows_ >= 0) {
        renderer_->invalidate();
        noticeRows_ = noticeCols_ = -1;
    }
}

void TerminalBackend::present() {
    if (session_ == nullptr) {
        return;
    }
    // After a frame at 1000, a call at 1033 is too early and one at 1034 is shown.
    if (lastFrameMs_ && frameClock_() - *lastFrameMs_ < kFrameGapMs) {
        return;  // the next present after the gap, or the next wait, shows it
    }
    showFrame();
}

void TerminalBackend::showFrame() {
    if (session_ == nullptr) {
        return;
    }
    handleSignals();
    waitWhileTooSmall();
    const bool cursorVisible = !video_.cursorHidden();
    // The cursor is hidden before the drawing but shown after it, so it appears only at its final
    // place.
    if (!cursorVisible) {
        session_->setCursorVisible(false);
    }
    renderer_->show(composedFrame(), std::clamp(video_.cursorRow, 0, kScreenRows - 1),
                    std::clamp(video_.cursorCol, 0, kScreenCols - 1), cursorVisible);
    if (cursorVisible) {
        session_->setCursorVisible(true);
    }
    lastFrameMs_ = frameClock_();
}

void TerminalBackend::waitForInput() {
    if (session_ == nullptr) {
        sleepMilliseconds(kWaitMs);
        return;
    }
    showFrame();
    // showFrame() may have pumped while the terminal was too small, and a key caught there must
    // not wait out another poll.
    if (!keys_.empty()) {
        return;
    }
    int timeout = kWaitMs;
    const int due = decoder_.msUntilDue(monotonicMs());
    // A deadline 7 ms away cuts the 20 ms wait to 7; a negative answer leaves it at 20.
    if (due >= 0 && due < timeout) {
        timeout = due;
    }
    pump(timeout);
}

}  // namespace qv::term
