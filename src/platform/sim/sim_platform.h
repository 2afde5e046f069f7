// The simulated backend for tests: an in-memory screen, a script of keys and
// mouse steps, a virtual clock, recorded beeps and a settable environment.
// Files are real: the caller hands in a DosFiles (the POSIX view over a
// temporary directory).
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/posix/iconv_text.h"
#include "platform/platform.h"

namespace qv {

// Thrown by waitForInput when the script has run out (or the program has
// waited on without taking anything for kStallLimit polls): the test catches
// it and inspects the screen.
class EndOfScript : public std::exception {
public:
    const char* what() const noexcept override { return "end of script"; }
};

enum class SimButton { left = 0, right = 1, middle = 2 };

struct ScriptStep {
    enum class Kind { key, move, press, release, wheel };
    Kind kind = Kind::key;
    KeyCode key = 0;
    int row = 0, col = 0;  // move: the cell the pointer goes to
    SimButton button = SimButton::left;
    bool typedAhead = false;  // key: waiting without a wait first
    int notches = 0;          // wheel: negative up, positive down
};

class SimVideo : public Video {
public:
    explicit SimVideo(bool color) : colors(color ? 16 : 0), color_(color) {}
    VideoBuffer& buffer() override { return buffer_; }
    const VideoBuffer& buffer() const { return buffer_; }
    bool colorDisplay() const override { return color_; }
    int colorCount() const override { return colors; }
    int colors;

private:
    VideoBuffer buffer_{};
    bool color_;
};

// The virtual clock: changes only when the test sets it, when the program
// sleeps, and when a poll finds no input.
class SimClock : public Clock {
public:
    SystemDateTime now() override { return now_; }
    void sleepHundredths(unsigned hundredths) override;
    void set(const SystemDateTime& t) { now_ = t; }
    // Moves on, carrying into the date (month lengths, leap years, weekday).
    void advance(unsigned hundredths);
    // Hundredths the clock has moved on since construction.
    std::uint64_t elapsed() const { return elapsed_; }
    // Called at every sleep: a test reads what a timed message shows.
    std::function<void()> onSleep;

private:
    SystemDateTime now_{2024, 3, 15, 5, 10, 30, 0, 0};
    std::uint64_t elapsed_ = 0;
};

class SimMouse : public MouseDevice {
public:
    bool reset() override;
    void show() override;
    void hide() override;
    MouseReport position() override;
    void moveTo(int x, int y) override;
    void setHorizontalLimits(int x1, int x2) override;
    void setVerticalLimits(int y1, int y2) override;
    std::uint16_t pressCount(int button) override;
    void setTextPointer(std::uint16_t screenMask, std::uint16_t cursorMask) override;
    int wheelNotches() override { return std::exchange(wheel, 0); }

    void apply(const ScriptStep& step);

    bool installed = true;  // whether reset() finds a mouse
    int resets = 0;
    int pointerCounter = -1;  // the driver's show counter: visible at 0
    bool visible() const { return pointerCounter == 0; }
    int x = 320, y = 96;
    std::uint16_t buttons = 0;
    int xMin = 0, xMax = 639, yMin = 0, yMax = 199;
    std::uint16_t screenMask = 0xFFFF, cursorMask = 0x7700;
    int wheel = 0;  // notches turned and not yet asked for

private:
    void clampPosition();
    std::uint16_t presses_[3] = {0, 0, 0};
};

// Keys are typed while the program waits: the key at the front arrives at the
// next waitForInput, so a flush of type-ahead never eats a scripted key. A key
// queued with typeAhead() is waiting at once (a key pressed while the program
// works, such as Esc during a print run).
class SimScript {
public:
    std::deque<ScriptStep> steps;
    bool frontArrived = false;
    bool frontIsKey() const {
        return !steps.empty() && steps.front().kind == ScriptStep::Kind::key;
    }
    bool holdsKey() const {
        return std::any_of(steps.begin(), steps.end(),
                           [](const ScriptStep& s) { return s.kind == ScriptStep::Kind::key; });
    }
    bool keyArrived() const { return frontIsKey() && (frontArrived || steps.front().typedAhead); }
};

class SimKeyboard : public Keyboard {
public:
    explicit SimKeyboard(SimScript& script) : script_(script) {}
    bool keyWaiting() override { return script_.keyArrived(); }
    // Exact while the script still holds a key. With none left nothing can
    // arrive while the program works, so a print run need not keep asking.
    static constexpr unsigned kNoKeysCheckInterval = 1024;
    unsigned keyCheckInterval() const override {
        return script_.holdsKey() ? 1 : kNoKeysCheckInterval;
    }
    KeyCode takeKey() override;
    std::uint16_t shiftFlags() override { return flags; }
    void setShiftFlags(std::uint16_t f) override { flags = f; }
    std::uint16_t flags = 0;
    int keysTaken = 0;

private:
    SimScript& script_;
};

class SimInputWait : public InputWait {
public:
    // Consecutive polls without a step taken before the run counts as stuck.
    static constexpr int kStallLimit = 100000;
    SimInputWait(SimScript& script, SimMouse& mouse, SimClock& clock, SimKeyboard& keyboard)
        : script_(script), mouse_(mouse), clock_(clock), keyboard_(keyboard) {}
    void waitForInput() override;
    void present() override;
    int frames = 0;
    // Called wherever the host shows a frame (every wait, before the script
    // moves on, and every present): a test looks at each screen shown.
    std::function<void()> onFrame;
    bool stalled = false;  // the last EndOfScript came from kStallLimit

private:
    SimScript& script_;
    SimMouse& mouse_;
    SimClock& clock_;
    SimKeyboard& keyboard_;
    int idlePolls_ = 0;
    int lastKeysTaken_ = 0;
};

struct Beep {
    BeepKind kind;
    unsigned tone1, tone2, hundredths;
    bool operator==(const Beep&) const = default;
};

class SimSpeaker : public Speaker {
public:
    void beep(BeepKind kind, unsigned tone1, unsigned tone2, unsigned hundredths) override {
        beeps.push_back(Beep{kind, tone1, tone2, hundredths});
    }
    std::vector<Beep> beeps;
};

class SimSystemInfo : public SystemInfo {
public:
    std::string environmentBlock() override;
    std::uint8_t dosMajor() override { return major; }
    std::uint8_t dosMinor() override { return minor; }
    // NAME=VALUE pairs, in the order given.
    std::vector<std::pair<std::string, std::string>> environment;
    void setVariable(std::string name, std::string value);
    std::uint8_t major = 6, minor = 22;
};

class SimPlatform {
public:
    explicit SimPlatform(DosFiles& files, bool colorDisplay = true);
    SimPlatform(const SimPlatform&) = delete;
    SimPlatform& operator=(const SimPlatform&) = delete;

    Platform& platform() { return platform_; }

    // ---- script
    void key(KeyCode k);
    // A key that is waiting at once, before the program waits.
    void typeAhead(KeyCode k);
    void keys(std::initializer_list<KeyCode> ks);
    // Each byte as the key a US keyboard gives for it: the word the terminal
    // backend delivers for the same byte.
    void type(std::string_view text);
    void mouseMove(int row, int col);
    void mousePress(SimButton b = SimButton::left);
    void mouseRelease(SimButton b = SimButton::left);
    // Move, press, release: three steps, so the press is seen by one poll at least.
    void click(int row, int col, SimButton b = SimButton::left);
    // Turns the wheel: negative notches up, positive down.
    void mouseWheel(int notches);
    bool scriptEmpty() const { return script.steps.empty(); }

    // ---- inspection
    // The row's 80 character bytes as they are (CP437).
    std::string rowText(int row) const;
    Cell cell(int row, int col) const;
    std::vector<Beep> beeps() const { return speaker.beeps; }

    SimVideo video;
    SimScript script;
    SimKeyboard keyboard{script};
    SimMouse mouse;
    SimSpeaker speaker;
    SimClock clock;
    SimInputWait wait{script, mouse, clock, keyboard};
    SimSystemInfo system;
    IconvText text;  // the host's converter: files are real here as well

private:
    Platform platform_;
};

}  // namespace qv
