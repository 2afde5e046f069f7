/*
 * Reads the current directory into a fixed array, directories first and then files, and sorts the
 * two blocks separately. The sort mode, key length and key offsets live in the settings record, so
 * the comparisons both read and change shared settings. Changing the mode only marks the
 * sort-state window as due; a later call shows it long enough to be seen. A failed read falls back
 * step by step towards a directory that can be read, and asks for another attempt until the steps
 * run out.
 */
#include "filelist/file_list.h"

#include <algorithm>
#include <utility>

#include "screen/input.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"
#include "settings/startup_state.h"

namespace qv {

namespace {

constexpr std::uint8_t kNul = 0;
constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint16_t kDirectoryPassMask = attr::directory;
constexpr std::uint16_t kFilePassMask = 0;
constexpr std::uint16_t kExtensionKeyLength = 3;
constexpr std::uint16_t kExtensionKeyOffset = 10;
constexpr std::uint16_t kNoDotOffset = 9;
constexpr std::uint16_t kDirectoryKeyLength = 8;

// The sort-state window.
constexpr int kSortTop = 1, kSortLeft = 29, kSortBottom = 3, kSortRight = 51;
constexpr int kSortTextRow = 2, kSortTextCol = 31;
// A read takes no time here: without a pause the window would never be seen.
constexpr unsigned kSortStateHundredths = 60;

// The texts are indexed by SortMode and by the stored message number, so their order must match: 0
// alpha, 1 extension, 2 off.
constexpr const char* kSortTexts[] = {"Alpha sort on", "Extension sort on", "Sorting off "};

// Where the extension of a name starts: just after its first dot, 9 without one.
std::size_t extensionOffset(const FileEntry& e) {
    // For "README.TXT" the dot is at index 6 and the result is 7.
    for (std::size_t i = 0; i < kEntryNameSize; ++i) {
        if (e.name[i] == '.') {
            return i + 1;
        }
    }
    return kNoDotOffset;
}

// A search that finds nothing ends with "no more files"; some DOS versions
// answer "file not found" to the first call instead.
bool endOfEntries(const DosStatus& st, bool firstCall) {
    return st.error == dos::noMoreFiles || (firstCall && st.error == dos::fileNotFound);
}

}  // namespace

FileEntry FileEntry::fromName(std::string_view dosName) {
    FileEntry e;
    e.name.fill(kBlank);
    // A name that is too long is cut. A shorter one gets a single NUL after it and blanks behind
    // that: "A.B" is stored as A, dot, B, NUL, then blanks.
    const std::size_t n = std::min(dosName.size(), kEntryNameSize);
    for (std::size_t i = 0; i < n; ++i) {
        e.name[i] = static_cast<std::uint8_t>(dosName[i]);
    }
    if (n < kEntryNameSize) {
        e.name[n] = kNul;
    }
    return e;
}

std::string FileEntry::str() const {
    std::string s;
    for (std::uint8_t b : name) {
        // The NUL after the name or the blank padding ends it, and so would a control character.
        if (b <= kBlank) {
            break;
        }
        s.push_back(static_cast<char>(b));
    }
    return s;
}

FileList::FileList(DosFiles& files, SettingsRecord& settings, TextScreen& screen, Input& input,
                   StartupState& startup)
    : files_(files), settings_(settings), screen_(screen), input_(input), startup_(startup) {}

SortMode FileList::sortMode() const {
    const std::uint8_t m = settings_.sortMode();
    // The setting is a raw byte; a value above 2 is read as alpha and not cast to a mode that does
    // not exist.
    return m <= 2 ? static_cast<SortMode>(m) : SortMode::alpha;
}

const char* FileList::sortText(SortMode mode) {
    return kSortTexts[static_cast<int>(mode)];
}

void FileList::syncSortMessage() {
    if (settings_.sortMode() > 2) {
        settings_.setSortMode(0);
    }
    settings_.setSortMessage(settings_.sortMode());
}

void FileList::showSortState() {
    // The window box and attribute are shared screen state, borrowed for the frame and text and
    // put back at the end.
    const WindowBox savedBox = screen_.windowBox;
    const std::uint8_t savedAttr = screen_.currentAttr;
    screen_.windowBox = WindowBox{kSortLeft, kSortTop, kSortRight, kSortBottom};
    screen_.currentAttr = settings_.normal();
    screen_.clearWindow();
    screen_.drawFrame();
    // The message reference may come from a crafted file: only 0 to 2 name a text.
    const std::uint16_t msg = settings_.sortMessage();
    const SortMode shown = msg <= 2 ? static_cast<SortMode>(msg) : sortMode();
    screen_.putStringAt(kSortTextRow, kSortTextCol, sortText(shown), settings_.normal());
    screen_.windowBox = savedBox;
    screen_.currentAttr = savedAttr;
}

void FileList::cycleSortMode() {
    // The modes run 0, 1, 2 and back to 0. Mode 1 sets a key of 3 characters at offset 10, mode 2
    // leaves the key as it is since nothing is sorted, and the return to 0 restores the whole name
    // as key.
    std::uint8_t mode = static_cast<std::uint8_t>(settings_.sortMode() + 1);
    if (mode == 1) {
        settings_.setSortKeyLength(kExtensionKeyLength);
        settings_.setSortKeyOffset(kExtensionKeyOffset);
    } else if (mode >= 3) {
        mode = 0;
        settings_.setSortKeyLength(kEntryNameSize);
        settings_.setSortKeyOffset(0);
    }
    settings_.setSortMode(mode);
    settings_.setSortMessage(mode);
    showSortState();
    sortStateDue_ = true;
}

void FileList::holdChangedSortState() {
    // The exchange clears the mark as it is tested, so one change of mode gives one pause, however
    // many times this is called.
    if (!std::exchange(sortStateDue_, false)) {
        return;
    }
    const WindowBox savedBox = screen_.windowBox;
    const std::uint8_t savedAttr = screen_.currentAttr;
    screen_.windowBox = WindowBox{kSortLeft, kSortTop, kSortRight, kSortBottom};
    const bool opened = screen_.openWindow();
    showSortState();
    input_.delayHundredths(kSortStateHundredths);
    // The window is closed only if it was opened, as closing regardless could take away another
    // one.
    if (opened) {
        screen_.closeWindow();
    }
    screen_.windowBox = savedBox;
    screen_.currentAttr = savedAttr;
}

bool FileList::keyGreater(const FileEntry& a, const FileEntry& b, bool extensionKeys) {
    std::size_t offA = settings_.sortKeyOffset();
    std::size_t offB = settings_.sortKeyOffset2();
    if (extensionKeys) {
        // Each name has its own offset here, so "A.TXT" and "LONG.DOC" compare T with D although
        // they stand at 2 and 5. The offsets are also written to the settings, which keep those of
        // the last pair compared.
        offA = extensionOffset(a);
        offB = extensionOffset(b);
        settings_.setSortKeyOffset(static_cast<std::uint16_t>(offA));
        settings_.setSortKeyOffset2(static_cast<std::uint16_t>(offB));
    }
    // Lengths and offsets may come from a crafted file: compare inside the names only.
    const std::size_t length = settings_.sortKeyLength();
    for (std::size_t i = 0; i < length && offA + i < kEntryNameSize && offB + i < kEntryNameSize;
         ++i) {
        const std::uint8_t x = a.name[offA + i];
        const std::uint8_t y = b.name[offB + i];
        if (x != y) {
            return x > y;
        }
    }
    // Equal keys answer false. sortBlock relies on this: swapping equal neighbours would go on
    // without end.
    return false;
}

void FileList::sortBlock(std::span<FileEntry> block, bool isFileBlock) {
    const int savedRow = screen_.cursorRow;
    const int savedCol = screen_.cursorCol;
    if (!sortStateQuiet_) {
        showSortState();
    }
    if (sortMode() != SortMode::off && block.size() >= 2) {
        // Both names must start at the same offset unless extension keys are in use, so the second
        // offset is copied from the first.
        settings_.setSortKeyOffset2(settings_.sortKeyOffset());
        const bool extensionKeys = isFileBlock && sortMode() == SortMode::extension;
        bool swapped = true;
        // Neighbours are swapped until a pass makes no swap: C, A, B becomes A, B, C in the first
        // pass and the second ends the loop. Entries with equal keys keep the order in which they
        // were found.
        while (swapped) {
            swapped = false;
            for (std::size_t i = 0; i + 1 < block.size(); ++i) {
                if (keyGreater(block[i], block[i + 1], extensionKeys)) {
                    std::swap(block[i], block[i + 1]);
                    swapped = true;
                }
            }
        }
    }
    screen_.moveTo(savedRow, savedCol);
}

FileList::PassResult FileList::readPass(std::uint16_t attributeMask, bool directories) {
    const auto maskBytes = settings_.fileMask();
    std::string mask;
    for (std::uint8_t b : maskBytes) {
        if (b == kNul) {
            break;
        }
        mask.push_back(static_cast<char>(b));
    }
    if (mask.empty()) {
        mask = "*.*";
    }
    FindData found;
    // The directory pass keeps exactly 10h: the search may pass over files unseen.
    DosStatus st = directories
                       ? files_.findFirstExactly(mask, attributeMask, attr::directory, found)
                       : files_.findFirst(mask, attributeMask, found);
    bool firstCall = true;
    PassResult result = PassResult::ok;
    while (true) {
        if (!st) {
            // Running out of entries is the normal end. Another error reports a failed pass, but
            // the entries stored so far stay in the array.
            if (!endOfEntries(st, firstCall)) {
                result = PassResult::failed;
            }
            break;
        }
        const bool isDirectory = found.attributes == attr::directory;
        if (isDirectory == directories) {
            // Both passes share this limit, so many directories leave less room for files. The
            // list counts as truncated when one more matching entry turns up, not when it is
            // exactly full.
            if (entryCount_ >= kFileListCapacity) {
                truncated_ = true;
                break;
            }
            entries_[entryCount_++] = FileEntry::fromName(found.name);
        }
        firstCall = false;
        st = files_.findNext(found);
    }
    files_.findClose(found);
    return result;
}

void FileList::recoverFromFailedRead() {
    input_.beep(BeepKind::error);
    retryRead_ = true;
    ++failedReadsInRow_;
    // Back to the start-up drive first; when even that cannot be read (its
    // directory removed meanwhile), its start-up directory, then its root, so
    // that the main loop never retries the same failing read for ever.
    files_.selectDrive(startup_.startupDrive);
    // A change that fails shows in the next read, which moves one step further.
    if (failedReadsInRow_ == 2) {
        static_cast<void>(files_.changeDirectory("\\" + startup_.startupDirectory));
    } else if (failedReadsInRow_ == 3) {
        static_cast<void>(files_.changeDirectory("\\"));
    } else if (failedReadsInRow_ > 3) {
        // From the fourth failure in a row no retry is requested. The count goes back to 0 only
        // after a complete read.
        retryRead_ = false;
    }
}

bool FileList::readDirectory() {
    truncated_ = false;
    entryCount_ = 0;
    retryRead_ = false;

    // Directories are sorted by the first 8 characters of their names even in extension mode. The
    // user's key is saved around that and restored before the failure check, so an early return
    // does not leave the directory key in the settings.
    const std::uint16_t savedLength = settings_.sortKeyLength();
    const std::uint16_t savedOffset = settings_.sortKeyOffset();
    settings_.setSortKeyLength(kDirectoryKeyLength);
    settings_.setSortKeyOffset(0);
    const PassResult dirs = readPass(kDirectoryPassMask, true);
    // This index divides the array: with 3 directories and 5 files it is 3, entryCount_ ends at 8,
    // and the files are entries 3 to 7.
    filesStart_ = entryCount_;
    sortBlock(std::span(entries_).first(filesStart_), false);
    settings_.setSortKeyLength(savedLength);
    settings_.setSortKeyOffset(savedOffset);
    if (dirs == PassResult::failed) {
        recoverFromFailedRead();
        return false;
    }

    const PassResult fileResult = readPass(kFilePassMask, false);
    // The files are sorted before the result is tested, so a list cut short by an error is still
    // in order.
    sortBlock(std::span(entries_).subspan(filesStart_, entryCount_ - filesStart_), true);
    if (fileResult == PassResult::failed) {
        recoverFromFailedRead();
        return false;
    }
    failedReadsInRow_ = 0;
    return true;
}

}  // namespace qv
