// The input wait: what every loop that waits for a key or a button calls, and
// how long work shows its progress.
#pragma once

namespace qv {

class InputWait {
public:
    virtual ~InputWait() = default;
    // Called by every loop that waits for a key or a button and found none:
    // the host shows the frame and blocks a few milliseconds in the terminal
    // read; the simulated backend moves its clock on, applies the next mouse
    // step of its script, and throws its end-of-script signal when the script
    // is empty.
    virtual void waitForInput() = 0;
    // Shows the current frame without waiting (long work that shows progress).
    // The host paces these to at most 30 frames a second; the last frame is
    // always shown before the program waits for input, sleeps or pauses.
    virtual void present() = 0;
};

}  // namespace qv
