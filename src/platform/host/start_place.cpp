/*
 * Turns a path argument into a directory and an optional file name. The path must exist, and then
 * a drive must reach its normalized form; a failed check puts its message in error and returns
 * nullopt.
 */
#include "platform/host/start_place.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/host/posix/drive_map.h"

namespace qv::host {

namespace {

// The drives as QUENVARIL_DRIVES writes them.
std::string driveListText(const PosixConfig& config) {
    std::string text;
    // The separator goes before each entry but the first, as in "C=/home;D=/mnt".
    for (const auto& [letter, directory] : config.drives) {
        text += (text.empty() ? "" : ";") + std::string(1, letter) + "=" + directory;
    }
    return text.empty() ? "none" : text;
}

}  // namespace

std::optional<StartPlace> findStartPlace(std::string_view argument, const PosixConfig& config,
                                         std::string& error) {
    const std::string given(argument);
    struct stat st {};
    if (::stat(given.c_str(), &st) != 0) {
        error = "cannot open '" + given + "': " + std::strerror(errno);
        return std::nullopt;
    }
    const std::string path = normalizeHostPath(given, config.startDirectory);
    const DriveMap drives(config.drives, config.startDirectory);
    if (!drives.locate(path)) {
        error = "no drive reaches '" + given + "'; QUENVARIL_DRIVES maps " + driveListText(config);
        return std::nullopt;
    }
    StartPlace place;
    if (S_ISDIR(st.st_mode)) {
        place.directory = path;
    } else {
        // For "/a/b.txt" slash is 2, giving "/a" and "b.txt"; for "/b.txt" it is 0, where substr
        // would leave an empty directory.
        const std::size_t slash = path.rfind('/');
        place.directory = slash == 0 ? "/" : path.substr(0, slash);
        place.fileName = path.substr(slash + 1);
    }
    return place;
}

}  // namespace qv::host
