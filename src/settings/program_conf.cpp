/*
 * Turns name=value text into one known setting plus a list of the remaining lines, and back again.
 * load reads the file and hands its bytes to parse; save writes what text builds from the same two
 * members. The known setting is written first, whatever its place was before, and blank lines and
 * carriage returns at line ends are not kept.
 */
#include "settings/program_conf.h"

namespace qv {

namespace {

constexpr std::string_view kFileName = "quenvaril.conf";
constexpr std::string_view kInfoRow = "infoRow";
constexpr std::string_view kFullName = "fullName", kFacts = "facts";
constexpr std::size_t kMaxSize = 64 * 1024;  // far more than it ever holds

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

// Cuts after the last separator or drive colon: C:\DATA\mirv6.dat gives C:\DATA\quenvaril.conf,
// C:mirv6.dat gives C:quenvaril.conf, and a bare name gives the file name alone.
std::string ProgramConf::pathBeside(std::string_view settingsPath) {
    std::size_t end = settingsPath.size();
    while (end > 0 && !isSeparator(settingsPath[end - 1]) && settingsPath[end - 1] != ':') {
        --end;
    }
    return std::string(settingsPath.substr(0, end)) + std::string(kFileName);
}

void ProgramConf::parse(std::string_view text) {
    otherLines_.clear();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && line.substr(0, equals) == kInfoRow) {
            // Only the exact word fullName turns the row on; another value turns it off, and the
            // last of several such lines wins. Without one the flag keeps its value.
            fullNameRow = line.substr(equals + 1) == kFullName;
        } else if (!line.empty()) {
            otherLines_.emplace_back(line);
        }
    }
}

std::string ProgramConf::text() const {
    std::string text;
    text.append(kInfoRow).append("=").append(fullNameRow ? kFullName : kFacts).append("\n");
    for (const std::string& line : otherLines_) {
        text.append(line).append("\n");
    }
    return text;
}

bool ProgramConf::load(DosFiles& files, const std::string& path) {
    FileHandle h = kNoHandle;
    if (!files.open(path, OpenMode::read, h)) {
        return false;
    }
    std::string text(kMaxSize, '\0');
    std::size_t got = 0;
    const bool read = static_cast<bool>(files.read(h, text.data(), text.size(), got));
    static_cast<void>(files.close(h));  // only read from
    if (read) {
        text.resize(got);
        parse(text);
    }
    return read;
}

bool ProgramConf::save(DosFiles& files, const std::string& path) const {
    const std::string image = text();
    return static_cast<bool>(files.writeWhole(path, image.data(), image.size()));
}

}  // namespace qv
