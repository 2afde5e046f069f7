// The directory table of the main screen: directories first, then files, both
// read with one mask and sorted by the current sort mode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
struct StartupState;

inline constexpr std::size_t kEntryNameSize = 12;
inline constexpr std::size_t kFileListCapacity = 853;

// One name as the search returns it: NUL after a short name, blanks after the NUL.
struct FileEntry {
    std::array<std::uint8_t, kEntryNameSize> name{};

    static FileEntry fromName(std::string_view dosName);
    std::string str() const;  // up to the first byte of 20h or below
};

enum class SortMode : std::uint8_t { alpha = 0, extension = 1, off = 2 };

class FileList {
public:
    FileList(DosFiles& files, SettingsRecord& settings, TextScreen& screen, Input& input,
             StartupState& startup);

    // False when the search failed; the current drive is then back on the start-up
    // drive (and, if that fails again, the start-up directory, then its root).
    bool readDirectory();
    // After a failed read: whether reading again (somewhere else) may succeed.
    bool retryRead() const { return retryRead_; }
    // The table as read: directories first, files from filesStart() on.
    std::size_t entryCount() const { return entryCount_; }
    const FileEntry& entry(std::size_t i) const { return entries_[i]; }
    std::size_t filesStart() const { return filesStart_; }
    bool hasEntries() const { return entryCount_ > 0; }
    // The directory held more names than the table: the rest are not listed.
    bool truncated() const { return truncated_; }

    // Sorts a block of names by the current sort mode, showing the sort state
    // unless it is quiet.
    void sortBlock(std::span<FileEntry> block, bool isFileBlock);
    // The next read shows no sort-state window (set when the viewer returns,
    // cleared once the page is drawn).
    void setSortStateQuiet(bool quiet) { sortStateQuiet_ = quiet; }
    bool sortStateQuiet() const { return sortStateQuiet_; }
    void cycleSortMode();
    void syncSortMessage();
    void showSortState();
    // After Ctrl-X: the new mode's window over the list read in that order,
    // long enough to be read, then the cells under it back. Keys typed
    // meanwhile stay waiting.
    void holdChangedSortState();
    // The sort mode as it counts: a value above 2 counts as alpha.
    SortMode sortMode() const;
    static const char* sortText(SortMode mode);

private:
    enum class PassResult { ok, failed };
    PassResult readPass(std::uint16_t attributeMask, bool directories);
    void recoverFromFailedRead();
    bool keyGreater(const FileEntry& a, const FileEntry& b, bool extensionKeys);

    DosFiles& files_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    StartupState& startup_;
    std::array<FileEntry, kFileListCapacity> entries_{};
    std::size_t entryCount_ = 0;
    std::size_t filesStart_ = 0;
    bool truncated_ = false;
    bool sortStateQuiet_ = false;
    int failedReadsInRow_ = 0;
    bool retryRead_ = false;
    bool sortStateDue_ = false;
};

}  // namespace qv
