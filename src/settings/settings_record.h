// The 362-byte settings record: the image of the settings file, with a named
// accessor for every field. Nothing is validated here; every user of a field
// guards its own range.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qv {

inline constexpr std::size_t kSettingsSize = 362;

// Values of deviceSelector as existing files hold them.
inline constexpr std::uint16_t kSelectorLpt1 = 0xCDF8;
inline constexpr std::uint16_t kSelectorLpt2 = 0xCDF3;
inline constexpr std::uint16_t kSelectorNamed = 0x1251;

// Printer code slots, in their order in the record.
enum class PrinterCode { initialize, formFeed, special, pica, compress, nlq, end };
inline constexpr std::size_t kPrinterCodeSlots = 7;
inline constexpr std::size_t kPrinterCodeSlotSize = 11;

// A switch's other value: 1 for 0, 0 for anything else.
inline std::uint8_t flipped(std::uint8_t v) {
    return v == 0 ? 1 : 0;
}

class SettingsRecord {
public:
    using Image = std::array<std::uint8_t, kSettingsSize>;

    SettingsRecord();  // the built-in defaults

    Image& image() { return image_; }
    const Image& image() const { return image_; }

    std::uint8_t byteAt(std::size_t offset) const { return image_[offset]; }
    void setByteAt(std::size_t offset, std::uint8_t v) { image_[offset] = v; }
    std::uint16_t wordAt(std::size_t offset) const {
        return static_cast<std::uint16_t>(image_[offset] | (image_[offset + 1] << 8));
    }
    void setWordAt(std::size_t offset, std::uint16_t v) {
        image_[offset] = static_cast<std::uint8_t>(v & 0xFF);
        image_[offset + 1] = static_cast<std::uint8_t>(v >> 8);
    }

#define QV_BYTE(name, setter, offset) \
    std::uint8_t name() const {       \
        return image_[offset];        \
    }                                 \
    void setter(std::uint8_t v) {     \
        image_[offset] = v;           \
    }
#define QV_WORD(name, setter, offset) \
    std::uint16_t name() const {      \
        return wordAt(offset);        \
    }                                 \
    void setter(std::uint16_t v) {    \
        setWordAt(offset, v);         \
    }

    // ColorScheme
    QV_BYTE(normal, setNormal, 0)
    QV_BYTE(highlite, setHighlite, 1)
    QV_BYTE(mark, setMark, 2)
    QV_BYTE(cursor, setCursor, 3)
    QV_BYTE(today, setToday, 4)

    QV_BYTE(headerOff, setHeaderOff, 5)
    QV_BYTE(pmode, setPmode, 6)
    QV_BYTE(boxTranslation, setBoxTranslation, 93)
    QV_BYTE(autoTagAdvance, setAutoTagAdvance, 94)
    QV_BYTE(soundOff, setSoundOff, 95)
    QV_BYTE(picaOn, setPicaOn, 186)
    QV_BYTE(nlqOn, setNlqOn, 187)
    QV_BYTE(compressOn, setCompressOn, 188)
    QV_BYTE(filterControlChars, setFilterControlChars, 189)
    QV_BYTE(swapButtons, setSwapButtons, 190)
    QV_BYTE(lineNumbers, setLineNumbers, 191)
    QV_BYTE(mouseScrollSpeed, setMouseScrollSpeed, 192)
    QV_BYTE(newCopyDate, setNewCopyDate, 193)
    QV_BYTE(specialOn, setSpecialOn, 194)
    QV_WORD(sortKeyLength, setSortKeyLength, 198)
    QV_WORD(sortKeyOffset, setSortKeyOffset, 200)
    QV_WORD(sortKeyOffset2, setSortKeyOffset2, 202)
    QV_BYTE(sortMode, setSortMode, 204)
    QV_WORD(sortMessage, setSortMessage, 205)
    QV_WORD(pageLength, setPageLength, 207)
    QV_WORD(pageSkip, setPageSkip, 209)
    QV_WORD(linesPerPage, setLinesPerPage, 211)
    QV_BYTE(titlePreference, setTitlePreference, 213)
    QV_BYTE(clearOnExit, setClearOnExit, 215)
    QV_WORD(leftMargin, setLeftMargin, 298)
    QV_WORD(rightMargin, setRightMargin, 300)
    QV_WORD(compressRightMargin, setCompressRightMargin, 302)
    QV_BYTE(smartMode, setSmartMode, 304)
    QV_WORD(compressLeftMargin, setCompressLeftMargin, 305)
    QV_BYTE(trimLeadingSpaces, setTrimLeadingSpaces, 307)
    QV_BYTE(linefeedStrip, setLinefeedStrip, 308)
    QV_WORD(deviceSelector, setDeviceSelector, 309)
    QV_BYTE(outputTarget, setOutputTarget, 311)
    QV_BYTE(redirectCodesOff, setRedirectCodesOff, 312)
    QV_BYTE(singleSheet, setSingleSheet, 313)
    QV_BYTE(retraceWait, setRetraceWait, 314)
    QV_BYTE(destNameFill, setDestNameFill, 315)
    QV_BYTE(mousePointerAttr, setMousePointerAttr, 316)
    QV_BYTE(mousePointerChar, setMousePointerChar, 317)
    QV_BYTE(deviceNameCapacity, setDeviceNameCapacity, 318)
    QV_BYTE(deviceNameLength, setDeviceNameLength, 319)
    QV_BYTE(deleteLeftMargin, setDeleteLeftMargin, 361)

#undef QV_BYTE
#undef QV_WORD

    // NUL-terminated search mask, 68 bytes.
    std::span<std::uint8_t, 68> fileMask() {
        return std::span<std::uint8_t, 68>(&image_[8], 68);
    }
    std::span<const std::uint8_t, 68> fileMask() const {
        return std::span<const std::uint8_t, 68>(&image_[8], 68);
    }
    // The twelve replacement characters of the box translation.
    std::span<std::uint8_t, 12> userBoxChars() {
        return std::span<std::uint8_t, 12>(&image_[81], 12);
    }
    std::span<const std::uint8_t, 12> userBoxChars() const {
        return std::span<const std::uint8_t, 12>(&image_[81], 12);
    }
    // The device or file name of target 2: up to 40 characters and a NUL.
    std::span<std::uint8_t, 41> deviceName() {
        return std::span<std::uint8_t, 41>(&image_[320], 41);
    }
    std::span<const std::uint8_t, 41> deviceName() const {
        return std::span<const std::uint8_t, 41>(&image_[320], 41);
    }
    // A printer code slot: up to nine codes ended by FFh (the Special slot is
    // 22 bytes in the file; only its first 11 are used).
    std::span<std::uint8_t, kPrinterCodeSlotSize> printerCode(PrinterCode which);
    std::span<const std::uint8_t, kPrinterCodeSlotSize> printerCode(PrinterCode which) const;

private:
    Image image_{};
};

std::size_t printerCodeOffset(PrinterCode which);

}  // namespace qv
