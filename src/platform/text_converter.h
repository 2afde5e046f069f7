// UTF-8 read into code page 437, as the host's C library converts it. The
// program's text, screen and printer stream are code page 437; files and host
// names of today are mostly UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace qv {

class TextConverter {
public:
    virtual ~TextConverter() = default;
    // Appends the code-page-437 form of text, which holds whole, valid UTF-8
    // characters: ASCII as it is, any other character as its own byte where
    // it has one, else its nearest form (one or more bytes: "c" for "č",
    // "..." for "…") or "?". A converted character never becomes a control
    // byte (below 20h, 7Fh), whatever glyph code page 437 shows for it.
    // Answers whether every character had a byte of its own.
    virtual bool toCp437(std::string_view text, std::string& out) = 0;
};

}  // namespace qv
