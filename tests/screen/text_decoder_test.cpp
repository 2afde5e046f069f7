#include "screen/text_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/host/posix/iconv_text.h"

namespace qv {
namespace {

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(TextDecoder, SamplesReadAsUtf8OnlyWithAMultibyteCharacterAndNothingInvalid) {
    struct Case {
        std::string sample;
        bool utf8;
    };
    const Case cases[] = {
        {"", false},
        {"plain ASCII\r\n", false},
        {"M\xC3\xBCller", true},
        {"M\xC3\xBCller \x81", false},    // then a code-page-437 byte
        {"caf\xE9", false},               // Latin-1
        {"\xDA\xC4\xC4\xBF", false},      // code page 437 box corners
        {"ab\xC3", false},                // only a character cut by the end
        {"\xC3\xBC and \xE2\x94", true},  // the cut one counts neither way
        {"\xC0\xAF", false},              // overlong
        {"\xED\xA0\x80", false},          // a surrogate
        {"\xF4\x90\x80\x80", false},      // above U+10FFFF
        {"\xF0\x9F\x98\x80", true},       // U+1F600
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readsAsUtf8(bytesOf(c.sample)), c.utf8) << c.sample.substr(0, 40);
    }
}

TEST(TextDecoder, TheEnvironmentChoosesOverTheRule) {
    using namespace std::string_literals;
    struct Case {
        std::string block;
        TextChoice choice;
    };
    const Case cases[] = {
        {"\0"s, TextChoice::automatic},
        {"QUENVARIL_TEXT=cp437\0\0"s, TextChoice::cp437},
        {"A=1\0QUENVARIL_TEXT=UTF-8\0\0"s, TextChoice::utf8},
        {"QUENVARIL_TEXT=utf8\0\0"s, TextChoice::utf8},
        {"QUENVARIL_TEXT=auto\0\0"s, TextChoice::automatic},
        {"QUENVARIL_TEXT=latin1\0\0"s, TextChoice::automatic},
        {"X_QUENVARIL_TEXT=cp437\0\0"s, TextChoice::automatic},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textChoiceOf(c.block), c.choice) << c.block;
    }
    const auto utf8 = bytesOf("M\xC3\xBCller");
    EXPECT_EQ(encodingOf(TextChoice::cp437, utf8), TextEncoding::cp437);
    EXPECT_EQ(encodingOf(TextChoice::automatic, utf8), TextEncoding::utf8);
    EXPECT_EQ(encodingOf(TextChoice::utf8, bytesOf("plain")), TextEncoding::utf8);
}

// However the text is cut into pieces, it decodes as it does whole; bytes
// that are no UTF-8 each give "?" and lose nothing after them.
TEST(TextDecoder, PiecesDecodeAsTheWholeAndFaultsBecomeQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string cp437;
    };
    const Case cases[] = {
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 \xF0\x9F\x98\x80!",
         "Gr\x81\xE1"
         "e \xDA\xC4\xBF ?!"},
        {"a\xFF"
         "b",
         "a?b"},
        {"\xE2\x94"
         "A",
         "?A"},                     // a character broken off
        {"\xC3\xC3\xBC", "?\x81"},  // a lead where a continuation belongs
        {"\x80\x80x", "??x"},
        {"end \xE2\x94", "end ?"},  // cut by the end of the text
    };
    IconvText converter;
    TextDecoder decoder(converter);
    for (const Case& c : cases) {
        for (std::size_t cut = 0; cut <= c.utf8.size(); ++cut) {
            std::string out;
            decoder.reset();
            const auto bytes = bytesOf(c.utf8);
            decoder.decode(bytes.data(), cut, out);
            decoder.decode(bytes.data() + cut, bytes.size() - cut, out);
            decoder.finish(out);
            EXPECT_EQ(out, c.cp437) << c.utf8 << " cut at " << cut;
        }
    }
}

// Long texts take the decoder's paths for many bytes at once; fed a byte at
// a time it takes each character on its own. Both must give the same text,
// wherever the characters and the faults fall.
TEST(TextDecoder, LongTextsDecodeAsTheyDoByteByByte) {
    const std::string pieces[] = {"a",
                                  "plain words ",
                                  "\n",
                                  "\xC3\xBC",
                                  "\xC3\x9F",
                                  "\xE2\x94\x8C",
                                  "\xE2\x80\xA6",
                                  "\xC4\x8D",
                                  "\xF0\x9F\x98\x80",
                                  "\xFF",
                                  "\xE2\x94",
                                  "\xC3",
                                  "\x80",
                                  "\xED\xA0\x80",
                                  "\xC0\xAF",  // overlong
                                  "\xE0\x80\x80",
                                  "\xC3\xBC\x80",  // a continuation too many
                                  "\xE2\x94x",     // broken off by ASCII
                                  "\xE2\x98\xBA",  // shown as the glyph of 01h
                                  "\xE2\x80\xA2",  // and of 07h
                                  "Gr\xC3\xBC\xC3\x9F"
                                  "e ",                        // letters close together
                                  "\xC3\x84\xC3\x96\xC3\x9C",  // runs of letters
                                  "\xC3\xA4\xC3\xB6\xC3\xBC",  // cut by any lane
                                  "x\xC3\xA9\xC3\xB1",
                                  "\xC2\xA3\xC2\xBD\xC2\xB0",  // below U+00C0
                                  "\xC2\xA9",                  // a form of several bytes
                                  "\xC2\x80",                  // a C1 control
                                  "\xC3\xBF\xC3",              // then a lead broken off
                                  std::string(20, 'y'),
                                  std::string(70, 'x')};
    IconvText converter;
    TextDecoder whole(converter);
    TextDecoder byByte(converter);
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        while (text.size() < 3000) {
            text += pieces[random() % std::size(pieces)];
        }
        const auto bytes = bytesOf(text);
        std::string expected;
        byByte.reset();
        for (const std::uint8_t b : bytes) {
            byByte.decode(&b, 1, expected);
        }
        byByte.finish(expected);
        std::string got;
        whole.reset();
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t piece = std::min<std::size_t>(bytes.size() - at, random() % 700);
            whole.decode(bytes.data() + at, piece, got);
            at += piece;
        }
        whole.finish(got);
        ASSERT_EQ(got, expected) << "round " << round;
        // The only control byte in the text is the line end.
        const auto control = std::find_if(got.begin(), got.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return c != '\n' && (byte < 0x20 || byte == 0x7F);
        });
        ASSERT_EQ(control, got.end()) << "round " << round;
    }
}

TEST(TextDecoder, NamesReadAsUtf8OrByteForByte) {
    IconvText converter;
    EXPECT_EQ(nameReading("M\xC3\xBCll.txt", converter), "M\x81ll.txt");
    EXPECT_EQ(nameReading("plain.txt", converter), "plain.txt");
    EXPECT_EQ(nameReading("caf\xE9.txt", converter), "caf\xE9.txt");
}

}  // namespace
}  // namespace qv
