/*
 * Reads the kernel release once, in the constructor, and keeps its two leading numbers. The
 * environment block is instead built from environ on each call, so it follows later changes to the
 * environment.
 */
#include "platform/host/terminal/host_system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>

extern char** environ;

namespace qv::term {
namespace {

std::uint8_t readNumber(const std::string& text, std::size_t& pos) {
    unsigned value = 0;
    bool any = false;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + static_cast<unsigned>(text[pos] - '0');
        // Clamping inside the loop keeps long digit runs from overflowing: 300 becomes 255, and a
        // further digit gives 255 again.
        if (value > 255) {
            value = 255;
        }
        any = true;
        ++pos;
    }
    return any ? static_cast<std::uint8_t>(value) : std::uint8_t{0};
}

}  // namespace

void parseKernelVersion(const std::string& release, std::uint8_t& major, std::uint8_t& minor) {
    std::size_t pos = 0;
    major = readNumber(release, pos);
    // Set before the dot test, so "6-rc1" gives 6 and 0.
    minor = 0;
    if (pos < release.size() && release[pos] == '.') {
        ++pos;
        minor = readNumber(release, pos);
    }
}

std::string buildEnvironmentBlock(const char* const* environment) {
    std::string block;
    for (const char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
        block.append(*entry);
        block.push_back('\0');
    }
    // A null or empty environment yields this single NUL alone.
    block.push_back('\0');
    return block;
}

HostSystemInfo::HostSystemInfo() {
    utsname name{};
    if (::uname(&name) == 0) {
        parseKernelVersion(name.release, major_, minor_);
    }
}

std::string HostSystemInfo::environmentBlock() {
    return buildEnvironmentBlock(environ);
}

}  // namespace qv::term
