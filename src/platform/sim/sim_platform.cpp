/*
 * Plays a queued script of keys and mouse steps to a program that polls for input. The queueing
 * methods append to one shared deque; waitForInput applies mouse steps itself but only marks a key
 * as arrived, leaving it for takeKey to remove. An exhausted or stuck script ends the run by
 * throwing EndOfScript out of the wait, after which the screen can be read back cell by cell.
 */
#include "platform/sim/sim_platform.h"

#include "platform/us_keyboard.h"

namespace qv {

KeyCode SimKeyboard::takeKey() {
    if (!script_.frontIsKey()) {
        return 0;
    }
    const KeyCode k = script_.steps.front().key;
    script_.steps.pop_front();
    // The flag belongs to the key just removed; left set, the next key would count as waiting
    // without a wait of its own.
    script_.frontArrived = false;
    ++keysTaken;
    return k;
}

void SimInputWait::present() {
    ++frames;
    if (onFrame) {
        onFrame();
    }
}

void SimInputWait::waitForInput() {
    if (onFrame) {
        onFrame();
    }
    // A key taken since the last poll is progress, so the stall count restarts.
    if (keyboard_.keysTaken != lastKeysTaken_) {
        lastKeysTaken_ = keyboard_.keysTaken;
        idlePolls_ = 0;
    }
    if (script_.steps.empty()) {
        stalled = false;
        throw EndOfScript{};
    }
    if (!script_.frontIsKey()) {
        mouse_.apply(script_.steps.front());
        script_.steps.pop_front();
        idlePolls_ = 0;
        return;
    }
    // The first poll only makes the key visible; later polls that find it still untaken fall
    // through to the stall count.
    if (!script_.keyArrived()) {
        script_.frontArrived = true;
        idlePolls_ = 0;
        return;
    }
    // A key is waiting but the program waits for something else (a button).
    clock_.advance(1);
    // With the limit at 100000, the 100001st idle poll in a row throws.
    if (++idlePolls_ > kStallLimit) {
        stalled = true;
        throw EndOfScript{};
    }
}

// A=1 and B=2 give "A=1", NUL, "B=2", NUL, NUL; an empty environment gives a single NUL.
std::string SimSystemInfo::environmentBlock() {
    std::string block;
    for (const auto& [name, value] : environment) {
        block += name;
        block += '=';
        block += value;
        block += '\0';
    }
    block += '\0';
    return block;
}

// Names match exactly, case included; a replaced variable keeps its place in the order.
void SimSystemInfo::setVariable(std::string name, std::string value) {
    for (auto& entry : environment) {
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    }
    environment.emplace_back(std::move(name), std::move(value));
}

SimPlatform::SimPlatform(DosFiles& files, bool colorDisplay)
    : video(colorDisplay), platform_{video, keyboard, mouse,  speaker, clock,
                                     wait,  files,    system, text} {}

void SimPlatform::key(KeyCode k) {
    script.steps.push_back(ScriptStep{.kind = ScriptStep::Kind::key, .key = k});
}

void SimPlatform::typeAhead(KeyCode k) {
    script.steps.push_back(ScriptStep{.kind = ScriptStep::Kind::key, .key = k, .typedAhead = true});
}

void SimPlatform::keys(std::initializer_list<KeyCode> ks) {
    for (KeyCode k : ks) {
        key(k);
    }
}

// "A" queues 1E41h; a line feed becomes Ctrl+J (240Ah), not Enter (1C0Dh).
void SimPlatform::type(std::string_view text) {
    for (char c : text) {
        key(usKeyboard::keyOfByte(static_cast<std::uint8_t>(c)));
    }
}

void SimPlatform::mouseMove(int row, int col) {
    script.steps.push_back(ScriptStep{.kind = ScriptStep::Kind::move, .row = row, .col = col});
}

void SimPlatform::mousePress(SimButton b) {
    script.steps.push_back(ScriptStep{.kind = ScriptStep::Kind::press, .button = b});
}

void SimPlatform::mouseRelease(SimButton b) {
    script.steps.push_back(ScriptStep{.kind = ScriptStep::Kind::release, .button = b});
}

void SimPlatform::mouseWheel(int notches) {
    script.steps.push_back(ScriptStep{.kind = ScriptStep::Kind::wheel, .notches = notches});
}

void SimPlatform::click(int row, int col, SimButton b) {
    mouseMove(row, col);
    mousePress(b);
    mouseRelease(b);
}

std::string SimPlatform::rowText(int row) const {
    std::string text;
    if (row < 0 || row >= kScreenRows) {
        return text;
    }
    const VideoBuffer& vb = video.buffer();
    for (int col = 0; col < kScreenCols; ++col) {
        text += static_cast<char>(vb.at(row, col).ch);
    }
    return text;
}

Cell SimPlatform::cell(int row, int col) const {
    if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) {
        return Cell{};
    }
    return video.buffer().at(row, col);
}

}  // namespace qv
