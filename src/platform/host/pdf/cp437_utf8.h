// Code page 437 text as UTF-8, for what a PDF keeps as text (glyph lookup,
// the document's title).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/terminal/cp437_glyphs.h"

namespace qv::pdf {

inline void appendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Control bytes come out as their pictographs, never as control characters.
inline std::string cp437ToUtf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes)
        appendUtf8(term::cp437ToUnicode(static_cast<std::uint8_t>(c)), out);
    return out;
}

}  // namespace qv::pdf
