// Code page 437 as the terminal shows it: every byte a printable glyph, never a
// control character, in Unicode or (for a non-UTF-8 locale) as an ASCII look-alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::term {

// The Unicode code point shown for a CP437 byte (0 and 32 are blanks).
char32_t cp437ToUnicode(std::uint8_t ch);
// The printable ASCII character shown for a CP437 byte where the locale has no Unicode.
char cp437ToAscii(std::uint8_t ch);
// The CP437 byte 80h to FFh for a typed Unicode character, or -1 when it has none.
// Control pictographs (01h to 1Fh, 7Fh) never come back: typing one is not Ctrl+key.
int unicodeToCp437(char32_t cp);

// Appends the code point (of the Basic Multilingual Plane, as all of CP437's are) as UTF-8.
void appendUtf8(std::string& out, char32_t cp);
// CP437 bytes as UTF-8 text; control bytes come out as their pictographs.
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace qv::term
