// DOS 8.3 names for host names: valid names keep themselves, others get a
// stable BASE~N.EXT alias that no other entry of the directory shares. A
// host name in UTF-8 is read into code page 437 first, so "Müll.txt" is
// MÜLL.TXT; names are upper-cased by code page 437's own letter pairs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/text_converter.h"

namespace qv {

// A byte allowed in a DOS name once letters are upper-cased.
bool isDosNameChar(unsigned char c);

// A host name as its DOS name is made from it: read into code page 437 when
// it is UTF-8 (exact when every character has a byte of its own), else its
// bytes, those above 127 as "_".
struct NameReading {
    std::string text;
    bool exact = true;
};
NameReading readHostName(std::string_view hostName, TextConverter& converter);

// A name typed in code page 437 as the host is given it: in UTF-8. One that
// already is UTF-8 (ASCII, or the bytes of a host path) stays as it is.
std::string hostFormOf(std::string_view typed);

// The reading upper-cased when it is exact and a valid 8.3 name (and no device).
std::optional<std::string> shortNameOf(const NameReading& reading);

// The alias with number n: up to six characters of the reading's base (fewer
// for large n), "~n", and up to three characters of its last extension.
std::string aliasOf(std::string_view reading, unsigned n);

inline char upperAsciiChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string upperAscii(std::string_view text);
// Upper case in code page 437: ASCII letters and the pairs it has (ü to Ü,
// é to É, ä to Ä, å to Å, ç to Ç, æ to Æ, ö to Ö, ñ to Ñ).
char upperDosChar(char c);
std::string upperDos(std::string_view text);

// The DOS names of one host directory for the whole run.
class NameTable {
public:
    // Brings the table in line with the directory's host names: new ones get
    // their DOS names in byte order. An alias is never given to another host
    // name in the run: a name that comes back gets its alias again.
    void update(std::vector<std::string> hostNames, TextConverter& converter);

    const std::string* dosName(const std::string& hostName) const;
    // The host name whose DOS name is dosName, ignoring letter case.
    const std::string* hostOf(std::string_view dosName) const;
    // The one host name equal to name ignoring letter case, as its bytes or
    // as read into code page 437, if exactly one is.
    const std::string* uniqueHostIgnoringCase(std::string_view name) const;
    // Host names and their DOS names, in byte order of the host names.
    using Entry = std::pair<std::string, std::string>;
    using Entries = std::vector<Entry>;
    const Entries& entries() const { return dosByHost_; }

private:
    NameReading readingOf(const std::string& hostName) const;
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
    // The readings of the names that are not ASCII (the others read as they are).
    std::unordered_map<std::string, NameReading> readings_;
};

}  // namespace qv
