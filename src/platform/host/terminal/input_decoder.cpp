#include "platform/host/terminal/input_decoder.h"

#include <array>
#include <optional>

#include "platform/host/terminal/cp437_glyphs.h"
#include "platform/us_keyboard.h"

namespace qv::term {

using usKeyboard::altKeyOfByte;
using usKeyboard::keyOfByte;
using usKeyboard::kModCtrl;
using usKeyboard::kModShift;
using usKeyboard::NamedKey;
using usKeyboard::namedKey;

namespace {

constexpr char kEsc = 0x1B;
constexpr std::size_t kMaxEvents = 4096;  // far beyond any type-ahead; guards a flood

bool isParam(unsigned char c) {
    return c >= 0x30 && c <= 0x3F;
}
bool isIntermediate(unsigned char c) {
    return c >= 0x20 && c <= 0x2F;
}
bool isFinal(unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
}

// The numbers of "1;5" or "<0;12;3"; a missing number counts as 0, sub-parameters
// after ':' are ignored.
struct Params {
    std::array<int, 4> value{};
    int count = 0;
};
Params splitParams(std::string_view text) {
    Params p;
    if (text.empty()) {
        return p;
    }
    p.count = 1;
    bool sub = false;
    for (char c : text) {
        if (c == ';') {
            if (p.count < static_cast<int>(p.value.size())) {
                ++p.count;
            }
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (c >= '0' && c <= '9' && !sub) {
            int& v = p.value[static_cast<std::size_t>(p.count - 1)];
            if (v < 100000) {
                v = v * 10 + (c - '0');
            }
        }
    }
    return p;
}

unsigned modifiersOf(const Params& p) {
    return p.count >= 2 && p.value[1] >= 2 ? static_cast<unsigned>(p.value[1] - 1) : 0u;
}

// A key named by its final letter carries its modifier as the second number,
// or in the older form ("ESC O 5 A", "ESC [ 5 C") as its only one.
unsigned letterModifiers(const Params& p) {
    return p.count == 1 && p.value[0] >= 2 ? static_cast<unsigned>(p.value[0] - 1) : modifiersOf(p);
}

// The finals that name a key alone: "ESC [ A", "ESC O P", "ESC [ 1 ; 5 H" ...
struct LetterKey {
    char final;
    NamedKey key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', NamedKey::up},   {'B', NamedKey::down}, {'C', NamedKey::right}, {'D', NamedKey::left},
    {'H', NamedKey::home}, {'F', NamedKey::end},  {'P', NamedKey::f1},    {'Q', NamedKey::f2},
    {'R', NamedKey::f3},   {'S', NamedKey::f4},
};

std::optional<NamedKey> letterKey(char final) {
    for (const LetterKey& k : kLetterKeys) {
        if (k.final == final) {
            return k.key;
        }
    }
    return std::nullopt;
}

// rxvt's arrows with a modifier: ESC O a .. d with Ctrl, ESC [ a .. d with Shift.
NamedKey rxvtArrow(char final) {
    static constexpr std::array<NamedKey, 4> kArrows = {NamedKey::up, NamedKey::down,
                                                        NamedKey::right, NamedKey::left};
    return kArrows[static_cast<std::size_t>(final - 'a')];
}

// "ESC [ n ~" and rxvt's "ESC [ n ^" / "ESC [ n $"; rxvt numbers Shift+F3 to
// Shift+F10 from 25 on.
struct TildeKey {
    NamedKey key;
    unsigned modifiers;
};
// The numbers first to last give key and the keys after it, in turn.
struct TildeRun {
    int first, last;
    NamedKey key;
    unsigned modifiers;
};
constexpr TildeRun kTildeRuns[] = {
    {1, 1, NamedKey::home, 0},         {2, 2, NamedKey::insert, 0},
    {3, 3, NamedKey::del, 0},          {4, 4, NamedKey::end, 0},
    {5, 5, NamedKey::pageUp, 0},       {6, 6, NamedKey::pageDown, 0},
    {7, 7, NamedKey::home, 0},         {8, 8, NamedKey::end, 0},
    {11, 15, NamedKey::f1, 0},         {17, 21, NamedKey::f6, 0},
    {23, 24, NamedKey::f11, 0},        {25, 26, NamedKey::f3, kModShift},
    {28, 29, NamedKey::f5, kModShift}, {31, 34, NamedKey::f7, kModShift},
};

std::optional<TildeKey> tildeKey(int n) {
    for (const TildeRun& run : kTildeRuns) {
        if (n >= run.first && n <= run.last) {
            const auto key = static_cast<NamedKey>(static_cast<int>(run.key) + n - run.first);
            return TildeKey{key, run.modifiers};
        }
    }
    return std::nullopt;
}

// Application-keypad keys (ESC O p .. ESC O y and friends) as the BIOS keypad gives them.
std::optional<KeyCode> keypadKey(char final) {
    static constexpr std::string_view kFinals = "pqrstuvwxynmkjoX";
    static constexpr std::string_view kChars = "0123456789.-+*/=";
    static constexpr std::array<std::uint8_t, 16> kScans = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C,
                                                            0x4D, 0x47, 0x48, 0x49, 0x53, 0x4A,
                                                            0x4E, 0x37, 0xE0, 0x0D};
    if (final == 'M') {
        return static_cast<KeyCode>(0xE00D);  // keypad Enter
    }
    const auto index = kFinals.find(final);
    if (index == std::string_view::npos) {
        return std::nullopt;
    }
    return static_cast<KeyCode>(kScans[index] << 8 | static_cast<unsigned char>(kChars[index]));
}

}  // namespace

InputDecoder::InputDecoder(bool utf8, int escDelayMs)
    : utf8_(utf8), escDelayMs_(escDelayMs < 0 ? 0 : escDelayMs) {}

void InputDecoder::feed(std::string_view bytes, std::int64_t nowMs) {
    advance(nowMs);
    if (bytes.empty()) {
        return;
    }
    buf_.append(bytes);
    lastByteMs_ = nowMs;
    parse();
}

void InputDecoder::advance(std::int64_t nowMs) {
    if ((!buf_.empty() || discardingCsi_) && nowMs - lastByteMs_ >= escDelayMs_) {
        resolveTimeout();
    }
}

int InputDecoder::msUntilDue(std::int64_t nowMs) const {
    if (buf_.empty() && !discardingCsi_) {
        return -1;
    }
    const std::int64_t left = lastByteMs_ + escDelayMs_ - nowMs;
    return left <= 0 ? 0 : static_cast<int>(left);
}

InputEvent InputDecoder::popEvent() {
    InputEvent e = events_.front();
    events_.pop_front();
    return e;
}

void InputDecoder::emitKey(KeyCode key) {
    pushEvent({.type = InputEvent::Type::key, .key = key});
}

void InputDecoder::emitMouse(int code, int col, int row, bool release) {
    if (code & 128) {
        return;  // extra buttons: nothing the program reads
    }
    static constexpr std::array<int, 4> kButton = {0, 2, 1, -1};  // xterm order to driver bits
    MouseEvent m;
    m.col = col;
    m.row = row;
    if (code & 64) {
        // The vertical wheel turns as presses of buttons 4 and 5, without a
        // release; the horizontal wheel (6 and 7) is dropped.
        if (release || (code & 32) || (code & 3) > 1) {
            return;
        }
        m.kind = (code & 3) == 0 ? MouseEvent::Kind::wheelUp : MouseEvent::Kind::wheelDown;
    } else {
        m.button = kButton[static_cast<std::size_t>(code & 3)];
        if (release) {
            m.kind = MouseEvent::Kind::release;
        } else if (code & 32) {
            m.kind = MouseEvent::Kind::motion;
        } else {
            // X10 reports every release as button 3, without saying which.
            m.kind = m.button < 0 ? MouseEvent::Kind::release : MouseEvent::Kind::press;
        }
    }
    pushEvent({.type = InputEvent::Type::mouse, .mouse = m});
}

void InputDecoder::pushEvent(const InputEvent& e) {
    if (events_.size() < kMaxEvents) {
        events_.push_back(e);
    }
}

void InputDecoder::parse() {
    pos_ = 0;
    while (pos_ < buf_.size()) {
        if (parseOne() == Step::incomplete) {
            break;
        }
    }
    buf_.erase(0, pos_);
    pos_ = 0;
}

void InputDecoder::resolveTimeout() {
    // What is left is a prefix that never completed.
    if (buf_.size() == 1 && buf_[0] == kEsc) {
        emitKey(keyOfByte(0x1B));
    } else if (buf_.size() == 2 && buf_[0] == kEsc) {
        emitKey(altKeyOfByte(static_cast<std::uint8_t>(buf_[1])));
    }
    buf_.clear();
    pos_ = 0;
    discardingCsi_ = false;
}

InputDecoder::Step InputDecoder::parseOne() {
    const auto c = static_cast<unsigned char>(buf_[pos_]);
    if (discardingCsi_) {
        consume(1);
        if (!isParam(c) && !isIntermediate(c)) {
            discardingCsi_ = false;
            if (!isFinal(c)) {
                --pos_;  // not part of the sequence: read it again
            }
        }
        return Step::done;
    }
    if (c == kEsc) {
        return parseEscape();
    }
    if (c >= 0x80) {
        return parseUtf8();
    }
    emitKey(keyOfByte(c));
    consume(1);
    return Step::done;
}

InputDecoder::Step InputDecoder::parseEscape() {
    if (pos_ + 1 >= buf_.size()) {
        return Step::incomplete;
    }
    const auto next = static_cast<unsigned char>(buf_[pos_ + 1]);
    if (next == '[') {
        return parseCsi();
    }
    if (next == 'O') {
        return parseSs3();
    }
    if (next == kEsc) {
        emitKey(keyOfByte(0x1B));  // Esc pressed twice, or Esc before a sequence
        consume(1);
        return Step::done;
    }
    if (next >= 0x80) {
        consume(1);  // Alt with a non-ASCII character: the character alone
        return Step::done;
    }
    emitKey(altKeyOfByte(next));
    consume(2);
    return Step::done;
}

InputDecoder::Step InputDecoder::parseCsi() {
    const std::size_t start = pos_ + 2;
    if (start >= buf_.size()) {
        return Step::incomplete;
    }
    const char first = buf_[start];
    if (first == '[') {  // Linux console F1 to F5: ESC [ [ A .. E
        if (start + 1 >= buf_.size()) {
            return Step::incomplete;
        }
        const char key = buf_[start + 1];
        if (key >= 'A' && key <= 'E') {
            emitKey(namedKey(static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + key - 'A'), 0));
            consume(4);
        } else {
            consume(3);
        }
        return Step::done;
    }
    if (first == 'M') {
        return parseX10Mouse();
    }
    std::size_t i = start;
    while (i < buf_.size()) {
        const auto c = static_cast<unsigned char>(buf_[i]);
        if (isParam(c) || (isIntermediate(c) && c != '$')) {
            if (droppedOverlong(i)) {
                return Step::done;
            }
            ++i;
            continue;
        }
        if (isFinal(c) || c == '$') {
            interpretCsi(std::string_view(buf_).substr(start, i - start), static_cast<char>(c));
            consume(i - pos_ + 1);
            return Step::done;
        }
        // A byte that cannot be part of a sequence: drop the broken prefix, keep the byte.
        consume(i - pos_);
        return Step::done;
    }
    return Step::incomplete;
}

InputDecoder::Step InputDecoder::parseSs3() {
    std::size_t i = pos_ + 2;
    while (i < buf_.size()) {
        const auto c = static_cast<unsigned char>(buf_[i]);
        if ((c >= '0' && c <= '9') || c == ';') {
            if (droppedOverlong(i)) {
                return Step::done;
            }
            ++i;
            continue;
        }
        if (isFinal(c)) {
            const auto params = splitParams(std::string_view(buf_).substr(pos_ + 2, i - pos_ - 2));
            const unsigned mods = letterModifiers(params);
            const char f = static_cast<char>(c);
            if (auto key = letterKey(f)) {
                emitKey(namedKey(*key, mods));
            } else if (f >= 'a' && f <= 'd') {
                emitKey(namedKey(rxvtArrow(f), kModCtrl));
            } else if (auto pad = keypadKey(f)) {
                emitKey(*pad);
            }
            consume(i - pos_ + 1);
            return Step::done;
        }
        consume(i - pos_);
        return Step::done;
    }
    return Step::incomplete;
}

// A sequence that reaches byte `last` is longer than any key's: it is eaten
// up to its final byte, however far off that is.
bool InputDecoder::droppedOverlong(std::size_t last) {
    if (last - pos_ + 1 < kMaxSequence) {
        return false;
    }
    consume(last - pos_ + 1);
    discardingCsi_ = true;
    return true;
}

InputDecoder::Step InputDecoder::parseX10Mouse() {
    // ESC [ M then three bytes, each 32 + value.
    if (pos_ + 6 > buf_.size()) {
        return Step::incomplete;
    }
    const int code = static_cast<unsigned char>(buf_[pos_ + 3]) - 32;
    const int col = static_cast<unsigned char>(buf_[pos_ + 4]) - 32;
    const int row = static_cast<unsigned char>(buf_[pos_ + 5]) - 32;
    consume(6);
    if (code >= 0 && col >= 1 && row >= 1) {
        emitMouse(code, col, row, false);
    }
    return Step::done;
}

void InputDecoder::interpretSgrMouse(std::string_view params, char final) {
    const Params p = splitParams(params.substr(1));
    if (p.count != 3 || p.value[1] < 1 || p.value[2] < 1) {
        return;
    }
    emitMouse(p.value[0], p.value[1], p.value[2], final == 'm');
}

void InputDecoder::interpretCsi(std::string_view params, char final) {
    if (!params.empty() && params[0] == '<') {
        if (final == 'M' || final == 'm') {
            interpretSgrMouse(params, final);
        }
        return;
    }
    if (!params.empty() && (params[0] < '0' || params[0] > ';')) {
        return;  // private replies ('?', '>', '='): nothing typed
    }
    const Params p = splitParams(params);
    if (auto key = letterKey(final)) {
        emitKey(namedKey(*key, letterModifiers(p)));
        return;
    }
    switch (final) {
        case '~':
        case '^':
        case '$':
        case '@': {
            auto tilde = tildeKey(p.value[0]);
            if (!tilde) {
                return;
            }
            unsigned mods = tilde->modifiers | modifiersOf(p);
            if (final == '^' || final == '@') {
                mods |= kModCtrl;
            } else if (final == '$') {
                mods |= kModShift;
            }
            emitKey(namedKey(tilde->key, mods));
            return;
        }
        case 'Z':
            emitKey(static_cast<KeyCode>(0x0F00));  // Shift+Tab
            return;
        case 'a':
        case 'b':
        case 'c':
        case 'd':  // Shift gives the same keys as plain arrows
            emitKey(namedKey(rxvtArrow(final), 0));
            return;
        default:
            return;  // unknown: swallowed
    }
}

InputDecoder::Step InputDecoder::parseUtf8() {
    const auto lead = static_cast<unsigned char>(buf_[pos_]);
    if (!utf8_) {
        consume(1);  // unknown 8-bit character set: nothing sensible to map
        return Step::done;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        consume(1);
        return Step::done;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (pos_ + k >= buf_.size()) {
            return Step::incomplete;
        }
        const auto c = static_cast<unsigned char>(buf_[pos_ + k]);
        if ((c & 0xC0) != 0x80) {
            consume(k);  // broken sequence: drop it, read the byte again
            return Step::done;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    consume(length);
    const int ch = unicodeToCp437(cp);
    emitKey(ch >= 0 ? keyOfByte(static_cast<std::uint8_t>(ch)) : usKeyboard::kNoFormKey);
    return Step::done;
}

}  // namespace qv::term
