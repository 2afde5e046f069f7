// Drive letters to host directories.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qv {

inline constexpr int kMaxDrives = 26;

// "a//b/./c/../d/" as "/a/b/d": the path made absolute against base and
// reduced without looking at the file system.
std::string normalizeHostPath(const std::string& path, const std::string& base);
std::vector<std::string> splitHostPath(const std::string& path);
std::string joinHostPath(const std::string& root, const std::vector<std::string>& parts);

struct DriveLocation {
    int drive = 0;                   // 0 = A
    std::vector<std::string> parts;  // host names below the drive's root
};

class DriveMap {
public:
    // Relative host directories count from base.
    DriveMap(const std::map<char, std::string>& drives, const std::string& base);

    // The last mapped letter, and at least 5 (A: to E:).
    int count() const { return count_; }
    bool exists(int drive) const { return drive >= 0 && drive < count_; }
    // The host directory, or nullptr for a drive with no disk.
    const std::string* root(int drive) const;
    int firstMapped() const;
    // The drive whose host directory holds hostPath (absolute, normalized),
    // the longest match winning; a drive's real path counts as well.
    std::optional<DriveLocation> locate(const std::string& hostPath) const;

private:
    std::array<std::optional<std::string>, kMaxDrives> roots_;
    std::array<std::string, kMaxDrives> realRoots_;
    int count_ = 5;
};

}  // namespace qv
