// Packed DOS date and time words for host modification times (local time).
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace qv {

struct DosStamp {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

// Two-second steps; before 1980 gives 1 January 1980 00:00, after 2107 its last second.
DosStamp dosStampOf(std::time_t t);
// The host time of a packed stamp; nullopt when the words name no real moment.
std::optional<std::time_t> hostTimeOf(std::uint16_t date, std::uint16_t time);

}  // namespace qv
