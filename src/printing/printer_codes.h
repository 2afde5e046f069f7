// The seven printer code sequences of the settings record.
#pragma once

#include <cstdint>
#include <vector>

#include "settings/settings_record.h"

namespace qv {

inline constexpr std::uint8_t kCodeEndMark = 255;
inline constexpr std::size_t kMaxCodesSent = 9;

// Appends the slot's codes up to its end mark, at most nine of them, so a slot
// without an end mark (a crafted settings file) still sends a bounded sequence.
void appendPrinterCode(const SettingsRecord& settings, PrinterCode which,
                       std::vector<std::uint8_t>& out);

}  // namespace qv
