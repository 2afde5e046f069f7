// How the program reads a file's text, one rule for every reader (the viewer,
// the print run, the page-count preview, the file inspection): a file whose
// first 64 KB hold a multibyte UTF-8 character and nothing that is not UTF-8
// is read as UTF-8 and turned into code page 437 as it is read; any other
// file byte for byte. QUENVARIL_TEXT (auto, cp437, utf-8) overrides the rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/text_converter.h"

namespace qv {

enum class TextEncoding : std::uint8_t { cp437, utf8 };
enum class TextChoice : std::uint8_t { automatic, cp437, utf8 };

inline constexpr std::size_t kEncodingSample = 64 * 1024;

// QUENVARIL_TEXT in a DOS environment block; unset or unknown values are auto.
TextChoice textChoiceOf(std::string_view environmentBlock);

// Whether a sample reads as UTF-8: at least one multibyte character and no
// invalid byte. A character cut by the sample's end counts neither way.
bool readsAsUtf8(std::span<const std::uint8_t> sample);

TextEncoding encodingOf(TextChoice choice, std::span<const std::uint8_t> sample);

// A host name as the screens show it: read into code page 437 when it is
// UTF-8, else byte for byte.
std::string nameReading(std::string_view hostName, TextConverter& converter);

// UTF-8 turned into code page 437 as it streams past: a character cut at the
// end of one piece is finished by the next, and each byte that is not UTF-8
// becomes "?" with nothing after it lost.
class TextDecoder {
public:
    explicit TextDecoder(TextConverter& converter);

    // A new text (or line): nothing is carried over.
    void reset() { carried_ = 0; }
    // Appends the code-page-437 text of the bytes to out.
    void decode(const std::uint8_t* bytes, std::size_t count, std::string& out);
    // The text has ended: a character it cut off becomes "?".
    void finish(std::string& out);

private:
    static constexpr std::size_t kChunk = 64;

    // Completes the carried character from the front of bytes; answers how
    // many of them it took.
    std::size_t finishCarried(const std::uint8_t* bytes, std::size_t count, std::string& out);
    // The fast paths write into text at end and move both on.
    void takeChunks(const std::uint8_t* bytes, std::size_t count, std::size_t& at, char* text,
                    std::size_t& end) const;
    static std::size_t copyAscii(const std::uint8_t* bytes, std::size_t at, std::size_t count,
                                 char* text, std::size_t& end);
    bool knownCharacter(const std::uint8_t* bytes, std::size_t available, std::size_t& length,
                        char& single) const;
    std::string_view formOf(const std::uint8_t* character, std::size_t length);
    static std::size_t pairIndex(const std::uint8_t* bytes) {
        return std::size_t{bytes[0]} | std::size_t{bytes[1]} << 8;
    }

    // A converted character is never a control byte, so 0 can mean "not
    // asked yet" and 1 "a form of several bytes".
    static constexpr std::uint8_t kSeveralBytes = 1;

    TextConverter& converter_;
    std::array<std::uint8_t, 4> carry_{};
    std::size_t carried_ = 0;
    // The converter's single-byte forms as it gave them, so that most
    // characters of a text are a lookup: those of two bytes by the two bytes
    // (a pair that is no character stays unasked), those of three by their
    // code point.
    std::array<std::uint8_t, 0x10000> twoByteForms_{};
    std::array<std::uint8_t, 0x10000> threeByteForms_{};
    // Those of U+0080 to U+00FF again, by code point less 80h, for the
    // processor's table lookups where it has them (latinBlocks_).
    alignas(16) std::array<std::uint8_t, 128> latinForms_{};
    bool latinBlocks_ = false;
    std::string form_;
};

}  // namespace qv
