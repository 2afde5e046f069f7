// Keyboard input, the line editor, number parsing, beeps and timed waits.
// Screens poll; every wait without input goes through InputWait, so nothing spins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Mouse;

// The line editor's record: capacity, length (255 when cancelled), text + CR + NUL.
struct LineBuffer {
    static constexpr std::uint8_t kCancelled = 255;
    explicit LineBuffer(std::uint8_t cap) : capacity(cap), text(cap + 2u, 0) {}
    std::uint8_t capacity;
    std::uint8_t length = 0;
    std::vector<std::uint8_t> text;

    bool cancelled() const { return length == kCancelled; }
    // The characters entered (empty when cancelled).
    std::string str() const;
};

class Input {
public:
    Input(Platform& platform, SettingsRecord& settings, TextScreen& screen, Mouse& mouse);

    KeyCode readKey();
    bool keyWaiting();
    void flushKeys();
    // A key (taken), or nothing when a mouse button is held.
    std::optional<KeyCode> waitKeyOrClick();
    static std::uint8_t toUpper(std::uint8_t ch);
    // Yes/no question: Y is true; N or Esc false; other keys are ignored.
    bool askYesNo();

    // pending: a key the caller already read, taken first as if typed.
    void readLine(LineBuffer& buffer, std::optional<KeyCode> pending = std::nullopt);
    // Fails (with the error beep) on an empty, cancelled or non-numeric entry,
    // more than five characters, or a value above 65,535.
    std::optional<std::uint16_t> parseNumber(const LineBuffer& buffer);
    // The shared number buffer (capacity 3).
    LineBuffer numberBuffer{3};

    void putNumber3(unsigned value);
    void beep(BeepKind kind);
    void delayHundredths(unsigned n);
    // One pass of a waiting loop that found nothing.
    void idle() { platform_.wait.waitForInput(); }

    Platform& platform() { return platform_; }

private:
    Platform& platform_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    Mouse& mouse_;
};

}  // namespace qv
