// Deleting the tagged files of the list page, and deleting or renaming the
// entry under the cursor.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_files.h"
#include "screen/command.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
class TaggedSlots;

inline constexpr std::uint8_t kNewNameCapacity = 65;

class DeleteRename {
public:
    DeleteRename(DosFiles& files, SettingsRecord& settings, TextScreen& screen, Input& input,
                 TaggedSlots& tagged);

    // The File menu's Delete: the list is read again afterwards.
    Refresh deleteTagged();
    // Alt-D: the listing stays; a deleted entry keeps its slot, marked deleted.
    Refresh deleteUnderCursor();
    // Alt-R: the list is read again after a rename.
    Refresh renameUnderCursor();

private:
    std::uint16_t deleteWalk();
    void clearDeleteBox();
    bool removeEntry(const std::string& name);

    DosFiles& files_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    TaggedSlots& tagged_;
};

}  // namespace qv
