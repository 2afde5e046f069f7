/*
 * Makes 8.3 names for the host names of a directory and finds the way back from them. A host name
 * is first read into code page 437; shortNameOf keeps the reading if it is a valid DOS name, and
 * aliasOf builds a numbered name otherwise. NameTable holds the results in a vector sorted by host
 * name and a map keyed by DOS name, which update has to keep in step. Names that disappear go
 * through retire, so their aliases stay reserved for them.
 */
#include "platform/host/posix/dos_names.h"

#include <algorithm>
#include <map>

#include "platform/host/posix/dos_devices.h"
#include "platform/host/terminal/cp437_glyphs.h"
#include "platform/utf8.h"

namespace qv {

namespace {

// The dot, the blank, the wildcards and the path separators are left out, so a field holding one
// of them is invalid.
constexpr std::string_view kDosPunctuation = "!#$%&'()-@^_`{}~";
constexpr unsigned char kBlankGlyph = 0xFF;  // code page 437's other blank

// Code page 437's lower-case letters that have an upper-case one.
struct LetterPair {
    unsigned char lower, upper;
};
constexpr LetterPair kLetterPairs[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
    {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
};

// Every byte that may not stand in a DOS name becomes "_".
std::string dosChars(std::string_view text) {
    std::string out;
    for (char c : text) {
        const char upper = upperDosChar(c);
        out += isDosNameChar(static_cast<unsigned char>(upper)) ? upper : '_';
    }
    return out;
}

// An empty field passes; shortNameOf rejects an empty base or a bare trailing dot itself.
bool isValidField(std::string_view field, std::size_t maxLength) {
    return field.size() <= maxLength && std::all_of(field.begin(), field.end(), [](char c) {
               return isDosNameChar(static_cast<unsigned char>(upperDosChar(c)));
           });
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// Expects an upper-cased byte: "a" is refused here, so callers pass it through upperDosChar first.
bool isDosNameChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kDosPunctuation.find(static_cast<char>(c)) != std::string_view::npos ||
           (c >= 0x80 && c != kBlankGlyph);
}

NameReading readHostName(std::string_view hostName, TextConverter& converter) {
    NameReading reading;
    if (utf8::valid(hostName)) {
        reading.exact = converter.toCp437(hostName, reading.text);
        return reading;
    }
    // Clearing exact makes shortNameOf refuse the name, so it gets an alias even if the replaced
    // text would be valid.
    reading.exact = false;
    for (char c : hostName) {
        reading.text += static_cast<unsigned char>(c) < 0x80 ? c : '_';
    }
    return reading;
}

std::string hostFormOf(std::string_view typed) {
    return utf8::valid(typed) ? std::string(typed) : term::cp437ToUtf8(typed);
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upperAsciiChar);
    return out;
}

char upperDosChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    for (const LetterPair& pair : kLetterPairs) {
        if (pair.lower == byte) {
            return static_cast<char>(pair.upper);
        }
    }
    return upperAsciiChar(c);
}

std::string upperDos(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upperDosChar);
    return out;
}

std::optional<std::string> shortNameOf(const NameReading& reading) {
    const std::string_view name = reading.text;
    // The split is at the first dot, so "a.b.c" has the extension "b.c", which fails because a dot
    // is no name character.
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (!reading.exact || base.empty() || !isValidField(base, 8) || !isValidField(ext, 3) ||
        (dot != std::string_view::npos && ext.empty())) {
        return std::nullopt;
    }
    if (deviceOf(name) != DosDevice::none) {
        return std::nullopt;  // a file named like a device could not be reached by it
    }
    return upperDos(name);
}

// The split is at the last dot here, after leading dots are dropped. "My Report.html" with n = 1
// gives MY_REP~1.HTM, and with n = 100 it gives MY_R~100.HTM. ".bashrc" has no dot left and
// becomes BASHRC~1; a name of dots alone becomes _~1.
std::string aliasOf(std::string_view reading, unsigned n) {
    const std::size_t lead = std::min(reading.find_first_not_of('.'), reading.size());
    const std::string_view body = reading.substr(lead);
    const std::size_t dot = body.rfind('.');
    std::string base;
    for (char c : body.substr(0, dot)) {
        if (c != '.') {
            base += c;
        }
    }
    base = dosChars(base);
    if (base.empty()) {
        base.push_back('_');
    }
    const std::string ext =
        dot == std::string_view::npos ? std::string{} : dosChars(body.substr(dot + 1, 3));
    std::string number(1, '~');
    number += std::to_string(n);
    // The base gives way to the number to stay within eight characters, but keeps at least one.
    const std::size_t room = number.size() < 8 ? 8 - number.size() : 1;
    std::string alias = base.substr(0, std::min<std::size_t>(6, room)) + number;
    if (!ext.empty()) {
        alias += "." + ext;
    }
    return alias;
}

// Works in three passes: merge the old and new lists, give new names their old alias or their own
// short name, then number the rest. Short names go first so that a file really called MY_REP~1 is
// not displaced by an alias made in the same update.
void NameTable::update(std::vector<std::string> hostNames, TextConverter& converter) {
    if (!std::is_sorted(hostNames.begin(), hostNames.end())) {
        std::sort(hostNames.begin(), hostNames.end());
    }
    // Both in byte order: one walk over the two keeps the names still there
    // and retires the ones gone, before any new name is given one.
    Entries next;
    next.reserve(hostNames.size());
    std::vector<std::size_t> fresh;
    auto old = dosByHost_.begin();
    for (std::string& host : hostNames) {
        for (; old != dosByHost_.end() && old->first < host; ++old) {
            retire(*old);
        }
        if (old != dosByHost_.end() && old->first == host) {
            // A name still present moves over with its DOS name, so its entries in the maps stay
            // right.
            next.push_back(std::move(*old++));
        } else if (next.empty() || next.back().first != host) {  // each name once
            // Indexes are kept because the entries move into dosByHost_ before they get their DOS
            // names.
            fresh.push_back(next.size());
            next.emplace_back(std::move(host), std::string());
        }
    }
    for (; old != dosByHost_.end(); ++old) {
        retire(*old);
    }
    dosByHost_ = std::move(next);
    hostByDos_.reserve(dosByHost_.size());
    std::vector<std::size_t> needAlias;
    for (const std::size_t i : fresh) {
        auto& [host, dos] = dosByHost_[i];
        if (!isAscii(host)) {
            readings_.insert_or_assign(host, readHostName(host, converter));
        }
        // The alias must leave reserved_ as it returns to hostByDos_; no other name can have taken
        // it meanwhile, since taken and the short-name test below both look at reserved_.
        if (const auto back = retired_.find(host); back != retired_.end()) {
            reserved_.erase(back->second);
            assign(i, back->second);
            retired_.erase(back);
            continue;
        }
        std::optional<std::string> shortName = shortNameOf(readingOf(host));
        // With README and readme both new, README comes first in byte order and keeps its name;
        // readme fails to insert and becomes README~1.
        if (!shortName || reserved_.count(*shortName) != 0 ||
            !hostByDos_.try_emplace(*shortName, host).second) {
            needAlias.push_back(i);
        } else {
            dos = std::move(*shortName);
        }
    }
    // Names of one stem try the same aliases in the same order, and a number
    // found taken stays taken while this runs: each stem goes on from where
    // it stopped instead of from ~1, so a folder of one stem costs linear time.
    std::map<std::string, unsigned> nextNumber;
    for (const std::size_t i : needAlias) {
        const std::string reading = readingOf(dosByHost_[i].first).text;
        unsigned& n = nextNumber.try_emplace(aliasOf(reading, 1), 1).first->second;
        while (taken(aliasOf(reading, n))) {
            ++n;
        }
        assign(i, aliasOf(reading, n));
        ++n;
    }
}

NameReading NameTable::readingOf(const std::string& hostName) const {
    const auto it = readings_.find(hostName);
    // A name without a stored reading is ASCII, which reads as itself and is exact by default.
    return it == readings_.end() ? NameReading{hostName} : it->second;
}

// An alias stays with its host name for the run: a tag or a typed name that
// still says it must never reach another file.
void NameTable::retire(const Entry& gone) {
    // Only a name that differs from the host name's own short form is reserved; the short form can
    // be derived again. The test needs the stored reading, so that is erased last.
    if (shortNameOf(readingOf(gone.first)) != gone.second) {
        retired_.emplace(gone.first, gone.second);
        reserved_.insert(gone.second);
    }
    hostByDos_.erase(gone.second);
    readings_.erase(gone.first);
}

void NameTable::assign(std::size_t entry, std::string dosName) {
    auto& [host, dos] = dosByHost_[entry];
    // The map takes its copy before the string is moved into the entry.
    hostByDos_.emplace(dosName, host);
    dos = std::move(dosName);
}

// The binary search relies on the byte order that update establishes. The pointer is into the
// table, so it must not be kept across an update.
const std::string* NameTable::dosName(const std::string& hostName) const {
    const auto it = std::lower_bound(
        dosByHost_.begin(), dosByHost_.end(), hostName,
        [](const Entry& entry, const std::string& host) { return entry.first < host; });
    return it == dosByHost_.end() || it->first != hostName ? nullptr : &it->second;
}

const std::string* NameTable::hostOf(std::string_view dosName) const {
    // The keys are upper case already, so upper-casing the typed name is enough to ignore case.
    const auto it = hostByDos_.find(upperDos(dosName));
    return it == hostByDos_.end() ? nullptr : &it->second;
}

// Goes through the whole table and gives up at the second match, since choosing between "readme"
// and "Readme" would be a guess.
const std::string* NameTable::uniqueHostIgnoringCase(std::string_view name) const {
    const std::string wanted = upperAscii(name);
    const std::string wantedReading = upperDos(name);
    const std::string* found = nullptr;
    for (const auto& [host, dos] : dosByHost_) {
        // Only names that are not ASCII have a reading; for the others the comparison of bytes
        // decides alone.
        const auto reading = readings_.empty() ? readings_.end() : readings_.find(host);
        const bool same =
            upperAscii(host) == wanted ||
            (reading != readings_.end() && upperDos(reading->second.text) == wantedReading);
        if (same) {
            if (found != nullptr) {
                return nullptr;
            }
            found = &host;
        }
    }
    return found;
}

}  // namespace qv
