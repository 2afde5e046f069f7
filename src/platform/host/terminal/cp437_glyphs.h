// Code page 437 as the terminal shows it: every byte a printable glyph, never a
// control character, in Unicode or (for a non-UTF-8 locale) as an ASCII look-alike.
#pragma once

#include <cstdint>

namespace qv::term {

// The Unicode code point shown for a CP437 byte (0 and 32 are blanks).
char32_t cp437ToUnicode(std::uint8_t ch);
// The printable ASCII character shown for a CP437 byte where the locale has no Unicode.
char cp437ToAscii(std::uint8_t ch);
// The CP437 byte 80h to FFh for a typed Unicode character, or -1 when it has none.
// Control pictographs (01h to 1Fh, 7Fh) never come back: typing one is not Ctrl+key.
int unicodeToCp437(char32_t cp);

}  // namespace qv::term
