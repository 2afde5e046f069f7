/*
 * Builds the default settings image and locates the printer code slots in it. The constructor
 * writes over an all-zero image, so bytes it leaves alone are 0. Both printerCode overloads return
 * views into the image through printerCodeOffset, so a write through the mutable one changes the
 * record.
 */
#include "settings/settings_record.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

// Copies no NUL; the zeroed image supplies it, so "*.*" fills bytes 8 to 10 and byte 11 ends it.
void putText(SettingsRecord::Image& image, std::size_t offset, const char* text) {
    std::memcpy(&image[offset], text, std::strlen(text));
}

}  // namespace

SettingsRecord::SettingsRecord() {
    auto& m = image_;
    const std::uint8_t colors[] = {0x07, 0x31, 0x1F, 0x6E, 0x09};
    std::copy(std::begin(colors), std::end(colors), m.begin());
    m[5] = 0x01;  // header off
    putText(m, 8, "*.*");
    m[76] = 0x07;
    putText(m, 81, "+++++|-++++#");
    // Must run before byte 107 is set, or it would wipe that code; the other slots start empty.
    std::fill(m.begin() + 96, m.begin() + 184, std::uint8_t{0xFF});
    m[107] = 0x0C;  // FormFeed code: one form feed
    m[184] = 0x42;
    m[192] = 80;  // mouse scroll speed
    setWordAt(198, 8);
    setWordAt(207, 66);
    setWordAt(209, 8);
    setWordAt(211, 58);
    m[213] = 1;  // title screen waits
    setWordAt(300, 80);
    setWordAt(302, 132);
    m[304] = 1;  // smart mode
    setWordAt(309, kSelectorLpt1);
    m[312] = 1;  // no codes when redirected
    m[316] = 0x4E;
    m[317] = 0x08;
    m[318] = 40;
    m[319] = 3;
    putText(m, 320, "prn");
}

std::size_t printerCodeOffset(PrinterCode which) {
    // The third slot takes 22 bytes, so the fourth starts at 118 + 22 = 140, not 129.
    static constexpr std::size_t offsets[kPrinterCodeSlots] = {96, 107, 118, 140, 151, 162, 173};
    return offsets[static_cast<std::size_t>(which)];
}

std::span<std::uint8_t, kPrinterCodeSlotSize> SettingsRecord::printerCode(PrinterCode which) {
    return std::span<std::uint8_t, kPrinterCodeSlotSize>(&image_[printerCodeOffset(which)],
                                                         kPrinterCodeSlotSize);
}

std::span<const std::uint8_t, kPrinterCodeSlotSize> SettingsRecord::printerCode(
    PrinterCode which) const {
    return std::span<const std::uint8_t, kPrinterCodeSlotSize>(&image_[printerCodeOffset(which)],
                                                               kPrinterCodeSlotSize);
}

}  // namespace qv
