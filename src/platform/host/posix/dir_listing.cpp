#include "platform/host/posix/dir_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

namespace qv {

namespace {

struct NameAndType {
    std::string name;
    unsigned char type;
};

// One name's place in byte order, mostly decided by its first eight bytes:
// a directory of many names sorts without a string comparison for most pairs.
struct SortKey {
    std::uint64_t head;
    std::uint32_t index;
};

std::uint64_t headOf(std::string_view name) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        head = head << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    }
    return head;
}

// The names in byte order, each once, and their types.
void sortNames(std::vector<NameAndType>& read, std::vector<std::string>& names,
               std::vector<unsigned char>& types) {
    std::vector<SortKey> keys(read.size());
    for (std::uint32_t i = 0; i < keys.size(); ++i) {
        keys[i] = {headOf(read[i].name), i};
    }
    std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
        return a.head != b.head ? a.head < b.head : read[a.index].name < read[b.index].name;
    });
    names.reserve(keys.size());
    types.reserve(keys.size());
    for (const SortKey& key : keys) {
        NameAndType& entry = read[key.index];
        if (names.empty() || names.back() != entry.name) {
            names.push_back(std::move(entry.name));
            types.push_back(entry.type);
        }
    }
}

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
    // Room for about as many names as the directory's size says it holds
    // (most file systems spend 16 to 32 bytes on each).
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        out.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size) / 24, 1 << 16));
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

bool readListing(int dirFd, NameTable& names, TextConverter& converter, const Listing& earlier,
                 Listing& out) {
    std::vector<NameAndType> read;
    if (!readNames(dirFd, read)) {
        return false;
    }
    std::vector<std::string> hostNames;
    std::vector<unsigned char> types;
    sortNames(read, hostNames, types);
    names.update(std::move(hostNames), converter);
    // The table now holds exactly these names, in the same byte order.
    out.entries.clear();
    out.entries.reserve(types.size());
    auto type = types.begin();
    for (const auto& [host, dos] : names.entries()) {
        out.entries.push_back({host, dos, fieldsOfName(dos), *type++});
    }
    out.access = earlier.access.carriedOver(earlierPlaces(earlier, out.entries));
    return true;
}

}  // namespace qv
