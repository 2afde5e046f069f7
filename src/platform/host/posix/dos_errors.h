// Host errno values as the DOS error numbers the program tests.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

enum class IoKind { other, read, write };

std::uint16_t dosErrorOf(int hostErrno, IoKind kind = IoKind::other);

// What the error means to a user, as a sentence.
std::string hostErrorWords(int hostErrno);

}  // namespace qv
