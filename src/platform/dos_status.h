// What every DOS call answers: its error number, the attribute bits of an
// entry, and the handle of an open file or device.
#pragma once

#include <cstdint>

namespace qv {

// DOS error numbers as the program tests them.
namespace dos {
inline constexpr std::uint16_t ok = 0;
inline constexpr std::uint16_t fileNotFound = 2;
inline constexpr std::uint16_t pathNotFound = 3;
inline constexpr std::uint16_t tooManyOpenFiles = 4;
inline constexpr std::uint16_t accessDenied = 5;
inline constexpr std::uint16_t invalidHandle = 6;
inline constexpr std::uint16_t insufficientMemory = 8;
inline constexpr std::uint16_t invalidDrive = 15;
inline constexpr std::uint16_t notSameDevice = 17;
inline constexpr std::uint16_t noMoreFiles = 18;
inline constexpr std::uint16_t writeProtected = 19;
inline constexpr std::uint16_t notReady = 21;
inline constexpr std::uint16_t writeFault = 29;
inline constexpr std::uint16_t readFault = 30;
inline constexpr std::uint16_t generalFailure = 31;
inline constexpr std::uint16_t diskFull = 39;  // not a DOS return; written short instead
inline constexpr std::uint16_t fileExists = 80;
}  // namespace dos

namespace attr {
inline constexpr std::uint16_t readOnly = 0x01;
inline constexpr std::uint16_t hidden = 0x02;
inline constexpr std::uint16_t system = 0x04;
inline constexpr std::uint16_t volume = 0x08;
inline constexpr std::uint16_t directory = 0x10;
inline constexpr std::uint16_t archive = 0x20;
}  // namespace attr

// 0 on success, else a DOS error number. A result left unread is a failure
// nobody sees; dropping one takes a visible cast.
struct [[nodiscard]] DosStatus {
    std::uint16_t error = dos::ok;
    explicit operator bool() const { return error == dos::ok; }
    static DosStatus success() { return {}; }
    static DosStatus failure(std::uint16_t e) { return DosStatus{e}; }
};

using FileHandle = int;
inline constexpr FileHandle kNoHandle = -1;

}  // namespace qv
