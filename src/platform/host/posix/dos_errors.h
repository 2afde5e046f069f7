// Host errno values as the DOS error numbers the program tests.
#pragma once

#include <cstdint>

namespace qv {

enum class IoKind { other, read, write };

std::uint16_t dosErrorOf(int hostErrno, IoKind kind = IoKind::other);

}  // namespace qv
