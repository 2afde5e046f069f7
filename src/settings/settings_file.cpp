#include "settings/settings_file.h"

namespace qv {

namespace {

constexpr std::size_t kEnvironmentScan = 20480;
constexpr std::size_t kMaxSettingsDir = 65;
constexpr std::string_view kSettingsVariable = "MIRVDATA";

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

std::string buildSettingsPath(std::string_view environmentBlock, bool colorDisplay) {
    const std::string_view scanned = environmentBlock.substr(0, kEnvironmentScan);
    std::string path;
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
    // "/" separates like "\" on this host, so a value ending in either gets none added.
    if (!path.empty() && !isSeparator(path.back())) {
        if (static_cast<unsigned char>(path.back()) < 32) {
            path.back() = '\\';
        } else {
            path += '\\';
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
