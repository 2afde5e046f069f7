// The speaker service: the program's two beeps.
#pragma once

namespace qv {

enum class BeepKind { done, error };

class Speaker {
public:
    virtual ~Speaker() = default;
    // Two tones of `hundredths` each, numbers as the program states them.
    virtual void beep(BeepKind kind, unsigned tone1, unsigned tone2, unsigned hundredths) = 0;
};

}  // namespace qv
