/*
 * Checks that scripted typing in the simulator and the terminal input decoder give the same key
 * code for each of the 256 bytes. One route encodes the byte as a terminal would send it and
 * decodes that; the other types the raw byte into a simulated keyboard. A few codes are pinned to
 * fixed numbers first, so the two routes cannot agree on a wrong value for those.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/posix/posix_dos_files.h"
#include "platform/host/terminal/cp437_glyphs.h"
#include "platform/host/terminal/input_decoder.h"
#include "platform/posix_temp_tree.h"
#include "platform/sim/sim_platform.h"

namespace qv {
namespace {

// What a terminal sends for the byte: the byte itself below 80h, the glyph
// in UTF-8 above (the only form in which it can type those).
std::string terminalBytesOf(std::uint8_t byte) {
    if (byte < 0x80) {
        return std::string(1, static_cast<char>(byte));
    }
    const char32_t cp = term::cp437ToUnicode(byte);
    std::string out;
    // Two bytes reach up to 7FFh: 82h is U+00E9 and becomes C3 A9. The box and block glyphs need
    // three: B0h is U+2591 and becomes E2 96 91.
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (cp & 0x3F));
    return out;
}

std::vector<KeyCode> terminalKeysOf(std::uint8_t byte) {
    term::InputDecoder decoder;
    decoder.feed(terminalBytesOf(byte), 0);
    decoder.advance(1000);  // a lone ESC resolves
    std::vector<KeyCode> keys;
    while (decoder.hasEvent()) {
        keys.push_back(decoder.popEvent().key);
    }
    return keys;
}

KeyCode simulatedKeyOf(SimPlatform& sim, std::uint8_t byte) {
    sim.type(std::string(1, static_cast<char>(byte)));
    // The wait has to come between typing and taking, and the key is taken before the next byte is
    // typed into the same simulator.
    sim.wait.waitForInput();  // the key arrives
    return sim.platform().keyboard.takeKey();
}

TEST(UsKeyboard, ScriptedTypingGivesTheTerminalsKeyForEveryByte) {
    test::TempTree tree;
    PosixConfig config;
    config.drives = {{'C', tree.path()}};
    config.startDirectory = tree.path();
    PosixDosFiles files(config);
    SimPlatform sim(files);

    struct Pinned {
        std::uint8_t byte;
        KeyCode key;
    };
    const Pinned pinned[] = {
        {0x00, 0x0300},  // Ctrl+2
        {0x7F, 0x0E08},  // Backspace, as 08h gives it
        {0x08, 0x0E08}, {0x1B, 0x011B}, {0x1F, 0x0C1F}, {0x20, 0x3920},
        {0x7E, 0x297E}, {0x80, 0x0080}, {0xFF, 0x00FF},
    };
    for (const Pinned& p : pinned) {
        EXPECT_EQ(terminalKeysOf(p.byte), std::vector<KeyCode>{p.key})
            << "byte " << static_cast<int>(p.byte);
    }

    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const std::vector<KeyCode> typed = terminalKeysOf(byte);
        // This must be an ASSERT, since typed[0] below would read past the end of an empty vector.
        ASSERT_EQ(typed.size(), 1u) << "byte " << b;
        EXPECT_EQ(simulatedKeyOf(sim, byte), typed[0]) << "byte " << b;
    }
}

}  // namespace
}  // namespace qv
