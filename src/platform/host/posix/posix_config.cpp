/*
 * Builds the configuration from the process environment and keeps its host paths absolute.
 * fromEnvironment lays the variables over the defaults in the struct, using parseDriveList for the
 * drives. startIn comes after it, because it needs the working directory that fromEnvironment
 * stored.
 */
#include "platform/host/posix/posix_config.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/host/posix/drive_map.h"

namespace qv {

namespace {

// A variable set to "" wins over the fallback, so an empty port variable makes that port not
// ready.
std::string envOr(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : fallback;
}

std::string currentHostDirectory() {
    std::vector<char> buffer(4096);
    // The buffer doubles from 4096 bytes while getcwd reports ERANGE; the last try is at 2 MiB.
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace

std::map<char, std::string> parseDriveList(std::string_view text,
                                           std::map<char, std::string> drives) {
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        std::string_view entry = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (entry.size() < 2 || entry[1] != '=' ||
            !std::isalpha(static_cast<unsigned char>(entry[0]))) {
            continue;
        }
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
        const std::string_view path = entry.substr(2);
        if (path.empty()) {
            // Later entries win: "D=/a;d=" first sets D and then removes it.
            drives.erase(letter);
        } else {
            drives[letter] = std::string(path);
        }
    }
    return drives;
}

PosixConfig PosixConfig::fromEnvironment() {
    PosixConfig config;
    if (const char* list = std::getenv("QUENVARIL_DRIVES")) {
        config.drives = parseDriveList(list, config.drives);
    }
    config.startDirectory = currentHostDirectory();
    config.lpt1 = envOr("QUENVARIL_LPT1", config.lpt1);
    config.lpt2 = envOr("QUENVARIL_LPT2", config.lpt2);
    config.com1 = envOr("QUENVARIL_COM1", config.com1);
    return config;
}

void PosixConfig::startIn(const std::string& directory) {
    // Drives are made absolute before startDirectory changes: with "D=work" started in /home, D
    // stays /home/work.
    for (auto& drive : drives) {
        drive.second = normalizeHostPath(drive.second, startDirectory);
    }
    startDirectory = directory;
}

}  // namespace qv
