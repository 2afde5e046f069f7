#include "platform/host/posix/dir_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace qv {

namespace {

struct NameAndType {
    std::string name;
    unsigned char type;
};

bool readNames(int dirFd, std::vector<NameAndType>& out) {
    // A descriptor of its own, so the caller's stays unread for lookups.
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        errno = error;
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            out.push_back({std::string(name), entry->d_type});
        }
    }
    ::closedir(dir);
    return true;
}

// Where each of the new entries stood in the earlier read; both are in byte order.
std::vector<std::size_t> earlierPlaces(const Listing& earlier,
                                       const std::vector<ListedEntry>& now) {
    std::vector<std::size_t> places(now.size(), WriteAccessMemo::kGone);
    std::size_t j = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        while (j < earlier.entries.size() && earlier.entries[j].host < now[i].host) {
            ++j;
        }
        if (j < earlier.entries.size() && earlier.entries[j].host == now[i].host) {
            places[i] = j;
        }
    }
    return places;
}

}  // namespace

int openHostDirectory(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool readListing(int dirFd, NameTable& names, const Listing& earlier, Listing& out) {
    std::vector<NameAndType> read;
    if (!readNames(dirFd, read)) {
        return false;
    }
    std::sort(read.begin(), read.end(),
              [](const NameAndType& a, const NameAndType& b) { return a.name < b.name; });
    read.erase(
        std::unique(read.begin(), read.end(),
                    [](const NameAndType& a, const NameAndType& b) { return a.name == b.name; }),
        read.end());
    std::vector<std::string> hostNames;
    hostNames.reserve(read.size());
    for (const NameAndType& entry : read) {
        hostNames.push_back(entry.name);
    }
    names.update(std::move(hostNames));
    // The table now holds exactly these names, in the same byte order.
    out.entries.clear();
    out.entries.reserve(read.size());
    auto type = read.begin();
    for (const auto& [host, dos] : names.entries()) {
        out.entries.push_back({host, dos, fieldsOfName(dos), type->type});
        ++type;
    }
    out.access = earlier.access.carriedOver(earlierPlaces(earlier, out.entries));
    return true;
}

}  // namespace qv
