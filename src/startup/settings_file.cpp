/*
 * Moves the settings record to and from disk as one block of bytes. A save fills a scratch file
 * first and lets it replace the real one only once it is whole, so a failed write does not touch
 * the old settings.
 */
#include "startup/settings_file.h"

namespace qv {

bool loadSettings(DosFiles& files, const std::string& path, SettingsRecord& record) {
    FileHandle handle = kNoHandle;
    if (!files.open(path, OpenMode::read, handle)) {
        return false;
    }
    // Read into a copy so that a read error leaves the record as it was.
    SettingsRecord::Image image = record.image();
    // A file shorter than the image fills only the front: bytes from got onwards keep the record's
    // values.
    std::size_t got = 0;
    if (files.read(handle, image.data(), image.size(), got)) {
        std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(got),
                  record.image().begin());
    }
    files.close(handle);
    return true;
}

std::string scratchPathFor(const std::string& path) {
    std::string scratch = path;
    if (!scratch.empty()) {
        // SETUP.DAT gives SETUP.DA$, in the same directory.
        scratch.back() = '$';
    }
    return scratch;
}

bool saveSettings(DosFiles& files, const std::string& path, const SettingsRecord& record) {
    const std::string scratch = scratchPathFor(path);
    FileHandle handle = kNoHandle;
    if (!files.create(scratch, handle)) {
        return false;
    }
    std::size_t written = 0;
    const auto& image = record.image();
    bool whole = files.write(handle, image.data(), image.size(), written) &&
                 written == image.size() && files.commit(handle);
    // close() stands first so that it runs even after a failed write.
    whole = files.close(handle) && whole;
    if (whole && files.replace(scratch, path)) {
        return true;
    }
    files.remove(scratch);
    return false;
}

}  // namespace qv
