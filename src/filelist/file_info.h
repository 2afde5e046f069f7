// Row 1 of the main screen: size, date and time of the file under the cursor,
// "DIRECTORY" for a directory, or a refusal.
#pragma once

#include <cstdint>

#include "platform/dos_files.h"

namespace qv {

class ListPage;
class SettingsRecord;
class TextScreen;
class DateTime;

enum class EntryKind { file, directory, none };

class FileInfo {
public:
    FileInfo(ListPage& page, SettingsRecord& settings, TextScreen& screen, DosFiles& files,
             DateTime& dateTime);

    std::uint16_t entryAttribute = 0;
    std::uint64_t entrySize = 0;

    EntryKind showFileInfo();
    // What the cursor slot names, without drawing: a directory is exactly 10h.
    EntryKind kindUnderCursor();

private:
    ListPage& page_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    DosFiles& files_;
    DateTime& dateTime_;
};

}  // namespace qv
