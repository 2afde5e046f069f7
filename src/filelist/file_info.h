// Row 1 of the main screen: size, date and time of the file under the cursor,
// "DIRECTORY" for a directory, or a refusal; or, switched with Alt-N, the
// entry's full host name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"
#include "platform/text_converter.h"

namespace qv {

class ListPage;
class SettingsRecord;
class ProgramConf;
class TextScreen;
class DateTime;

enum class EntryKind { file, directory, none };

class FileInfo {
public:
    FileInfo(ListPage& page, SettingsRecord& settings, ProgramConf& conf, TextScreen& screen,
             DosFiles& files, TextConverter& converter, DateTime& dateTime);

    std::uint16_t entryAttribute = 0;
    std::uint64_t entrySize = 0;

    EntryKind showFileInfo();
    // What the cursor slot names, without drawing: a directory is exactly 10h.
    EntryKind kindUnderCursor();
    // Alt-N: the full name or the facts from the next drawing on.
    void toggleFullName();
    bool showsFullName() const;

private:
    void drawFacts(const std::string& name, EntryKind kind, FileHandle file);
    void drawFullName(const std::string& name, EntryKind kind);

    ListPage& page_;
    SettingsRecord& settings_;
    ProgramConf& conf_;
    TextScreen& screen_;
    DosFiles& files_;
    TextConverter& converter_;
    DateTime& dateTime_;
};

}  // namespace qv
