/*
 * Pins the byte layout of the settings record, which has to match settings files byte for byte.
 * The golden image is spelled out in hex and turned into bytes by imageOf, then compared with a
 * default-constructed record. The other tests write through setters or the device name view and
 * read the raw image back, so a field that moves or overlaps its neighbour shows up as a wrong
 * offset.
 */
#include "settings/settings_record.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace qv {
namespace {

// The built-in defaults as a settings file holds them, 16 bytes a row.
constexpr std::string_view kDefaultImage =
    "07 31 1F 6E 09 01 00 00 2A 2E 2A 00 00 00 00 00 "  //   0 colours, header, "*.*"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "  //  16
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "  //  32
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "  //  48
    "00 00 00 00 00 00 00 00 00 00 00 00 07 00 00 00 "  //  64
    "00 2B 2B 2B 2B 2B 7C 2D 2B 2B 2B 2B 23 00 00 00 "  //  80 box characters
    "FF FF FF FF FF FF FF FF FF FF FF 0C FF FF FF FF "  //  96 printer codes
    "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "  // 112
    "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "  // 128
    "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "  // 144
    "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "  // 160
    "FF FF FF FF FF FF FF FF 42 00 00 00 00 00 00 00 "  // 176
    "50 00 00 00 00 00 08 00 00 00 00 00 00 00 00 42 "  // 192 scroll speed, sort key
    "00 08 00 3A 00 01 00 00 00 00 00 00 00 00 00 00 "  // 208 page length, skip, lines
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "  // 224 reserved
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "  // 240
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "  // 256
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "  // 272
    "00 00 00 00 00 00 00 00 00 00 00 00 50 00 84 00 "  // 288 right margins
    "01 00 00 00 00 F8 CD 00 01 00 00 00 4E 08 28 03 "  // 304 smart mode, Lpt1, pointer
    "70 72 6E 00 00 00 00 00 00 00 00 00 00 00 00 00 "  // 320 device name
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "  // 336
    "00 00 00 00 00 00 00 00 00 00";                    // 352

// Two hex digits and a blank for every byte, the last without its blank.
SettingsRecord::Image imageOf(std::string_view hex) {
    // The length check expects 3 * 362 - 1 = 1085 characters for the 362 bytes. It is an EXPECT
    // because an ASSERT needs a function returning void, so the loop carries its own bound and a
    // short text leaves zeros instead of reading past the end.
    SettingsRecord::Image image{};
    EXPECT_EQ(hex.size(), 3 * image.size() - 1);
    for (std::size_t at = 0; at < image.size() && 3 * at + 2 <= hex.size(); ++at) {
        image[at] =
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(3 * at, 2)), nullptr, 16));
    }
    return image;
}

TEST(SettingsRecord, DefaultsAreTheGoldenImage) {
    const SettingsRecord defaults;
    const SettingsRecord::Image golden = imageOf(kDefaultImage);
    // Gathering the offsets first reports them together in one failure instead of one message per
    // byte.
    std::string differences;
    for (std::size_t i = 0; i < golden.size(); ++i) {
        if (defaults.image()[i] != golden[i])
            differences += " " + std::to_string(i);
    }
    EXPECT_EQ(differences, "") << "offsets that differ from the golden image";
}

TEST(SettingsRecord, WordsAreLittleEndianAtTheirOffsets) {
    SettingsRecord s;
    s.setLeftMargin(0x1234);
    EXPECT_EQ(s.image()[298], 0x34);
    EXPECT_EQ(s.image()[299], 0x12);
    s.setCompressLeftMargin(0xABCD);  // an odd offset
    EXPECT_EQ(s.image()[305], 0xCD);
    EXPECT_EQ(s.image()[306], 0xAB);
    // Smart mode is byte 304, just before the odd-offset word, so its default of 1 would be lost
    // if the word were written one byte early or aligned down to an even offset.
    EXPECT_EQ(s.smartMode(), 1);
    EXPECT_EQ(s.trimLeadingSpaces(), 0);
}

TEST(SettingsRecord, DeviceNameOfFortyCharactersKeepsTheLastByte) {
    SettingsRecord s;
    s.setDeleteLeftMargin(0x5A);
    // The view writes straight into the record's image. The name starts at 320, so 40 characters
    // end at 359 and the terminator takes 360; the margin set beforehand must survive both.
    auto name = s.deviceName();
    std::fill(name.begin(), name.begin() + 40, std::uint8_t{'x'});
    name[40] = 0;
    EXPECT_EQ(s.image()[359], 'x');
    EXPECT_EQ(s.image()[360], 0);
    EXPECT_EQ(s.deleteLeftMargin(), 0x5A);
}

}  // namespace
}  // namespace qv
