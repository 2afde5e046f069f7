// The user box characters: codes from 127 up replaced by one of twelve
// characters by their box-drawing group, for printers without the PC set.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

class SettingsRecord;

using TranslationTable = std::array<std::uint8_t, 256>;

// The whole mapping for the current userBoxChars (identity below 127).
TranslationTable boxTranslationTable(const SettingsRecord& settings);
std::uint8_t translateChar(const SettingsRecord& settings, std::uint8_t c);

}  // namespace qv
