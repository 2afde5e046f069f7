// Keyboard input, the line editor, number parsing, beeps and timed waits.
// Screens poll; every wait without input goes through InputWait, so nothing spins.
#pragma once

#include <cstddef>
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
    // The capacity the text field can hold, whatever capacity was set to.
    std::size_t usableCapacity() const;
    std::uint8_t capacity;
    std::uint8_t length = 0;
    std::vector<std::uint8_t> text;

    bool cancelled() const { return length == kCancelled; }
    // The characters entered (empty when cancelled).
    std::string str() const;
};

// A typed character that code page 437 has no form for is never taken: it
// beeps when it is asked for.
class Input {
public:
    Input(Platform& platform, SettingsRecord& settings, TextScreen& screen, Mouse& mouse);

    KeyCode readKey();
    bool keyWaiting();
    void flushKeys();
    // A key (taken), or nothing when a mouse button is held.
    std::optional<KeyCode> waitKeyOrClick();
    // As waitKeyOrClick, but a button ends the wait once it is released, so
    // the click that closes a screen acts on nothing below it.
    std::optional<KeyCode> waitKeyOrClickReleased();
    static std::uint8_t toUpper(std::uint8_t ch);
    // Yes/no question: Y is true; N or Esc false; other keys are ignored.
    bool askYesNo();

    // pending: a key the caller already read, taken first as if typed.
    void readLine(LineBuffer& buffer, std::optional<KeyCode> pending = std::nullopt);
    // Fails (with the error beep) on an empty, cancelled or non-numeric entry,
    // more than five characters, or a value above 65,535.
    std::optional<std::uint16_t> parseNumber(const LineBuffer& buffer);
    std::optional<std::uint16_t> parseNumber() { return parseNumber(numberBuffer); }
    // The shared number buffer (capacity 3).
    LineBuffer numberBuffer{3};

    // A number question after its text is shown: the hardware cursor is shown
    // while typing into numberBuffer, then hidden; a cancel gives cancelled
    // (no beep), anything else goes through parseNumber.
    struct NumberAnswer {
        enum class Status { ok, cancelled, invalid } status = Status::invalid;
        std::uint16_t value = 0;
        bool ok() const { return status == Status::ok; }
    };
    NumberAnswer askNumber();

    // Three cells at the output position, leading zeros as blanks; the cursor
    // moves on three columns. Values above 999 show their last three digits.
    void putNumber3(unsigned value);
    void beep(BeepKind kind);
    void delayHundredths(unsigned n);
    // One pass of a waiting loop that found nothing.
    void idle() { platform_.wait.waitForInput(); }

    Platform& platform() { return platform_; }

private:
    // Only after keyWaiting() answered true.
    KeyCode takeKey();
    bool rightButtonHeld();
    void echoChar(std::uint8_t ch);
    void eraseLastChar();
    Platform& platform_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    Mouse& mouse_;
    std::optional<KeyCode> waiting_;  // taken from the keyboard by keyWaiting()
};

// The pause before a repeated mouse action: none at speed 100 or more.
void scrollDelay(Input& input, std::uint8_t mouseScrollSpeed);

}  // namespace qv
