/*
 * Offers a list of printers and copies the chosen one's code sequences into the settings. run
 * draws the list and reads keys until one matches a preset or is Esc; install then fills five
 * slots through setSlot, the end code being derived from the initialize code. The form feed and
 * special slots are left as they are. Esc closes the list with nothing changed.
 */
#include "setup/printer_presets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"
#include "setup/printer_codes_screen.h"

namespace qv {

namespace {

// A code sequence up to its end mark.
using Codes = std::array<std::uint8_t, 6>;
constexpr std::uint8_t kEnd = kSlotEndMark;
// The mark comes first and the other bytes are zero-filled, so copying this writes a single byte
// and leaves the slot empty.
constexpr Codes kNone = {kEnd};

struct Preset {
    std::uint8_t key;
    Codes initialize, pica, nlq, compress;
};
// Each sequence must contain kEnd, because setSlot copies through it, and that leaves room for
// five codes in the six bytes. A 0 before the mark is a code to be sent, as in 18, 27, 73, 0, so
// zeros can't be used to find the length.
constexpr std::array<Preset, 18> kPresets = {{
    {'1', kNone, kNone, kNone, kNone},
    {'2', {27, 64, 27, 7, kEnd}, {18, 27, 73, 0, kEnd}, {27, 73, 2, kEnd}, {27, 15, kEnd}},
    {'3', {27, 64, 27, 116, 1, kEnd}, {27, 18, 27, 80, kEnd}, {27, 120, 1, kEnd}, {27, 15, kEnd}},
    {'4', {27, 64, 27, 116, 1, kEnd}, {18, kEnd}, {27, 71, kEnd}, {15, kEnd}},
    {'5', {27, 64, 27, 116, 1, kEnd}, {27, 80, kEnd}, {27, 120, 1, kEnd}, {27, 15, kEnd}},
    {'6', {27, 64, 27, 116, 1, kEnd}, {27, 80, kEnd}, {27, 120, 1, kEnd}, {27, 15, kEnd}},
    {'7', {27, 55, kEnd}, {18, 27, 72, kEnd}, {27, 71, kEnd}, {15, kEnd}},
    {'8', {27, 55, kEnd}, {18, 27, 73, 0, kEnd}, {27, 73, 2, kEnd}, {15, kEnd}},
    {'9', {28, 64, 27, 54, kEnd}, {18, 27, 80, kEnd}, {27, 120, 1, kEnd}, {15, kEnd}},
    {'A', {28, 64, kEnd}, {18, 27, 80, kEnd}, {27, 120, 1, kEnd}, {15, kEnd}},
    {'B', {24, kEnd}, {30, 27, 48, kEnd}, {27, 49, kEnd}, {29, kEnd}},
    {'C', {27, 64, 27, 55, kEnd}, {27, 80, kEnd}, {27, 110, kEnd}, {27, 15, kEnd}},
    {'D', {27, 109, 2, kEnd}, {18, 27, 120, 0, kEnd}, {27, 120, 1, kEnd}, {27, 15, kEnd}},
    {'E', {27, 64, 26, 50, kEnd}, {18, 27, 120, 0, kEnd}, {27, 120, 1, kEnd}, {15, kEnd}},
    {'F', kNone, {27, 19, kEnd}, {27, 18, kEnd}, {27, 20, kEnd}},
    {'G', kNone, {27, 18, kEnd}, {27, 73, 2, kEnd}, {27, 15, kEnd}},
    {'H', kNone, {27, 93, kEnd}, {27, 42, 50, kEnd}, {27, 42, 48, 27, 91, kEnd}},
    {'I', {27, 64, 27, 55, kEnd}, {27, 120, 0, 18, kEnd}, {27, 120, 1, kEnd}, {15, kEnd}},
}};
// A preset whose Initialize resets the printer (27 64) resets it at the end too.
constexpr Codes kReset = {27, 64, kEnd};

// The texts are tied to kPresets by the number or letter in them alone, so both must be edited
// together. Entry 6 takes two lines, which means a row here is not an index into the presets. The
// 21 lines fill rows 2 to 22.
constexpr const char* kList[] = {
    "Choose number of printer to install.  [Esc] to Exit.",
    "",
    " 1. Generic \xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF Default setting",
    " 2. Diconix Inkjet 150",
    " 3. Epson LQ",
    " 4. Epson FX",
    " 5. Epson LX-800",
    " 6. Epson 4000/4500 ActionPrinter  LQ- 500,510,800,850,1000,1010,1050,1500",
    "    LQ- 2500,2550",
    " 7. IBM Graphic printer",
    " 8. IBM ProPrinter",
    " 9. Nec P2200",
    " A. Nec P5XL",
    " B. Okidata 92/93",
    " C. Panasonic KX-P1091",
    " D. Panasonic KX-P1080i",
    " E. Panasonic KX-P1124",
    " F. Tandy DMP 130A     Tandy mode",
    " G. Tandy DMP 130A     IBM mode",
    " H. Toshiba 321",
    " I. Citizen MSP 20/40/50",
};
constexpr int kListRow = 2, kListCol = 2;

// Copies up to and including the mark: 27, 15, 255 writes three bytes. Older bytes further on stay
// in the slot, hidden behind the mark.
void setSlot(SettingsRecord& settings, PrinterCode slot, const Codes& codes) {
    auto target = settings.printerCode(slot);
    const auto end = std::find(codes.begin(), codes.end(), kEnd);
    std::copy(codes.begin(), end + 1, target.begin());
}

void install(SettingsRecord& settings, const Preset& p) {
    setSlot(settings, PrinterCode::initialize, p.initialize);
    setSlot(settings, PrinterCode::pica, p.pica);
    setSlot(settings, PrinterCode::nlq, p.nlq);
    setSlot(settings, PrinterCode::compress, p.compress);
    // Preset 2 starts with 27 64, so its end slot gets 27 64 as well; preset 7 starts with 27 55
    // and gets an empty one. The end slot is written in both cases, so the previous printer's end
    // code doesn't linger.
    const bool resets = p.initialize[0] == kReset[0] && p.initialize[1] == kReset[1];
    setSlot(settings, PrinterCode::end, resets ? kReset : kNone);
}

}  // namespace

void PrinterPresetList::run() {
    const std::uint8_t n = settings_.normal();
    screen_.openFramedWindow(0, 0, 24, 79, n, n);
    for (std::size_t i = 0; i < std::size(kList); ++i) {
        screen_.putStringAt(kListRow + static_cast<int>(i), kListCol, kList[i], n);
    }
    while (true) {
        // Upper-casing lets a small letter choose too: a picks preset A. A key that matches no
        // entry is ignored and the list stays open.
        const std::uint8_t ch = Input::toUpper(key::charOf(input_.readKey()));
        if (ch == key::kEsc) {
            break;
        }
        const auto chosen = std::find_if(kPresets.begin(), kPresets.end(),
                                         [&](const Preset& p) { return p.key == ch; });
        if (chosen != kPresets.end()) {
            install(settings_, *chosen);
            break;
        }
    }
    screen_.closeWindow();
}

}  // namespace qv
