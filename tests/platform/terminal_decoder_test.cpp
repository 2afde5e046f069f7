#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/terminal/input_decoder.h"
#include "platform/us_keyboard.h"

namespace qv::term {
namespace {

using Keys = std::vector<KeyCode>;

// Everything the decoder makes of the bytes, with time moving on far enough
// for any pending ESC to resolve.
Keys keysOf(std::string_view bytes, bool utf8 = true) {
    InputDecoder decoder(utf8);
    decoder.feed(bytes, 0);
    decoder.advance(1000);
    Keys keys;
    while (decoder.hasEvent()) {
        const InputEvent e = decoder.popEvent();
        if (e.type == InputEvent::Type::key) {
            keys.push_back(e.key);
        }
    }
    return keys;
}

std::vector<MouseEvent> mouseOf(std::string_view bytes) {
    InputDecoder decoder;
    decoder.feed(bytes, 0);
    decoder.advance(1000);
    std::vector<MouseEvent> events;
    while (decoder.hasEvent()) {
        const InputEvent e = decoder.popEvent();
        EXPECT_EQ(e.type, InputEvent::Type::mouse);
        events.push_back(e.mouse);
    }
    return events;
}

struct KeyCase {
    const char* bytes;
    KeyCode key;
};

TEST(TerminalDecoder, EveryKeyOfTheTableAndItsVariants) {
    const KeyCase cases[] = {
        {"\r", 0x1C0D},
        {"\x1b", 0x011B},
        {"\x7f", 0x0E08},
        {"\x08", 0x0E08},
        {"\t", 0x0F09},
        {" ", 0x3920},
        {"\x01", 0x1E01},
        {"\x1a", 0x2C1A},
        {"\x03", 0x2E03},
        {"\x1b[A", 0x4800},
        {"\x1bOA", 0x4800},
        {"\x1b[B", 0x5000},
        {"\x1bOB", 0x5000},
        {"\x1b[D", 0x4B00},
        {"\x1bOD", 0x4B00},
        {"\x1b[C", 0x4D00},
        {"\x1bOC", 0x4D00},
        {"\x1b[H", 0x4700},
        {"\x1bOH", 0x4700},
        {"\x1b[1~", 0x4700},
        {"\x1b[7~", 0x4700},
        {"\x1b[F", 0x4F00},
        {"\x1bOF", 0x4F00},
        {"\x1b[4~", 0x4F00},
        {"\x1b[8~", 0x4F00},
        {"\x1b[5~", 0x4900},
        {"\x1b[6~", 0x5100},
        {"\x1b[2~", 0x5200},
        {"\x1b[3~", 0x5300},
        {"\x1bOP", 0x3B00},
        {"\x1bOQ", 0x3C00},
        {"\x1bOR", 0x3D00},
        {"\x1bOS", 0x3E00},
        {"\x1b[11~", 0x3B00},
        {"\x1b[12~", 0x3C00},
        {"\x1b[13~", 0x3D00},
        {"\x1b[14~", 0x3E00},
        {"\x1b[[A", 0x3B00},
        {"\x1b[[E", 0x3F00},
        {"\x1b[15~", 0x3F00},
        {"\x1b[17~", 0x4000},
        {"\x1b[18~", 0x4100},
        {"\x1b[19~", 0x4200},
        {"\x1b[20~", 0x4300},
        {"\x1b[21~", 0x4400},
        {"\x1br", 0x1300},
        {"\x1bu", 0x1600},
        {"\x1bi", 0x1700},
        {"\x1bp", 0x1900},
        {"\x1b"
         "a",
         0x1E00},
        {"\x1bs", 0x1F00},
        {"\x1b"
         "d",
         0x2000},
        {"\x1b"
         "f",
         0x2100},
        {"\x1b"
         "c",
         0x2E00},
        {"\x1bv", 0x2F00},
        {"\x1b"
         "b",
         0x3000},
        {"\x1bm", 0x3200},
        {"\x1bM", 0x3200},
        {"\x1b"
         "1",
         0x7800},
        {"\x1b[Z", 0x0F00},
        // Modifier forms: Shift is the plain key, Ctrl and Alt the BIOS codes.
        {"\x1b[1;2A", 0x4800},
        {"\x1b[1;5A", 0x8D00},
        {"\x1b[1;3B", 0xA000},
        {"\x1b[1;5D", 0x7300},
        {"\x1b[1;5C", 0x7400},
        {"\x1b[5;5~", 0x8400},
        {"\x1b[1;2P", 0x5400},
        {"\x1b[15;5~", 0x6200},
        {"\x1bO5A", 0x8D00},
        {"\x1b[5^", 0x8400},
        {"\x1b[a", 0x4800},
        {"\x1bOa", 0x8D00},
        {"\x1b[23~", 0x8500},
        {"\x1b[24~", 0x8600},
        {"\x1bOM", 0xE00D},
        {"\x1bOq", 0x4F31},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(keysOf(c.bytes), Keys{c.key}) << "bytes: " << testing::PrintToString(c.bytes);
    }
}

// The viewer's sideways and find-again keys, as xterm, tmux, rxvt, the
// Linux console and the older xterm modifier form send them.
TEST(TerminalDecoder, CtrlArrowsAndShiftF3InEveryCommonForm) {
    const KeyCase cases[] = {
        {"\x1b[1;5C", 0x7400}, {"\x1bO5C", 0x7400}, {"\x1b[5C", 0x7400},    {"\x1bOc", 0x7400},
        {"\x1b[1;5D", 0x7300}, {"\x1bO5D", 0x7300}, {"\x1b[5D", 0x7300},    {"\x1bOd", 0x7300},
        {"\x1b[1;2R", 0x5600}, {"\x1bO2R", 0x5600}, {"\x1b[13;2~", 0x5600}, {"\x1b[25~", 0x5600},
        {"\x1b[2R", 0x5600},   {"\x1bOR", 0x3D00},  {"\x1b[[C", 0x3D00},    {"\x1b[1C", 0x4D00},
        {"\x1b[1D", 0x4B00},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(keysOf(c.bytes), Keys{c.key}) << "bytes: " << testing::PrintToString(c.bytes);
    }
}

TEST(TerminalDecoder, PrintableKeysCarryUsScanCodes) {
    const KeyCase cases[] = {
        {"a", 0x1E61}, {"A", 0x1E41}, {"z", 0x2C7A},  {"1", 0x0231}, {"!", 0x0221},
        {"0", 0x0B30}, {"-", 0x0C2D}, {"=", 0x0D3D},  {"[", 0x1A5B}, {";", 0x273B},
        {"'", 0x2827}, {"`", 0x2960}, {"\\", 0x2B5C}, {",", 0x332C}, {".", 0x342E},
        {"/", 0x352F}, {"?", 0x353F}, {"~", 0x297E},  {"@", 0x0340}, {"_", 0x0C5F},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(keysOf(c.bytes), Keys{c.key}) << c.bytes;
    }
    EXPECT_EQ(keysOf("Hi"), (Keys{0x2348, 0x1769}));
}

TEST(TerminalDecoder, LoneEscWaitsForTheDelayAltDoesNot) {
    InputDecoder decoder(true, 25);
    decoder.feed("\x1b", 100);
    decoder.advance(120);
    EXPECT_FALSE(decoder.hasEvent());
    EXPECT_EQ(decoder.msUntilDue(120), 5);
    decoder.advance(125);
    ASSERT_TRUE(decoder.hasEvent());
    EXPECT_EQ(decoder.popEvent().key, 0x011B);
    EXPECT_EQ(decoder.msUntilDue(125), -1);

    // ESC then a letter within the delay: Alt+letter.
    decoder.feed("\x1b", 200);
    decoder.feed("x", 210);
    ASSERT_TRUE(decoder.hasEvent());
    EXPECT_EQ(decoder.popEvent().key, 0x2D00);

    // ESC then a letter after the delay: Esc, then the letter.
    decoder.feed("\x1b", 300);
    decoder.feed("x", 330);
    ASSERT_EQ(decoder.eventCount(), 2u);
    EXPECT_EQ(decoder.popEvent().key, 0x011B);
    EXPECT_EQ(decoder.popEvent().key, 0x2D78);

    // Esc pressed twice in a row is two Escs.
    EXPECT_EQ(keysOf("\x1b\x1b"), (Keys{0x011B, 0x011B}));
}

TEST(TerminalDecoder, SequencesSplitAcrossReadsStillDecode) {
    InputDecoder decoder;
    const std::string whole = "\x1b[15;5~\x1b[<0;10;5M\xc3\xa9";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        decoder.feed(whole.substr(i, 1), static_cast<std::int64_t>(i));  // 1 ms apart
    }
    ASSERT_EQ(decoder.eventCount(), 3u);
    EXPECT_EQ(decoder.popEvent().key, 0x6200);
    const InputEvent mouse = decoder.popEvent();
    EXPECT_EQ(mouse.type, InputEvent::Type::mouse);
    EXPECT_EQ(mouse.mouse, (MouseEvent{MouseEvent::Kind::press, 0, 10, 5}));
    EXPECT_EQ(decoder.popEvent().key, 0x0082);  // é in code page 437
}

TEST(TerminalDecoder, UnknownAndBrokenSequencesAreSwallowed) {
    EXPECT_EQ(keysOf("\x1b[99~x"), Keys{0x2D78});
    EXPECT_EQ(keysOf("\x1b[200~y"), Keys{0x1579});   // bracketed paste marker
    EXPECT_EQ(keysOf("\x1b[?1;2cy"), Keys{0x1579});  // a device attribute reply
    EXPECT_EQ(keysOf("\x1b[I\x1b[O"), Keys{});       // focus reports
    EXPECT_EQ(keysOf("\x1b[1;2;3;4;5;6;7q"), Keys{});
    EXPECT_EQ(keysOf("\x1bO~"), Keys{});
    // A control byte cuts a sequence short: the prefix goes, the byte stays.
    EXPECT_EQ(keysOf("\x1b[12\r"), Keys{0x1C0D});
    // An endless parameter string is eaten up to its final byte.
    EXPECT_EQ(keysOf("\x1b[" + std::string(500, '1') + "~z"), Keys{0x2C7A});
    // A sequence cut off by time produces nothing, not its letters.
    EXPECT_EQ(keysOf("\x1b[1;5"), Keys{});
    EXPECT_EQ(keysOf("\x1b["), Keys{0x1A00});  // Alt+[ on its own
}

// A character without a form in code page 437 arrives as the word the
// program beeps for; bytes that are no UTF-8 are dropped.
TEST(TerminalDecoder, Utf8MapsToCodePage437OrToNoForm) {
    EXPECT_EQ(keysOf("\xc3\xa9\xc3\x87\xe2\x96\x91\xc2\xa0\xc3\xbc"),
              (Keys{0x0082, 0x0080, 0x00B0, 0x00FF, 0x0081}));
    EXPECT_EQ(keysOf("\xe2\x82\xac"), Keys{usKeyboard::kNoFormKey});  // the euro sign
    EXPECT_EQ(keysOf("\xe2\x98\xba"), Keys{usKeyboard::kNoFormKey});  // a pictograph: no Ctrl+A
    EXPECT_EQ(keysOf("\xc3x"), Keys{0x2D78});                         // broken: lead byte dropped
    EXPECT_EQ(keysOf("\xff\xfe"
                     "a"),
              Keys{0x1E61});
    EXPECT_EQ(keysOf("\xc3\xa9", false), Keys{});  // not a UTF-8 locale
}

TEST(TerminalDecoder, SgrMousePressMotionRelease) {
    using K = MouseEvent::Kind;
    EXPECT_EQ(mouseOf("\x1b[<0;1;1M\x1b[<32;5;3M\x1b[<0;5;3m\x1b[<2;80;25M\x1b[<2;80;25m"
                      "\x1b[<1;7;7M\x1b[<35;9;9M"),
              (std::vector<MouseEvent>{{K::press, 0, 1, 1},
                                       {K::motion, 0, 5, 3},
                                       {K::release, 0, 5, 3},
                                       {K::press, 1, 80, 25},
                                       {K::release, 1, 80, 25},
                                       {K::press, 2, 7, 7},
                                       {K::motion, -1, 9, 9}}));
    // Malformed reports: nothing.
    EXPECT_EQ(mouseOf("\x1b[<0;0;3M\x1b[<0;3M"), std::vector<MouseEvent>{});
}

TEST(TerminalDecoder, WheelNotchesUpAndDownOnly) {
    using K = MouseEvent::Kind;
    // Up and down, with a modifier too; the horizontal wheel, a wheel
    // "release", motion with a wheel bit and extra buttons give nothing.
    EXPECT_EQ(mouseOf("\x1b[<64;3;4M\x1b[<65;5;6M\x1b[<68;1;1M"
                      "\x1b[<66;3;3M\x1b[<67;3;3M\x1b[<64;3;3m\x1b[<96;3;3M\x1b[<128;3;3M"),
              (std::vector<MouseEvent>{
                  {K::wheelUp, -1, 3, 4}, {K::wheelDown, -1, 5, 6}, {K::wheelUp, -1, 1, 1}}));
    EXPECT_EQ(mouseOf("\x1b[M`!!\x1b[Ma!!"),  // X10: 32 + 64, 32 + 65
              (std::vector<MouseEvent>{{K::wheelUp, -1, 1, 1}, {K::wheelDown, -1, 1, 1}}));
    EXPECT_EQ(keysOf("\x1b[<64;3;3M"), Keys{});
}

TEST(TerminalDecoder, X10MouseReports) {
    using K = MouseEvent::Kind;
    // Button code and coordinates are each 32 + value.
    EXPECT_EQ(mouseOf("\x1b[M !!\x1b[M#!!\x1b[M@*%"),
              (std::vector<MouseEvent>{
                  {K::press, 0, 1, 1}, {K::release, -1, 1, 1}, {K::motion, 0, 10, 5}}));
}

}  // namespace
}  // namespace qv::term
