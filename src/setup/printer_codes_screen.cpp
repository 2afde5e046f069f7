/*
 * Lists the seven printer code slots with their present codes and lets the user retype one after
 * pressing its hot letter. run draws the panel and waits for letters; editCodeSlot opens an entry
 * box and calls readCode for one number at a time until an empty line, a cancel or the ninth code.
 * A slot's codes end at kSlotEndMark, which writeCodes relies on when it shows them. After a
 * change showCodeList redraws the whole list.
 */
#include "setup/printer_codes_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/mouse.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "setup/setup_screen.h"

namespace qv {

namespace {

constexpr std::size_t kMaxCodes = 9;
constexpr int kFirstSlotRow = 10, kTextCol = 3, kListCol = 49, kListLastCol = 78;
constexpr int kListLastStartCol = 76;  // a code needs four cells up to column 79
// Width of slot text, fillers and " SET AS:" together. A slot text may have at most 36 characters,
// or the unsigned filler count in run would wrap; the longest now has 27, which leaves 9 fillers.
constexpr std::size_t kLineWidth = 44;
constexpr std::string_view kSetAs = " SET AS:";

struct CodeSlot {
    PrinterCode code;
    // Must be a capital, since run compares it with the key after toUpper.
    std::uint8_t key;
    const char* line;   // its first letter is the hot letter
    const char* label;  // in the entry box
};
// The order must follow PrinterCode, because editCodeSlot uses the enum value as an index. It also
// sets the rows on the panel.
constexpr std::array<CodeSlot, kPrinterCodeSlots> kSlots = {{
    {PrinterCode::initialize, 'I', "Initialize code  ", "Initializing code:          "},
    {PrinterCode::formFeed, 'F', "FormFeed  ( usually 12) ", "FormFeed   (12):            "},
    {PrinterCode::special, 'S', "Special  ( User's choice ) ", "Special                     "},
    {PrinterCode::pica, 'P', "Pica (normal) ", "Pica (normal)               "},
    {PrinterCode::compress, 'C', "Compress mode ", "Compress mode               "},
    {PrinterCode::nlq, 'N', "Nlq (near letter quality) ", "NLQ                         "},
    {PrinterCode::end, 'E', "End code ", "End (send at end of print)  "},
}};
// The fillers between a slot's text and " SET AS:" alternate by line.
constexpr std::uint8_t kFillers[] = {249, 250};

// Box rows relative to its top.
constexpr int kPresentRow = 1, kAskRow = 2, kInputRow = 3, kEchoRow = 4, kHintRow = 5,
              kBottomRow = 6;
// "Enter code #" fills columns 5 to 16 of the box, so the running number goes into the gap from
// column 17.
constexpr int kBoxLeft = 3, kBoxRight = 69, kBoxTextCol = 5, kCodeNumberCol = 17;
constexpr int kInputCells = 10, kEchoStep = 5;

}  // namespace

// Stops at the end mark, at the end of the slot or when the next code would start beyond
// lastStartCol. In the panel's list codes start at 49, 53 and so on to 73; an eighth would start
// at 77, past 76, and is not shown.
void PrinterCodesScreen::writeCodes(PrinterCode slot, int row, int col, int lastStartCol) {
    const auto codes = settings_.printerCode(slot);
    screen_.moveTo(row, col);
    for (std::size_t i = 0; i < codes.size() && codes[i] != kSlotEndMark; ++i) {
        if (screen_.cursorCol > lastStartCol) {
            break;
        }
        input_.putNumber3(codes[i]);
        screen_.putCharAdvance(' ');
    }
}

void PrinterCodesScreen::showCodeList() {
    const std::uint8_t n = settings_.normal();
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        const int row = kFirstSlotRow + static_cast<int>(i);
        // Clears the row first, so a shorter list leaves no digits of the old one behind.
        screen_.fillRect(row, kListCol, row, kListLastCol, n);
        screen_.currentAttr = n;
        writeCodes(kSlots[i].code, row, kListCol, kListLastStartCol);
    }
}

// Sets code only when it returns Entry::code. A line that is no number is asked for again, with
// the input field cleared.
PrinterCodesScreen::Entry PrinterCodesScreen::readCode(int top, std::uint8_t& code) {
    const std::uint8_t hl = settings_.highlite();
    while (true) {
        screen_.fillRect(top + kInputRow, kBoxTextCol, top + kInputRow,
                         kBoxTextCol + kInputCells - 1, hl);
        screen_.currentAttr = hl;
        screen_.moveTo(top + kInputRow, kBoxTextCol);
        screen_.showCursor();
        input_.readLine(input_.numberBuffer);
        screen_.hideCursor();
        const LineBuffer& line = input_.numberBuffer;
        if (line.cancelled()) {
            return Entry::cancelled;
        }
        if (line.length == 0) {
            return Entry::done;
        }
        const auto value = input_.parseNumber();  // beeps when it is no number
        if (!value) {
            continue;
        }
        // A number above the mark ends the entry like an empty line: typed first it leaves the
        // slot as it was, typed third it ends the list after two codes. The mark itself passes as
        // a code, and in first place it makes the slot read as empty.
        if (*value > kSlotEndMark) {
            input_.beep(BeepKind::error);
            return Entry::done;
        }
        code = static_cast<std::uint8_t>(*value);
        return Entry::code;
    }
}

void PrinterCodesScreen::editCodeSlot(PrinterCode slot, int top) {
    const std::uint8_t hl = settings_.highlite();
    screen_.openFramedWindow(top, kBoxLeft, top + kBottomRow, kBoxRight, hl, hl);
    writeCodes(slot, top + kPresentRow, kBoxTextCol, kBoxRight);
    screen_.putStringAt(top + kHintRow, kBoxTextCol, "[Enter] on blank string when done.", hl);
    screen_.putStringAt(top + kBottomRow, kBoxTextCol,
                        "Enter 255 as 1st code to Deselect code to prn", hl);
    const CodeSlot& s = kSlots[static_cast<std::size_t>(slot)];
    screen_.putStringAt(top + kAskRow, kBoxTextCol,
                        std::string("Enter code #       in decimal for:  ") + s.label, hl);
    auto codes = settings_.printerCode(slot);
    // Both the count of codes accepted and the index of the next one.
    std::size_t taken = 0;
    ScreenSink sink(screen_);
    while (true) {
        screen_.currentAttr = hl;
        screen_.moveTo(top + kAskRow, kCodeNumberCol);
        formatDecimal(static_cast<std::uint16_t>(taken + 1), 2, false, sink);
        // After nine codes the mark goes to index 9, so a slot must hold at least ten entries.
        if (taken == kMaxCodes) {
            codes[taken] = kSlotEndMark;
            break;
        }
        std::uint8_t code = 0;
        const Entry entry = readCode(top, code);
        // For example, a slot holding 27 15 becomes 18 15 when 18 is entered and the next line is
        // cancelled, because no end mark is written here.
        if (entry == Entry::cancelled) {
            // The codes taken stay, followed by what the slot held after them.
            if (taken > 0) {
                showCodeList();
            }
            screen_.closeWindow();
            return;
        }
        if (entry == Entry::done) {
            // An empty first line keeps the old codes; to empty a slot, the end mark has to be
            // typed.
            if (taken == 0) {
                screen_.closeWindow();
                return;
            }
            codes[taken] = kSlotEndMark;
            break;
        }
        codes[taken] = code;
        screen_.currentAttr = hl;
        screen_.moveTo(top + kEchoRow, kBoxTextCol + kEchoStep * static_cast<int>(taken));
        input_.putNumber3(code);
        ++taken;
    }
    // The box opens one row below the edited slot, so that slot's new codes are drawn outside it
    // and stay when it closes. The rows under the box have not changed.
    showCodeList();
    screen_.closeWindow();
}

void PrinterCodesScreen::run() {
    const std::uint8_t n = settings_.normal();
    screen_.windowBox = WindowBox{0, 6, 79, 19};
    screen_.currentAttr = n;
    screen_.openWindow();
    screen_.currentAttr = settings_.mark();
    screen_.drawFrame();
    screen_.putStringAt(8, kTextCol, "PRESS HIGHLIGHTED LETTER OF PRINTER CODE TO ADJUST", n);
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        const int row = kFirstSlotRow + static_cast<int>(i);
        const std::string line = kSlots[i].line;
        screen_.putStringAt(row, kTextCol, "\x01" + line, n);
        // The column for the fillers counts only the slot text, so the leading \x01 must not take
        // up a cell.
        const std::size_t fillers = kLineWidth - line.size() - kSetAs.size();
        screen_.putStringAt(
            row, kTextCol + static_cast<int>(line.size()),
            std::string(fillers, static_cast<char>(kFillers[i % 2])) + std::string(kSetAs), n);
    }
    showCodeList();
    while (true) {
        const auto k = input_.waitKeyOrClick();
        if (!k) {
            // The button is read before the wait for its release. Only the right one leaves; other
            // clicks are ignored.
            const bool leave = mouse_.right == 1;
            mouse_.waitButtonsUp();
            if (leave) {
                break;
            }
            continue;
        }
        const std::uint8_t ch = Input::toUpper(key::charOf(*k));
        if (ch == key::kEsc) {
            break;
        }
        for (std::size_t i = 0; i < kSlots.size(); ++i) {
            if (ch == kSlots[i].key) {
                // The letter F is index 1, shown on row 11, so its box opens at row 12. For the
                // last slot the box spans rows 17 to 23.
                editCodeSlot(kSlots[i].code, kFirstSlotRow + 1 + static_cast<int>(i));
            }
        }
    }
    screen_.closeWindow();
}

}  // namespace qv
