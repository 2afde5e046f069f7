// Reading and writing the settings file: one read of up to 362 bytes at start,
// one whole write at exit.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "settings/settings_record.h"

namespace qv {

// The settings file path from the environment block: the value after the first
// "MIRVDATA" (65 characters at most), a separator, and mirv6.dat or mirv6.mon;
// without MIRVDATA, the file in userSettingsFolder().
std::string buildSettingsPath(std::string_view environmentBlock, bool colorDisplay);

// Where the settings live when MIRVDATA is not set: $XDG_CONFIG_HOME/quenvaril/,
// or ~/.config/quenvaril/ when that is unset (or not an absolute path). Empty
// when MIRVDATA is set, or neither variable helps (the start-up directory then).
std::string userSettingsFolder(std::string_view environmentBlock);

// Makes the folders of a host path that are missing, readable by the owner
// alone (as the user's config folders are); false when one cannot be made.
bool makePrivateFolders(DosFiles& files, std::string_view folder);

// The path is a DOS path, or a host path wherever it points (beyond every
// drive too).
// Reads up to 362 bytes from the start of the file over the record; false when
// the file cannot be opened (the record keeps what it held).
bool loadSettings(DosFiles& files, const std::string& path, SettingsRecord& record);

// Writes the whole record as creating the file would (a read-only file fails),
// replacing it in one step wherever its directory allows, so a full disk or a
// crash never leaves a short settings file; a symbolic link is followed.
bool saveSettings(DosFiles& files, const std::string& path, const SettingsRecord& record);

}  // namespace qv
