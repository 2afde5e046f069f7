// Turns the bytes a terminal sends, with the time they arrived, into BIOS key
// words and mouse reports. Pure: no terminal, no clock; tests feed plain strings.
//
// Alt arrives as ESC + key; a lone ESC becomes Esc once escDelayMs pass with no
// further byte. Every common variant of the cursor, page and function keys is
// accepted whatever terminfo says. Complete escape sequences the decoder does not
// know are swallowed, never turned into keystrokes. Mouse reports are xterm's SGR
// form (1006) and the plain X10 form.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace qv::term {

struct MouseEvent {
    enum class Kind : std::uint8_t { press, release, motion, wheelUp, wheelDown };
    Kind kind = Kind::motion;
    int button = -1;  // 0 left, 1 right, 2 middle; -1 none (motion, wheel, release of all)
    int col = 1;      // terminal cell, 1-based
    int row = 1;
    bool operator==(const MouseEvent&) const = default;
};

struct InputEvent {
    enum class Type : std::uint8_t { key, mouse };
    Type type = Type::key;
    KeyCode key = 0;
    MouseEvent mouse{};
};

class InputDecoder {
public:
    static constexpr int kDefaultEscDelayMs = 25;
    static constexpr std::size_t kMaxSequence = 64;

    explicit InputDecoder(bool utf8 = true, int escDelayMs = kDefaultEscDelayMs);

    // Bytes read from the terminal at nowMs (any monotonic millisecond count).
    void feed(std::string_view bytes, std::int64_t nowMs);
    // Time passing without bytes: resolves a pending lone ESC or a cut-off sequence.
    void advance(std::int64_t nowMs);
    // Milliseconds until advance() would resolve what is pending; -1 when nothing is.
    int msUntilDue(std::int64_t nowMs) const;

    bool hasEvent() const { return !events_.empty(); }
    InputEvent popEvent();
    std::size_t eventCount() const { return events_.size(); }

private:
    enum class Step : std::uint8_t { done, incomplete };
    void parse();
    void resolveTimeout();
    Step parseOne();
    Step parseEscape();
    Step parseCsi();
    Step parseSs3();
    Step parseUtf8();
    Step parseX10Mouse();
    bool droppedOverlong(std::size_t last);
    void interpretCsi(std::string_view params, char final);
    void interpretSgrMouse(std::string_view params, char final);
    void emitKey(KeyCode key);
    void emitMouse(int code, int col, int row, bool release);
    void pushEvent(const InputEvent& e);  // dropped when a flood has filled the queue
    void consume(std::size_t n) { pos_ += n; }

    bool utf8_;
    int escDelayMs_;
    std::string buf_;
    std::size_t pos_ = 0;
    std::int64_t lastByteMs_ = 0;
    bool discardingCsi_ = false;  // an over-long sequence: eat it up to its final byte
    std::deque<InputEvent> events_;
};

}  // namespace qv::term
