/*
 * Turns a typed destination into a path that file names can be appended to, and tells whether it
 * is the directory being worked in. Both steps work on text alone, without asking the file system,
 * so the comparison judges spelling only. It expects a path already shaped here, with its closing
 * separator.
 */
#include "fileops/destination.h"

#include <algorithm>

#include "screen/input.h"

namespace qv {

namespace {

constexpr std::size_t kDriveSearchLength = 67;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    // Given both ends, std::equal also fails on different lengths, so a mere prefix does not
    // match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return Input::toUpper(static_cast<std::uint8_t>(x)) ==
               Input::toUpper(static_cast<std::uint8_t>(y));
    });
}

}  // namespace

Destination shapeDestination(const std::string& typed, int currentDrive) {
    Destination d;
    d.path = typed;
    d.drive = currentDrive;
    if (d.path.empty() || !isSeparator(d.path.back())) {
        // A host path goes on with the host's separator, as it is shown.
        d.path += typed.starts_with('/') ? '/' : '\\';
    }
    const std::size_t colon = d.path.substr(0, kDriveSearchLength).find(':');
    d.hasDriveLetter = colon != std::string::npos;
    // For "d:\txt" the colon is at 1 and the drive is 'D' - 'A' = 3. A colon at 0 has no letter
    // before it and leaves the current drive.
    if (d.hasDriveLetter && colon > 0) {
        d.drive = Input::toUpper(static_cast<std::uint8_t>(d.path[colon - 1])) - 'A';
    }
    // front() has a character to read even for an empty line, as a separator was appended above.
    if (!d.hasDriveLetter && !isSeparator(d.path.front())) {
        d.path.insert(0, 1, '\\');
    }
    return d;
}

bool namesCurrentDirectory(const Destination& destination, int currentDrive,
                           const std::string& currentDirectory) {
    if (destination.hasDriveLetter && destination.drive != currentDrive) {
        return false;
    }
    std::string part = destination.path;
    if (destination.hasDriveLetter) {
        part.erase(0, part.find(':') + 1);
    }
    // "C:docs" was shaped to "C:docs\", so "docs\" arrives here and is compared as "\docs\".
    if (part.empty() || part.front() != '\\') {
        part.insert(0, 1, '\\');
    }
    // In the root that is "\" alone, not "\\".
    std::string current = "\\" + currentDirectory;
    if (current.back() != '\\') {
        current += '\\';
    }
    return equalIgnoringCase(part, current);
}

}  // namespace qv
