// System facts from the host: the process environment as a DOS environment
// block, and the kernel's version standing in for the DOS version.
#pragma once

#include <string>

#include "platform/system_info.h"

namespace qv::term {

class HostSystemInfo final : public SystemInfo {
public:
    HostSystemInfo();
    std::string environmentBlock() override;
    std::uint8_t dosMajor() override { return major_; }
    std::uint8_t dosMinor() override { return minor_; }

private:
    std::uint8_t major_ = 0;
    std::uint8_t minor_ = 0;
};

// "6.1.0-18-amd64" -> 6 and 1; each part clamped to 255, missing parts 0.
void parseKernelVersion(const std::string& release, std::uint8_t& major, std::uint8_t& minor);
// NAME=VALUE strings each ended by NUL, the block ended by one more NUL.
std::string buildEnvironmentBlock(const char* const* environment);

}  // namespace qv::term
