// The system facts: the environment block and the DOS version.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // The environment as DOS keeps it: NAME=VALUE strings, each ended by NUL,
    // the block ended by one more NUL.
    virtual std::string environmentBlock() = 0;
    virtual std::uint8_t dosMajor() = 0;
    virtual std::uint8_t dosMinor() = 0;
};

}  // namespace qv
