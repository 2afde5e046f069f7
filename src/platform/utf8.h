// UTF-8 taken apart as the readers of text and host names need it: what
// stands at the front of some bytes, strictly by the standard (no overlong
// forms, no surrogates, nothing above U+10FFFF).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv::utf8 {

enum class Kind : std::uint8_t {
    ascii,      // one byte below 80h
    character,  // a whole multibyte character
    cut,        // the start of a character that the bytes end in
    invalid,    // bytes that can begin no character
};

// length: of the character, of the cut start, or of the invalid bytes (the
// longest start that could have begun a character, at least one byte).
struct Front {
    Kind kind;
    std::size_t length;
};

// The bytes a character led by this byte takes, or 0 when it leads none.
constexpr std::size_t sequenceLength(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Whether c may stand at position index (1 to 3) of a character led by lead.
constexpr bool continues(std::uint8_t lead, std::size_t index, std::uint8_t c) {
    std::uint8_t low = 0x80, high = 0xBF;
    if (index == 1) {
        switch (lead) {
            case 0xE0:
                low = 0xA0;  // shorter forms are overlong
                break;
            case 0xED:
                high = 0x9F;  // surrogates
                break;
            case 0xF0:
                low = 0x90;
                break;
            case 0xF4:
                high = 0x8F;  // beyond U+10FFFF
                break;
            default:
                break;
        }
    }
    return c >= low && c <= high;
}

constexpr Front front(const std::uint8_t* bytes, std::size_t count) {
    const std::uint8_t lead = bytes[0];
    if (lead < 0x80) {
        return {Kind::ascii, 1};
    }
    const std::size_t length = sequenceLength(lead);
    if (length == 0) {
        return {Kind::invalid, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= count) {
            return {Kind::cut, i};
        }
        if (!continues(lead, i, bytes[i])) {
            return {Kind::invalid, i};
        }
    }
    return {Kind::character, length};
}

// The code point of a whole character of `length` bytes.
constexpr char32_t codePoint(const std::uint8_t* bytes, std::size_t length) {
    constexpr std::uint8_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = bytes[0] & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        cp = (cp << 6) | (bytes[i] & 0x3Fu);
    }
    return cp;
}

// Whether text is UTF-8 throughout (ASCII alone is).
inline bool valid(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        const Front f = front(bytes + at, text.size() - at);
        if (f.kind == Kind::cut || f.kind == Kind::invalid) {
            return false;
        }
        at += f.length;
    }
    return true;
}

}  // namespace qv::utf8
