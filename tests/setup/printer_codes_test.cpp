/*
 * Tests the screen that edits printer codes, its entry box, and the list of printer presets that
 * fills the same slots. A slot is a fixed run of bytes whose codes end at a 255; bytes behind that
 * mark are leftovers, which some tests compare and others cut off. Both screens write into the
 * settings, so the tests read the slots back from there after the run. On screen a code takes four
 * columns, right-aligned in three with a blank behind.
 */
#include <gtest/gtest.h>

#include "setup/printer_codes_screen.h"
#include "setup/printer_presets.h"
#include "setup_fixture.h"

namespace qv::test {
namespace {

using Codes = std::vector<std::uint8_t>;

// The slot's eleven bytes from the codes given, the rest as the defaults hold them.
Codes slotOf(std::initializer_list<std::uint8_t> codes, std::uint8_t rest = 0) {
    // At most kPrinterCodeSlotSize codes may be given, as the copy does not check. slotOf({27, 64,
    // 255}) gives 27, 64, 255 and eight zeros.
    Codes s(kPrinterCodeSlotSize, rest);
    std::copy(codes.begin(), codes.end(), s.begin());
    return s;
}

void fillSlot(SettingsRecord& settings, PrinterCode which, const Codes& bytes) {
    std::copy(bytes.begin(), bytes.end(), settings.printerCode(which).begin());
}

class PrinterCodesTest : public SetupTest {
protected:
    PrinterCodesScreen& codes() { return app().setup.printerCodes; }
};

TEST_F(PrinterCodesTest, ScreenListsTheSlotsAndTheirCodes) {
    setSlot(PrinterCode::pica, slotOf({27, 80, 255}));
    t.key(key::ofChar('x'));  // ignored
    EXPECT_TRUE(t.run([&] { codes().run(); }));
    const std::uint8_t n = settings().normal();
    EXPECT_EQ(at(8, 3, 50), "PRESS HIGHLIGHTED LETTER OF PRINTER CODE TO ADJUST");
    EXPECT_EQ(at(10, 3, 44), "Initialize code  " + std::string(19, '\xF9') + " SET AS:");
    EXPECT_EQ(at(11, 3, 44), "FormFeed  ( usually 12) " + std::string(12, '\xFA') + " SET AS:");
    EXPECT_EQ(at(16, 3, 44), "End code " + std::string(27, '\xF9') + " SET AS:");
    EXPECT_EQ(attrAt(10, 3), settings().highlite());  // the hot letter
    EXPECT_EQ(attrAt(10, 4), n);
    EXPECT_EQ(at(11, 49, 4), " 12 ");
    EXPECT_EQ(at(13, 49, 8), " 27  80 ");
    EXPECT_EQ(at(10, 49, 30), std::string(30, ' '));
    EXPECT_EQ(t.cell(6, 0).ch, 0xC9);
    EXPECT_EQ(attrAt(6, 0), settings().mark());
    EXPECT_EQ(t.cell(19, 79).ch, 0xBC);
}

TEST_F(PrinterCodesTest, EightCodesShowSevenInTheListAndAllInTheBox) {
    setSlot(PrinterCode::initialize, slotOf({1, 2, 3, 4, 5, 6, 7, 8, 255}));
    t.key(key::ofChar('i'));
    EXPECT_TRUE(t.run([&] { codes().run(); }));
    // The list has 30 columns for codes: seven take 28 and an eighth would need 32. The box below
    // has room for all eight.
    EXPECT_EQ(at(10, 49, 30), "  1   2   3   4   5   6   7   ");
    EXPECT_EQ(at(12, 5, 32), "  1   2   3   4   5   6   7   8 ");
    EXPECT_EQ(at(13, 5, 36), "Enter code # 1     in decimal for:  ");
    EXPECT_EQ(at(13, 41, 28), "Initializing code:          ");
    EXPECT_EQ(at(16, 5, 34), "[Enter] on blank string when done.");
    EXPECT_EQ(at(17, 5, 45), "Enter 255 as 1st code to Deselect code to prn");
    EXPECT_EQ(attrAt(14, 5), settings().highlite());
}

// What a run of entries into the Initialize box leaves in the slot, which held
// 9 9 9 and the end mark; "\x1b" stands for Esc.
TEST(PrinterCodeEntry, Rules) {
    const struct {
        std::initializer_list<const char*> lines;
        // A blank or 300 after at least one code writes 255 behind the last one taken and ends the
        // box; bytes further on keep their old values, so 27 and 64 over 9 9 9 255 give 27 64 255
        // 255. As the first entry, both leave the slot untouched. Esc writes no mark, which is why
        // 5 is followed by the old 9 9.
        Codes slot;
        std::size_t errorBeeps;
    } cases[] = {
        {{""}, slotOf({9, 9, 9, 255}), 0},
        {{"27", "64", ""}, slotOf({27, 64, 255, 255}), 0},
        {{"255", ""}, slotOf({255, 255, 9, 255}), 0},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         slotOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 255}),
         0},
        {{"27", "64", "300"}, slotOf({27, 64, 255, 255}), 1},
        {{"300"}, slotOf({9, 9, 9, 255}), 1},
        {{"5", "\x1b"}, slotOf({5, 9, 9, 255}), 0},      // Esc keeps what was taken
        {{"1x", "7", ""}, slotOf({7, 255, 9, 255}), 1},  // no number: asked again
    };
    for (const auto& c : cases) {
        SimApp s;
        SettingsRecord& settings = s.app().settings;
        fillSlot(settings, PrinterCode::initialize, slotOf({9, 9, 9, 255}));
        for (const char* line : c.lines) {
            if (std::string_view(line) == "\x1b") {
                s.key(key::Esc);
            } else {
                s.type(line);
                s.key(key::Enter);
            }
        }
        const char* first = *c.lines.begin();
        EXPECT_FALSE(s.run([&] {
            s.app().setup.printerCodes.editCodeSlot(PrinterCode::initialize, 11);
        })) << first;
        const auto bytes = settings.printerCode(PrinterCode::initialize);
        EXPECT_EQ(Codes(bytes.begin(), bytes.end()), c.slot) << first;
        std::size_t errors = 0;
        for (const Beep& b : s.beeps()) {
            errors += b.kind == BeepKind::error ? 1 : 0;
        }
        EXPECT_EQ(errors, c.errorBeeps) << first;
        EXPECT_TRUE(s.app().screen.windowStack().empty()) << first;
    }
}

TEST_F(PrinterCodesTest, NineCodesEndTheBoxWithoutATenthPrompt) {
    t.type("1\r2\r3\r4\r5\r6\r7\r8\r9\r");
    t.type("8");  // left for whoever reads next
    EXPECT_FALSE(t.run([&] { codes().editCodeSlot(PrinterCode::initialize, 11); }));
    // Nine numbers with their Enter keys are 18 keys. A tenth prompt would have taken the 8 as
    // well.
    EXPECT_EQ(t.sim().keyboard.keysTaken, 18);
    // editCodeSlot redraws the slot's line in the list itself, though run() was not called.
    EXPECT_EQ(at(10, 49, 30), "  1   2   3   4   5   6   7   ");
}

TEST_F(PrinterCodesTest, TheEntryBoxLeavesTheScreenAsItWas) {
    t.key(key::Esc);
    EXPECT_FALSE(t.run([&] { codes().run(); }));
    // Taken after one complete visit, so that two finished visits are compared with each other.
    const CellBuffer before = cells();
    // e opens the End box, 2 and Enter store a code, Enter on the blank line closes the box, and
    // Esc leaves the screen.
    t.keys({key::ofChar('e'), key::ofChar('2'), key::Enter, key::Enter, key::Esc});
    EXPECT_FALSE(t.run([&] { codes().run(); }));
    EXPECT_EQ(codeSlot(PrinterCode::end)[0], 2);
    EXPECT_TRUE(cells() == before);
}

TEST_F(PrinterCodesTest, RightButtonLeavesTheScreenOnce) {
    app().mouse.resetMouse();
    t.key(key::ofChar('i'));
    t.click(12, 40, SimButton::right);  // cancels the entry box only
    EXPECT_TRUE(t.run([&] { codes().run(); }));
    EXPECT_EQ(app().screen.windowStack().depth(), 1u);
    t.click(12, 40, SimButton::right);
    EXPECT_FALSE(t.run([&] { codes().run(); }));
}

class PresetTest : public SetupTest {
protected:
    // The slot's codes and its end mark.
    Codes codes(PrinterCode which) {
        // Cuts the slot after its first 255, so leftovers of a longer, earlier code do not matter:
        // 15 255 72 255 becomes 15 255. The slot must contain a 255.
        Codes bytes = codeSlot(which);
        bytes.resize(
            static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), 255) - bytes.begin()) +
            1);
        return bytes;
    }
    bool install(char keyChar) {
        t.key(key::ofChar(static_cast<std::uint8_t>(keyChar)));
        return runCommand(Command::printerPresets);
    }
};

TEST_F(PresetTest, ListText) {
    EXPECT_TRUE(runCommand(Command::printerPresets));
    EXPECT_EQ(at(2, 2, 52), "Choose number of printer to install.  [Esc] to Exit.");
    EXPECT_EQ(at(4, 2, 39), " 1. Generic " + std::string(11, '\xAF') + " Default setting");
    EXPECT_EQ(at(9, 2, 74),
              " 6. Epson 4000/4500 ActionPrinter  LQ- 500,510,800,850,1000,1010,1050,1500");
    EXPECT_EQ(at(10, 2, 18), "    LQ- 2500,2550 ");
    // The printers are numbered 1 to 9 and then A to I, 18 in all; with the second Epson line they
    // fill rows 4 to 22.
    EXPECT_EQ(at(22, 2, 25), " I. Citizen MSP 20/40/50 ");
    EXPECT_EQ(t.cell(0, 0).ch, 0xC9);
}

TEST_F(PresetTest, InstallsFourSlotsAndTheEndRule) {
    // Special gets codes no preset may touch, End a code that the first preset has to clear.
    setSlot(PrinterCode::special, slotOf({1, 2, 255}));
    setSlot(PrinterCode::end, slotOf({9, 255}));
    const CellBuffer before = cells();
    EXPECT_FALSE(install('7'));
    EXPECT_TRUE(cells() == before);
    EXPECT_EQ(codes(PrinterCode::initialize), (Codes{27, 55, 255}));
    EXPECT_EQ(codes(PrinterCode::pica), (Codes{18, 27, 72, 255}));
    EXPECT_EQ(codes(PrinterCode::nlq), (Codes{27, 71, 255}));
    EXPECT_EQ(codes(PrinterCode::compress), (Codes{15, 255}));
    // Preset 7 leaves End empty; preset 2, whose Initialize code begins with 27 64, puts the same
    // two codes in End.
    EXPECT_EQ(codes(PrinterCode::end), Codes{255});
    EXPECT_FALSE(install('2'));
    EXPECT_EQ(codes(PrinterCode::initialize), (Codes{27, 64, 27, 7, 255}));
    EXPECT_EQ(codes(PrinterCode::pica), (Codes{18, 27, 73, 0, 255}));
    EXPECT_EQ(codes(PrinterCode::nlq), (Codes{27, 73, 2, 255}));
    EXPECT_EQ(codes(PrinterCode::compress), (Codes{27, 15, 255}));
    EXPECT_EQ(codes(PrinterCode::end), (Codes{27, 64, 255}));
    EXPECT_FALSE(install('h'));  // lower case chooses too
    EXPECT_EQ(codes(PrinterCode::compress), (Codes{27, 42, 48, 27, 91, 255}));
    EXPECT_EQ(codes(PrinterCode::initialize), Codes{255});
    // FormFeed (default 12) and Special were never touched.
    EXPECT_EQ(codes(PrinterCode::formFeed), (Codes{12, 255}));
    EXPECT_EQ(codes(PrinterCode::special), (Codes{1, 2, 255}));
}

TEST_F(PresetTest, OtherKeysWaitAndEscChangesNothing) {
    const Codes initialize = codeSlot(PrinterCode::initialize);
    // 0 and J lie just outside the choices 1 to 9 and A to I.
    t.keys({key::ofChar('0'), key::ofChar('J'), key::F(1)});
    EXPECT_TRUE(runCommand(Command::printerPresets));
    EXPECT_EQ(at(2, 2, 6), "Choose");
    SimApp esc;
    esc.key(key::Esc);
    EXPECT_FALSE(esc.run([&] { esc.app().commands.run(Command::printerPresets); }));
    EXPECT_TRUE(esc.app().screen.windowStack().empty());
    // The slots of t are compared with those of an App that left with Esc; both began with the
    // same defaults.
    for (PrinterCode c : {PrinterCode::initialize, PrinterCode::end}) {
        EXPECT_EQ(codeSlot(c), Codes(esc.app().settings.printerCode(c).begin(),
                                     esc.app().settings.printerCode(c).end()));
    }
    EXPECT_EQ(codeSlot(PrinterCode::initialize), initialize);
}

}  // namespace
}  // namespace qv::test
