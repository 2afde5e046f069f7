/*
 * Turns polled keyboard and mouse state into single keys, edited lines and numbers, and makes the
 * beeps and timed pauses. Keys pass through a one-key slot, waiting_, which keyWaiting fills and
 * takeKey empties, so the first must answer true before the second is called. The loops that wait
 * for input call idle on a pass that found nothing. A number question runs the line editor on the
 * shared buffer and then parses what the editor left there.
 */
#include "screen/input.h"

#include <algorithm>

#include "screen/keys.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

// Bounds flushKeys, so a key held down and repeating cannot keep it running.
constexpr int kFlushLimit = 120;
// Five digits give at most 99,999, which cannot overflow the unsigned sum, so parseNumber can test
// the 16-bit limit after its loop.
constexpr std::size_t kMaxNumberDigits = 5;
constexpr unsigned kToneHundredths = 10;
constexpr unsigned kErrorTones[] = {392, 196};
constexpr unsigned kDoneTones[] = {523, 261};
// A clock set back during a wait must not stall the program for hours.
constexpr unsigned kDelaySlackSteps = 100;

// 0x1B is left out of the low codes because it is Esc, which ends the line.
bool acceptedInLine(std::uint8_t ch) {
    return ch >= 0x20 || ch == 0x1A || (ch >= 0x1C && ch <= 0x1F);
}

struct TimeOfDay {
    int hour, minute, second, hundredths;
};

// Hours and minutes decide when they differ; seconds count only within the same minute. For a
// target of 10:00:59.95, a clock at 10:01:00.02 has reached it, since 601 minutes exceed 600,
// although its seconds are lower.
bool reached(const SystemDateTime& now, const TimeOfDay& target) {
    const int nowHm = now.hour * 60 + now.minute;
    const int targetHm = target.hour * 60 + target.minute;
    if (nowHm != targetHm) {
        return nowHm > targetHm;
    }
    return now.second * 100 + now.hundredths >= target.second * 100 + target.hundredths;
}

}  // namespace

// Two bytes of text are kept for the CR and NUL. A capacity of 3 with 5 bytes of text gives 3,
// with 4 bytes only 2; the test for less than 2 keeps the unsigned subtraction from wrapping.
std::size_t LineBuffer::usableCapacity() const {
    return std::min<std::size_t>(capacity, text.size() < 2 ? 0 : text.size() - 2);
}

std::string LineBuffer::str() const {
    if (cancelled()) {
        return {};
    }
    // length can be set apart from text, so it is cut to what text really holds.
    const std::size_t n = std::min<std::size_t>(length, text.size());
    return std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

Input::Input(Platform& platform, SettingsRecord& settings, TextScreen& screen, Mouse& mouse)
    : platform_(platform), settings_(settings), screen_(screen), mouse_(mouse) {}

KeyCode Input::readKey() {
    while (!keyWaiting()) {
        idle();
    }
    return takeKey();
}

// A key moved into the slot stays there until takeKey, so asking again gives the same answer and
// takes nothing more from the keyboard. Characters without a form are dropped here, one beep each,
// until a usable key turns up or the keyboard has none.
bool Input::keyWaiting() {
    while (!waiting_ && platform_.keyboard.keyWaiting()) {
        const KeyCode k = platform_.keyboard.takeKey();
        if (k == key::noForm) {
            beep(BeepKind::error);
        } else {
            waiting_ = k;
        }
    }
    return waiting_.has_value();
}

KeyCode Input::takeKey() {
    const KeyCode k = waiting_.value_or(0);
    waiting_.reset();
    return k;
}

// Going through keyWaiting also clears a key already in the slot, not just those still in the
// keyboard.
void Input::flushKeys() {
    for (int i = 0; i < kFlushLimit && keyWaiting(); ++i) {
        takeKey();
    }
}

std::optional<KeyCode> Input::waitKeyOrClick() {
    for (;;) {
        mouse_.pollMouse();
        // The mouse is tested before the keyboard, so with both at hand the button wins and the
        // key is left for the next reader.
        if (mouse_.present && mouse_.any != 0) {
            return std::nullopt;
        }
        if (keyWaiting()) {
            return takeKey();
        }
        idle();
    }
}

std::optional<KeyCode> Input::waitKeyOrClickReleased() {
    const std::optional<KeyCode> k = waitKeyOrClick();
    if (!k) {
        mouse_.waitButtonsUp();
    }
    return k;
}

// Only ASCII letters change; accented letters of code page 437 come back as they are.
std::uint8_t Input::toUpper(std::uint8_t ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<std::uint8_t>(ch - 0x20) : ch;
}

bool Input::askYesNo() {
    for (;;) {
        const std::uint8_t ch = toUpper(key::charOf(readKey()));
        if (ch == 'Y') {
            return true;
        }
        if (ch == 'N' || ch == key::kEsc) {
            return false;
        }
    }
}

bool Input::rightButtonHeld() {
    if (!mouse_.present) {
        return false;
    }
    // Polled afresh, because right holds only the state of the last poll.
    mouse_.pollMouse();
    return mouse_.right == 1;
}

// The cursor is moved on by hand, from the last column to the start of the next row.
void Input::echoChar(std::uint8_t ch) {
    screen_.putChar(ch);
    int row = screen_.cursorRow;
    int col = screen_.cursorCol + 1;
    if (col > kScreenCols - 1) {
        col = 0;
        ++row;
    }
    screen_.moveTo(row, col);
}

// Steps back the way echoChar went, including from column 0 to the end of the row above, so a line
// that wrapped can be erased.
void Input::eraseLastChar() {
    int row = screen_.cursorRow;
    int col = screen_.cursorCol - 1;
    if (col < 0) {
        col = kScreenCols - 1;
        --row;
    }
    screen_.moveTo(row, col);
    screen_.putChar(' ');
    screen_.moveTo(row, col);
}

namespace {

// The keyboard in line-input mode for as long as one readLine runs, however it ends.
class LineInputScope {
public:
    explicit LineInputScope(Keyboard& keyboard) : keyboard_(keyboard) {
        keyboard_.setLineInput(true);
    }
    // The mode is switched off, not put back to an earlier state, so these scopes must not nest.
    ~LineInputScope() { keyboard_.setLineInput(false); }
    LineInputScope(const LineInputScope&) = delete;
    LineInputScope& operator=(const LineInputScope&) = delete;

private:
    Keyboard& keyboard_;
};

}  // namespace

// Enter stores the line; Esc or the right button stores only the cancelled mark in length. Callers
// therefore test cancelled() before using the text. Characters beyond the usable capacity are
// ignored without a beep.
void Input::readLine(LineBuffer& buffer, std::optional<KeyCode> pending) {
    const LineInputScope lineInput(platform_.keyboard);
    // Typed into a copy: a cancel leaves the buffer's old text.
    std::vector<std::uint8_t> typed;
    const std::size_t capacity = buffer.usableCapacity();
    for (;;) {
        if (rightButtonHeld()) {
            // The press that cancels must not act on what lies below.
            mouse_.waitButtonsUp();
            buffer.length = LineBuffer::kCancelled;
            return;
        }
        KeyCode k = 0;
        if (pending) {
            k = *pending;
            // Cleared once used, or the same key would be typed again on every pass.
            pending.reset();
        } else if (!keyWaiting()) {
            idle();
            continue;
        } else {
            k = takeKey();
        }
        const std::uint8_t ch = key::charOf(k);
        if (ch == key::kEnter) {
            break;
        }
        if (ch == key::kEsc) {
            buffer.length = LineBuffer::kCancelled;
            return;
        }
        // The left arrow erases like Backspace. Its character must be 0, as the scan code alone
        // does not tell it from a typed character.
        const bool erase = ch == key::kBackspace || (ch == 0 && key::scanOf(k) == key::scanLeft);
        if (erase) {
            if (!typed.empty()) {
                typed.pop_back();
                eraseLastChar();
            }
        } else if (ch != 0 && acceptedInLine(ch) && typed.size() < capacity) {
            typed.push_back(ch);
            echoChar(ch);
        }
    }
    // Typing stops two short of the text's size, so this grows the text only when it came in with
    // fewer than 2 bytes.
    if (buffer.text.size() < typed.size() + 2) {
        buffer.text.resize(typed.size() + 2);
    }
    std::copy(typed.begin(), typed.end(), buffer.text.begin());
    // Typing 12 leaves '1', '2', CR, NUL and a length of 2; the two end bytes are not counted.
    buffer.text[typed.size()] = key::kEnter;
    buffer.text[typed.size() + 1] = 0;
    buffer.length = static_cast<std::uint8_t>(typed.size());
}

std::optional<std::uint16_t> Input::parseNumber(const LineBuffer& buffer) {
    const bool usable = !buffer.cancelled() && buffer.length >= 1 &&
                        buffer.length <= kMaxNumberDigits && buffer.length <= buffer.text.size();
    // An unusable buffer skips the loop and fails at the test below it, so each failure beeps
    // once. 70000 passes the digit test but is refused there as above 65,535.
    unsigned value = 0;
    for (std::size_t i = 0; usable && i < buffer.length; ++i) {
        const std::uint8_t ch = buffer.text[i];
        if (ch < '0' || ch > '9') {
            beep(BeepKind::error);
            return std::nullopt;
        }
        value = value * 10 + (ch - '0');
    }
    if (!usable || value > 0xFFFF) {
        beep(BeepKind::error);
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

Input::NumberAnswer Input::askNumber() {
    screen_.showCursor();
    readLine(numberBuffer);
    screen_.hideCursor();
    NumberAnswer answer;
    if (numberBuffer.cancelled()) {
        answer.status = NumberAnswer::Status::cancelled;
        return answer;
    }
    // The status starts as invalid, so an entry that parseNumber refuses needs no branch of its
    // own.
    if (const auto value = parseNumber(numberBuffer)) {
        answer.status = NumberAnswer::Status::ok;
        answer.value = *value;
    }
    return answer;
}

void Input::putNumber3(unsigned value) {
    const unsigned v = value % 1000;
    const unsigned hundreds = v / 100;
    const unsigned tens = (v / 10) % 10;
    screen_.putCharAdvance(hundreds != 0 ? static_cast<std::uint8_t>('0' + hundreds) : ' ');
    // A zero in the tens place is a blank only when the hundreds are blank too: 7 gives two blanks
    // and 7, 105 keeps its zero, and 1005 shows as 5.
    screen_.putCharAdvance(hundreds != 0 || tens != 0 ? static_cast<std::uint8_t>('0' + tens)
                                                      : ' ');
    screen_.putCharAdvance(static_cast<std::uint8_t>('0' + v % 10));
}

void Input::beep(BeepKind kind) {
    if (settings_.soundOff() != 0) {
        return;
    }
    const unsigned* tones = kind == BeepKind::error ? kErrorTones : kDoneTones;
    platform_.speaker.beep(kind, tones[0], tones[1], kToneHundredths);
    // One wait for each of the two tones, 20 hundredths in all; with the sound off the pause is
    // skipped as well.
    delayHundredths(kToneHundredths);
    delayHundredths(kToneHundredths);
}

// Works out the time of day at which to stop and sleeps in steps of a hundredth until the clock
// shows it. From 12:59:59.95, a wait of 10 carries through every field to 13:00:00.05.
void Input::delayHundredths(unsigned n) {
    Clock& clock = platform_.clock;
    const SystemDateTime start = clock.now();
    TimeOfDay target{start.hour, start.minute, start.second,
                     start.hundredths + static_cast<int>(n)};
    // One carry per field, as the wait has always done; n stays below 100.
    if (target.hundredths >= 100) {
        target.hundredths -= 100;
        ++target.second;
    }
    if (target.second >= 60) {
        target.second -= 60;
        ++target.minute;
    }
    if (target.minute >= 60) {
        target.minute -= 60;
        ++target.hour;
    }
    if (target.hour == 24) {
        target.hour = 0;  // past midnight: the wait below ends at once
    }
    // The step count ends the wait even if the clock never shows the target: n of 10 allows at
    // most 110 sleeps.
    for (unsigned steps = 0; !reached(clock.now(), target) && steps < n + kDelaySlackSteps;
         ++steps) {
        clock.sleepHundredths(1);
    }
}

// Speed 50 pauses 10 hundredths and speed 0 pauses 20; from 95 up there is no pause.
void scrollDelay(Input& input, std::uint8_t mouseScrollSpeed) {
    // Returning here also keeps the unsigned subtraction below from wrapping at speeds over 100.
    if (mouseScrollSpeed >= 100) {
        return;
    }
    const unsigned d = 100u - mouseScrollSpeed;
    // The shortest pauses were a few thousand turns of an empty loop: nothing
    // worth waiting for on this host.
    if (d > 5) {
        input.delayHundredths(d / 5);
    }
}

}  // namespace qv
