/*
 * Pins the defaults and byte offsets of the 362-byte settings image, reading it both through named
 * accessors and by raw index. Setters must write into that same image, so a test can change a
 * field by name and find its bytes at a known offset. Moving a field would break settings files
 * already saved in this layout.
 */
#include "settings/settings_record.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(SettingsRecord, DefaultsMatchTheFileLayout) {
    const SettingsRecord s;
    const auto& m = s.image();
    EXPECT_EQ(m.size(), 362u);
    EXPECT_EQ(s.normal(), 0x07);
    EXPECT_EQ(s.highlite(), 0x31);
    EXPECT_EQ(s.mark(), 0x1F);
    EXPECT_EQ(s.cursor(), 0x6E);
    EXPECT_EQ(s.today(), 0x09);
    EXPECT_EQ(s.headerOff(), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[8])), "*.*");
    EXPECT_EQ(m[76], 0x07);
    // The length is given because the 12 box characters, bytes 81 to 92, are read as a fixed run
    // and not up to a zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[81]), 12), "+++++|-++++#");
    EXPECT_EQ(s.printerCode(PrinterCode::initialize)[0], 0xFF);
    EXPECT_EQ(s.printerCode(PrinterCode::formFeed)[0], 0x0C);
    EXPECT_EQ(s.printerCode(PrinterCode::formFeed)[1], 0xFF);
    EXPECT_EQ(m[139], 0xFF);  // end of the 22-byte Special slot
    EXPECT_EQ(m[183], 0xFF);
    EXPECT_EQ(m[184], 0x42);
    EXPECT_EQ(s.mouseScrollSpeed(), 80);
    EXPECT_EQ(s.sortKeyLength(), 8);
    EXPECT_EQ(s.pageLength(), 66);
    EXPECT_EQ(s.pageSkip(), 8);
    EXPECT_EQ(s.linesPerPage(), 58);
    EXPECT_EQ(s.titlePreference(), 1);
    EXPECT_EQ(s.clearOnExit(), 0);
    EXPECT_EQ(s.rightMargin(), 80);
    EXPECT_EQ(s.compressRightMargin(), 132);
    EXPECT_EQ(s.smartMode(), 1);
    EXPECT_EQ(m[309], 0xF8);
    EXPECT_EQ(m[310], 0xCD);
    EXPECT_EQ(s.redirectCodesOff(), 1);
    EXPECT_EQ(s.mousePointerAttr(), 0x4E);
    EXPECT_EQ(s.mousePointerChar(), 0x08);
    EXPECT_EQ(s.deviceNameCapacity(), 40);
    EXPECT_EQ(s.deviceNameLength(), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[320])), "prn");
    for (int i = 217; i < 297; ++i) {
        EXPECT_EQ(m[static_cast<std::size_t>(i)], 0) << i;
    }
}

TEST(SettingsRecord, WordsAreLittleEndianAtTheirOffsets) {
    SettingsRecord s;
    s.setLeftMargin(0x1234);
    EXPECT_EQ(s.image()[298], 0x34);
    EXPECT_EQ(s.image()[299], 0x12);
    s.setCompressLeftMargin(0xABCD);  // an odd offset
    EXPECT_EQ(s.image()[305], 0xCD);
    EXPECT_EQ(s.image()[306], 0xAB);
    // A two-byte store must leave other fields at their defaults.
    EXPECT_EQ(s.smartMode(), 1);
    EXPECT_EQ(s.trimLeadingSpaces(), 0);
}

TEST(SettingsRecord, DeviceNameOfFortyCharactersKeepsTheLastByte) {
    SettingsRecord s;
    // Set first so that an overrun would show. The name starts at byte 320, so 40 characters end
    // at 359 and the zero lands on 360, with just byte 361 left in the image.
    s.setDeleteLeftMargin(0x5A);
    auto name = s.deviceName();
    std::fill(name.begin(), name.begin() + 40, std::uint8_t{'x'});
    name[40] = 0;
    EXPECT_EQ(s.image()[359], 'x');
    EXPECT_EQ(s.image()[360], 0);
    EXPECT_EQ(s.deleteLeftMargin(), 0x5A);
}

}  // namespace
}  // namespace qv
