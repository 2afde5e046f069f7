// Work under one key that may take long (a search, End, a page of lines
// gigabytes long): from a tenth of a second on, a key typed meanwhile is
// taken, and Esc stops the work; from a quarter of a second on the busy box
// shows (so it is there by 0.3 s) and the frame keeps moving. Nothing waits
// without a way out.
#pragma once

#include <cstdint>
#include <functional>

namespace qv {

class Input;

class WorkWatch {
public:
    static constexpr unsigned kKeysAfter = 10;  // hundredths of a second
    static constexpr unsigned kBoxAfter = 25;

    // showBox: draws the busy box with the share done in per cent (negative
    // when it is not known).
    using ShowBox = std::function<void(int percent)>;

    explicit WorkWatch(Input& input) : input_(input) {}

    // The work of the next key begins.
    void start(ShowBox showBox);
    // Asked now and then by the work; false once it is to stop.
    bool carryOn(int percent = -1);
    bool stopped() const { return stopped_; }
    // No work under way: nothing stands stopped.
    void reset() { stopped_ = false; }

private:
    unsigned elapsed();

    Input& input_;
    ShowBox showBox_;
    std::uint32_t startedAt_ = 0;  // hundredths of the day
    bool boxShown_ = false;
    bool stopped_ = false;
    int percent_ = -1;
};

}  // namespace qv
