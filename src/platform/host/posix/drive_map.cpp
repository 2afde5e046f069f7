/*
 * Maps drive numbers to host directories and finds the drive that holds a host path. The
 * constructor normalizes each directory as text and also resolves it through the file system; both
 * forms stay fixed afterwards. locate tests a path against both, so a path spelled through a
 * symbolic link or with the link resolved finds its drive.
 */
#include "platform/host/posix/drive_map.h"

#include <climits>
#include <cstdlib>

namespace qv {

namespace {

// The parts of path below root, when root holds it.
std::optional<std::vector<std::string>> partsBelow(const std::string& root,
                                                   const std::string& path) {
    // A drive without a resolved path has an empty string here, which would otherwise be a prefix
    // of every path.
    if (root.empty()) {
        return std::nullopt;
    }
    // The test below wants a "/" right after the root, which "/" itself already contains, so
    // "/home" would fail it.
    if (root == "/") {
        return splitHostPath(path);
    }
    // The prefix must end at a component boundary: "/data/c" holds "/data/c/x" but not "/data/cd".
    if (path.compare(0, root.size(), root) != 0 ||
        (path.size() > root.size() && path[root.size()] != '/')) {
        return std::nullopt;
    }
    return splitHostPath(path.substr(root.size()));
}

std::string realPathOf(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string{};
}

}  // namespace

std::vector<std::string> splitHostPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        // Empty pieces are dropped, so leading, doubled and trailing slashes add no parts.
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

std::string joinHostPath(const std::string& root, const std::vector<std::string>& parts) {
    std::string path = root == "/" ? std::string{} : root;
    for (const std::string& part : parts) {
        path += "/" + part;
    }
    return path.empty() ? "/" : path;
}

std::string normalizeHostPath(const std::string& path, const std::string& base) {
    const std::string full = !path.empty() && path[0] == '/' ? path : base + "/" + path;
    std::vector<std::string> parts;
    for (std::string& part : splitHostPath(full)) {
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            // A ".." at the top stays there: "/../a" becomes "/a".
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(std::move(part));
    }
    return joinHostPath("/", parts);
}

DriveMap::DriveMap(const std::map<char, std::string>& drives, const std::string& base) {
    int last = -1;
    for (const auto& [letter, directory] : drives) {
        const int drive = letter - 'A';
        // Only 'A' to 'Z' pass; a lower-case 'a' gives 32 and is skipped.
        if (drive < 0 || drive >= kMaxDrives || directory.empty()) {
            continue;
        }
        roots_[drive] = normalizeHostPath(directory, base.empty() ? "/" : base);
        realRoots_[drive] = realPathOf(*roots_[drive]);
        last = std::max(last, drive);
    }
    // With G alone mapped the count is 7, so A to F exist too, although root answers nullptr for
    // them.
    count_ = std::max(last + 1, 5);
}

const std::string* DriveMap::root(int drive) const {
    if (!exists(drive) || !roots_[drive]) {
        return nullptr;
    }
    return &*roots_[drive];
}

int DriveMap::firstMapped() const {
    for (int drive = 0; drive < kMaxDrives; ++drive) {
        if (roots_[drive]) {
            return drive;
        }
    }
    // With nothing mapped the answer is C, for which root gives nullptr.
    return 2;
}

std::optional<DriveLocation> DriveMap::locate(const std::string& hostPath) const {
    std::optional<DriveLocation> best;
    std::size_t bestLength = 0;
    for (int drive = 0; drive < kMaxDrives; ++drive) {
        if (!roots_[drive]) {
            continue;
        }
        for (const std::string* root : {&*roots_[drive], &realRoots_[drive]}) {
            auto parts = partsBelow(*root, hostPath);
            // With C at "/data" and D at "/data/games", "/data/games/x" goes to D with the one
            // part "x". On equal lengths the lower drive keeps the match, as only a longer root
            // replaces it.
            if (parts && (!best || root->size() > bestLength)) {
                best = DriveLocation{drive, std::move(*parts)};
                bestLength = root->size();
            }
        }
    }
    return best;
}

}  // namespace qv
