/*
 * Packs a host time into DOS date and time words and unpacks such words again, both in local time.
 * Packing clamps what the words cannot hold, while unpacking refuses fields out of range.
 */
#include "platform/host/posix/dos_stamp.h"

namespace qv {

DosStamp dosStampOf(std::time_t t) {
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr || local.tm_year < 80) {
        return {static_cast<std::uint16_t>((1 << 5) | 1), 0};
    }
    // tm_year counts from 1900, so 207 is 2107, the last year that seven bits counted from 1980
    // can hold.
    if (local.tm_year > 207) {
        return {static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31),
                static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29)};
    }
    // 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 0x586F.
    const unsigned date = (static_cast<unsigned>(local.tm_year - 80) << 9) |
                          (static_cast<unsigned>(local.tm_mon + 1) << 5) |
                          static_cast<unsigned>(local.tm_mday);
    const unsigned time = (static_cast<unsigned>(local.tm_hour) << 11) |
                          (static_cast<unsigned>(local.tm_min) << 5) |
                          static_cast<unsigned>(local.tm_sec / 2);
    return {static_cast<std::uint16_t>(date), static_cast<std::uint16_t>(time)};
}

std::optional<std::time_t> hostTimeOf(std::uint16_t date, std::uint16_t time) {
    const int month = (date >> 5) & 0x0F;
    const int day = date & 0x1F;
    const int hour = time >> 11;
    const int minute = (time >> 5) & 0x3F;
    const int second = (time & 0x1F) * 2;
    // Five bits of doubled seconds reach 62, so stored values 30 and 31 are refused here.
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    std::tm local{};
    local.tm_year = 80 + (date >> 9);
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // The words carry no daylight saving flag; -1 has mktime work it out for that date.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    return t;
}

}  // namespace qv
