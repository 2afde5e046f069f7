#include "platform/host/posix/iconv_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/host/terminal/cp437_glyphs.h"

namespace qv {
namespace {

struct Converted {
    std::string text;
    bool exact;
};

Converted convert(IconvText& converter, std::string_view utf8) {
    Converted c;
    c.exact = converter.toCp437(utf8, c.text);
    return c;
}

TEST(IconvText, CharactersBecomeTheirBytesOrTheirNearestForms) {
    struct Case {
        const char* utf8;
        const char* cp437;
        bool exact;
    };
    const Case cases[] = {
        {"ü", "\x81", true},
        {"é", "\x82", true},
        {"ß", "\xE1", true},
        {"Ä", "\x8E", true},
        {"ñ", "\xA4", true},
        {"£", "\x9C", true},
        {"½", "\xAB", true},
        {"┌──┐│└┘", "\xDA\xC4\xC4\xBF\xB3\xC0\xD9", true},
        {"░▒▓█", "\xB0\xB1\xB2\xDB", true},
        {"Grüße aus Köln",
         "Gr\x81\xE1"
         "e aus K\x94ln",
         true},
        {"č", "c", false},
        {"–", "-", false},
        {"“quoted” ‘so’", "\"quoted\" 'so'", false},
        {"…", "...", false},
        {"日本", "??", false},
        {"😀", "?", false},
    };
    IconvText converter;
    for (const Case& c : cases) {
        const Converted got = convert(converter, c.utf8);
        EXPECT_EQ(got.text, c.cp437) << c.utf8;
        EXPECT_EQ(got.exact, c.exact) << c.utf8;
    }
}

// The user's locale decides nothing: the nearest forms are always the same.
TEST(IconvText, NearestFormsWhateverTheLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    IconvText converter;
    EXPECT_EQ(convert(converter, "čł").text, "cl");
    std::setlocale(LC_ALL, before.c_str());
}

// Code page 437 shows glyphs for its control bytes and 7Fh; the characters of
// those glyphs never turn into the control bytes, and each byte from 80h up
// comes back from the character the screen shows for it.
TEST(IconvText, GlyphsOfControlBytesStayPrintableAndHighBytesComeBack) {
    IconvText converter;
    for (int b = 1; b < 0x100; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const std::string glyph = term::cp437ToUtf8(std::string(1, static_cast<char>(byte)));
        const Converted got = convert(converter, glyph);
        if (b < 0x20 || b == 0x7F) {
            for (const char c : got.text) {
                const auto out = static_cast<std::uint8_t>(c);
                EXPECT_TRUE(out >= 0x20 && out != 0x7F) << "glyph of " << b << " gave " << int(out);
            }
        } else if (b >= 0x80) {
            EXPECT_EQ(got.text, std::string(1, static_cast<char>(byte))) << b;
            EXPECT_TRUE(got.exact) << b;
        }
    }
}

}  // namespace
}  // namespace qv
