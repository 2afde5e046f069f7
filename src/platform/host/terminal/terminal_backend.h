// The terminal as the program's video, keyboard, mouse, speaker and input wait.
//
// Frames reach the terminal only when the program asks for input, waits or
// sleeps (present, waitForInput, and the clock's sleep). While the program is
// busy, present() shows at most one frame per kFrameGapMs: the frames between
// cost the terminal more than they tell, and the one held back is shown by the
// next present after the gap or, at once, before any wait. Keys are decoded from
// the terminal's bytes by InputDecoder; keyWaiting() answers from its own queue
// and reads the terminal at most every kPumpIntervalMs, so the print run may ask
// after every character. A terminal cannot read the keyboard's shift and toggle
// LEDs, so shiftFlags() and setShiftFlags() keep a word in memory (starting at 0)
// that the program may save and restore as it likes.
//
// The mouse counts as present on a terminal whose terminfo describes xterm mouse
// reports (kmous), except the Linux console, which reports none without a mouse
// daemon. Reporting (1002/1003 with SGR 1006) is on for the whole session.
//
// While the terminal is smaller than 80 x 25 a notice shows both sizes and
// showing a frame waits (keys typed meanwhile are kept) until it is large enough.
//
// Every read of the terminal is where an end signal that waited for the open
// print jobs is acted on (see platform/host/signals/end_signal.h).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/terminal/frame_renderer.h"
#include "platform/host/terminal/input_decoder.h"
#include "platform/host/terminal/pointer_state.h"
#include "platform/host/terminal/terminal_session.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/mouse_device.h"
#include "platform/speaker.h"
#include "platform/video.h"

namespace qv::term {

// Milliseconds of a monotonic clock.
std::int64_t monotonicMs();

class TerminalBackend final : public Video,
                              public Keyboard,
                              public MouseDevice,
                              public Speaker,
                              public InputWait {
public:
    static constexpr int kPumpIntervalMs = 3;
    static constexpr int kWaitMs = 20;
    static constexpr std::size_t kMaxQueuedKeys = 1024;
    // At most 30 frames a second while busy.
    static constexpr int kFrameGapMs = 34;

    // frameClock paces the frames (milliseconds; tests give a clock of their own).
    explicit TerminalBackend(std::function<std::int64_t()> frameClock = monotonicMs);
    ~TerminalBackend() override;

    // Takes over the terminal. Before this (and after stop) nothing touches it:
    // frames are not shown, no key is waiting and waits only sleep.
    bool start(const TerminalStreams& streams, std::string& error);
    void stop();
    // The program has ended: the terminal given back with the last frame on
    // its normal screen (platform/host/terminal/farewell.h).
    void stopShowingLastFrame();
    bool started() const { return session_ != nullptr; }

    VideoBuffer& buffer() override { return video_; }
    bool colorDisplay() const override;
    int colorCount() const override;

    bool keyWaiting() override;
    // Some microseconds of formatting: far below the terminal read interval.
    static constexpr unsigned kKeyCheckInterval = 8192;
    unsigned keyCheckInterval() const override { return kKeyCheckInterval; }
    KeyCode takeKey() override;
    std::uint16_t shiftFlags() override { return shiftFlags_; }
    void setShiftFlags(std::uint16_t flags) override { shiftFlags_ = flags; }
    void setLineInput(bool active) override;

    bool reset() override;
    void show() override { pointer_.show(); }
    void hide() override { pointer_.hide(); }
    MouseReport position() override;
    void moveTo(int x, int y) override { pointer_.moveTo(x, y); }
    void setHorizontalLimits(int x1, int x2) override { pointer_.setHorizontalLimits(x1, x2); }
    void setVerticalLimits(int y1, int y2) override { pointer_.setVerticalLimits(y1, y2); }
    std::uint16_t pressCount(int button) override;
    int wheelNotches() override;
    void setTextPointer(std::uint16_t screenMask, std::uint16_t cursorMask) override {
        pointer_.setTextPointer(screenMask, cursorMask);
    }

    void beep(BeepKind kind, unsigned tone1, unsigned tone2, unsigned hundredths) override;

    void waitForInput() override;
    void present() override;
    // Shows the frame now, whatever the pace: the program is about to wait.
    void showFrame();

    // The cells as the next frame shows them: the buffer with the pointer cell.
    CellBuffer composedFrame() const;

private:
    void pump(int timeoutMs);
    void pumpIfDue();
    void dispatch();
    void handleSignals();
    void waitWhileTooSmall();
    [[noreturn]] void terminalLost();
    // An end signal that waited for the open print jobs: they are cancelled,
    // the terminal given back, and the program ends by that signal.
    void endIfSignalled();

    VideoBuffer video_{};
    std::unique_ptr<TerminalSession> session_;
    std::optional<FrameRenderer> renderer_;
    InputDecoder decoder_;
    PointerState pointer_;
    std::deque<KeyCode> keys_;
    std::uint16_t shiftFlags_ = 0;
    bool mousePresent_ = false;
    std::int64_t lastPumpMs_ = -1000;
    std::function<std::int64_t()> frameClock_;
    std::optional<std::int64_t> lastFrameMs_;
    int rows_ = 0, cols_ = 0;
    int noticeRows_ = -1, noticeCols_ = -1;
};

// ESCDELAY from the environment when it is a number of milliseconds, else 25.
int escDelayFromEnvironment();

}  // namespace qv::term
