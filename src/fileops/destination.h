// The destination a copy or move is typed as, shaped into the directory the
// files go to.
#pragma once

#include <string>

namespace qv {

struct Destination {
    std::string path;  // ends in "\"; the files' names go after it
    bool hasDriveLetter = false;
    int drive = 0;  // 0 = A: the letter before the first ":", else the current drive
};

// A "\" is appended unless the text ends in a separator; without a drive
// letter a path that does not start with one is taken from the root of the
// current drive. An empty line is the root.
Destination shapeDestination(const std::string& typed, int currentDrive);

// Whether the text names the current directory: on the current drive, the part
// after the drive (with a leading "\") equals "\", the current directory and
// "\", ignoring letter case.
bool namesCurrentDirectory(const Destination& destination, int currentDrive,
                           const std::string& currentDirectory);

}  // namespace qv
