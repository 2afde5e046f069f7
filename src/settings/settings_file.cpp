#include "settings/settings_file.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace qv {

namespace {

constexpr std::size_t kEnvironmentScan = 20480;
constexpr std::size_t kMaxSettingsDir = 65;
constexpr std::string_view kSettingsVariable = "MIRVDATA";

constexpr std::string_view kProgramFolder = "quenvaril/";

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// The value of the variable called exactly name; nullopt when it is not set.
std::optional<std::string_view> variable(std::string_view block, std::string_view name) {
    while (!block.empty() && block.front() != '\0') {
        const std::size_t end = std::min(block.find('\0'), block.size());
        const std::string_view entry = block.substr(0, end);
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
            return entry.substr(name.size() + 1);
        }
        block.remove_prefix(std::min(end + 1, block.size()));
    }
    return std::nullopt;
}

// An absolute folder path with a "/" at its end; empty for anything else.
std::string absoluteFolder(std::optional<std::string_view> value) {
    if (!value || !value->starts_with('/')) {
        return {};
    }
    std::string folder(*value);
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

}  // namespace

std::string userSettingsFolder(std::string_view environmentBlock) {
    if (environmentBlock.substr(0, kEnvironmentScan).find(kSettingsVariable) !=
        std::string_view::npos) {
        return {};
    }
    std::string base = absoluteFolder(variable(environmentBlock, "XDG_CONFIG_HOME"));
    if (base.empty()) {
        base = absoluteFolder(variable(environmentBlock, "HOME"));
        if (!base.empty()) {
            base += ".config/";
        }
    }
    return base.empty() ? base : base + std::string(kProgramFolder);
}

bool makePrivateFolders(DosFiles& files, std::string_view folder) {
    // The folder and its parents, deepest first, down to the first that exists:
    // the folders above it need not be reachable.
    std::vector<std::string_view> missing;
    for (std::size_t end = folder.find_last_not_of('/'); end != std::string_view::npos && end > 0;
         end = folder.find_last_not_of('/', folder.rfind('/', end))) {
        const std::string_view part = folder.substr(0, end + 1);
        std::uint16_t attributes = 0;
        if (files.getAttributes(part, attributes)) {
            break;
        }
        missing.push_back(part);
    }
    for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
        if (!files.makePrivateDirectory(*part)) {
            return false;
        }
    }
    return true;
}

std::string buildSettingsPath(std::string_view environmentBlock, bool colorDisplay) {
    const std::string_view scanned = environmentBlock.substr(0, kEnvironmentScan);
    std::string path = userSettingsFolder(environmentBlock);
    const std::size_t match = scanned.find(kSettingsVariable);
    if (match != std::string_view::npos) {
        for (std::size_t i = match + kSettingsVariable.size() + 1;
             i < scanned.size() && path.size() < kMaxSettingsDir; ++i) {
            const char c = scanned[i];
            if (c == '\0' || c == '\r' || c == '\n') {
                break;
            }
            path += c;
        }
    }
    // "/" separates like "\" on this host, so a value ending in either gets none
    // added; a host path (one with "/") is shown with "/" throughout.
    const char separator = path.find('/') != std::string::npos ? '/' : '\\';
    if (!path.empty() && !isSeparator(path.back())) {
        if (static_cast<unsigned char>(path.back()) < 32) {
            path.back() = separator;
        } else {
            path += separator;
        }
    }
    path += colorDisplay ? "mirv6.dat" : "mirv6.mon";
    return path;
}

bool loadSettings(DosFiles& files, const std::string& path, SettingsRecord& record) {
    FileHandle handle = kNoHandle;
    if (!files.openAnywhere(path, OpenMode::read, handle)) {
        return false;
    }
    // Read into a copy so that a read error leaves the record as it was.
    SettingsRecord::Image image = record.image();
    std::size_t got = 0;
    if (files.read(handle, image.data(), image.size(), got)) {
        std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(got),
                  record.image().begin());
    }
    static_cast<void>(files.close(handle));  // only read from
    return true;
}

bool saveSettings(DosFiles& files, const std::string& path, const SettingsRecord& record) {
    const auto& image = record.image();
    return static_cast<bool>(files.writeWholeAnywhere(path, image.data(), image.size()));
}

}  // namespace qv
