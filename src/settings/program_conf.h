// quenvaril.conf: the settings of this program that the 362-byte record has
// no room for (other copies of the program read the record's layout), as
// name=value lines in a small text file beside the settings file. Read at
// start and written at exit with the record; lines it does not know are
// written back as they were.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace qv {

class ProgramConf {
public:
    // Row 1 of the list shows the full host name of the entry under the
    // cursor instead of its facts (Alt-N).
    bool fullNameRow = false;

    // The file beside the settings file at settingsPath.
    static std::string pathBeside(std::string_view settingsPath);

    // False when there is no file to read: everything keeps its default.
    bool load(DosFiles& files, const std::string& path);
    bool save(DosFiles& files, const std::string& path) const;

    void parse(std::string_view text);
    std::string text() const;

private:
    std::vector<std::string> otherLines_;
};

}  // namespace qv
