// Reading and writing the settings file: one read of up to 362 bytes at start,
// one whole write at exit.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "settings/settings_record.h"

namespace qv {

// The settings file path from the environment block: the value after the first
// "MIRVDATA" (65 characters at most), a separator, and mirv6.dat or mirv6.mon.
std::string buildSettingsPath(std::string_view environmentBlock, bool colorDisplay);

// Reads up to 362 bytes from the start of the file over the record; false when
// the file cannot be opened (the record keeps what it held).
bool loadSettings(DosFiles& files, const std::string& path, SettingsRecord& record);

// Replaces the file with the whole record. The image goes to a scratch file in
// the same directory first, is flushed, and is renamed over the old file, so a
// full disk or a crash never leaves a short settings file. False when any step
// fails; the old file is then as it was.
bool saveSettings(DosFiles& files, const std::string& path, const SettingsRecord& record);

// The scratch file beside path: the same name with its last character "$".
std::string scratchPathFor(const std::string& path);

}  // namespace qv
