// DOS 8.3 names for host names: valid names keep themselves, others get a
// stable BASE~N.EXT alias that no other entry of the directory shares.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qv {

// A byte allowed in a DOS name once letters are upper-cased.
bool isDosNameChar(unsigned char c);

// The host name upper-cased when that is a valid 8.3 name (and no device).
std::optional<std::string> shortNameOf(std::string_view hostName);

// The alias with number n: up to six characters of the base (fewer for large
// n), "~n", and up to three characters of the last extension.
std::string aliasOf(std::string_view hostName, unsigned n);

inline char upperAsciiChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string upperAscii(std::string_view text);

// The DOS names of one host directory for the whole run.
class NameTable {
public:
    // Brings the table in line with the directory's host names: new ones get
    // their DOS names in byte order. An alias is never given to another host
    // name in the run: a name that comes back gets its alias again.
    void update(std::vector<std::string> hostNames);

    const std::string* dosName(const std::string& hostName) const;
    // The host name whose DOS name is dosName, ignoring letter case.
    const std::string* hostOf(std::string_view dosName) const;
    // The one host name equal to name ignoring ASCII case, if exactly one is.
    const std::string* uniqueHostIgnoringCase(std::string_view name) const;
    // Host names and their DOS names, in byte order of the host names.
    using Entry = std::pair<std::string, std::string>;
    using Entries = std::vector<Entry>;
    const Entries& entries() const { return dosByHost_; }

private:
    void retire(const Entry& gone);
    void assign(std::size_t entry, std::string dosName);
    bool taken(const std::string& dosName) const {
        return hostByDos_.count(dosName) != 0 || reserved_.count(dosName) != 0;
    }

    Entries dosByHost_;
    std::unordered_map<std::string, std::string> hostByDos_;
    // Aliases of host names that are gone, kept for them.
    std::unordered_map<std::string, std::string> retired_;
    std::unordered_set<std::string> reserved_;
};

}  // namespace qv
