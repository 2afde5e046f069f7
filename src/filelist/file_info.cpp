/*
 * Describes the entry under the cursor, either as a bare kind for callers that must branch on it,
 * or drawn across row 1. Both ways start from the page's slot name and an attribute query. The
 * drawing way also opens a file for its size and stamp, leaves attribute and size in the public
 * fields, and puts cursor position and current colour back before it returns.
 */
#include "filelist/file_info.h"

#include <string>

#include "filelist/list_page.h"
#include "filelist/list_screen.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr int kInfoRow = 1;
constexpr int kInfoLeft = 1, kInfoRight = 65;
constexpr int kSizeCol = 29;
constexpr int kSizeLabelCol = 19;
constexpr int kStampCol = 41;
constexpr int kTextCol = 2;
constexpr std::uint8_t kDirectoryAttr = 0x70;

}  // namespace

FileInfo::FileInfo(ListPage& page, SettingsRecord& settings, TextScreen& screen, DosFiles& files,
                   DateTime& dateTime)
    : page_(page), settings_(settings), screen_(screen), files_(files), dateTime_(dateTime) {}

// Goes by the attributes alone and does not open the file, so it can answer file where
// showFileInfo, whose open may fail, answers none.
EntryKind FileInfo::kindUnderCursor() {
    const std::string name = page_.slotName();
    std::uint16_t attributes = 0;
    if (name.empty() || !files_.getAttributes(name, attributes)) {
        return EntryKind::none;
    }
    // Equality, not a bit test: 12h, a directory with the hidden bit set, does not count as a
    // directory.
    return attributes == attr::directory ? EntryKind::directory : EntryKind::file;
}

EntryKind FileInfo::showFileInfo() {
    const int savedRow = screen_.cursorRow;
    const int savedCol = screen_.cursorCol;
    const std::string name = page_.slotName();
    EntryKind kind = EntryKind::none;
    std::uint16_t attributes = 0;
    FileHandle h = kNoHandle;
    if (!name.empty() && files_.getAttributes(name, attributes)) {
        entryAttribute = attributes;
        if (attributes == attr::directory) {
            screen_.fillRect(kInfoRow, kInfoLeft, kInfoRow, kInfoRight, kDirectoryAttr);
            screen_.putStringAt(kInfoRow, kTextCol, "DIRECTORY \xBA", kDirectoryAttr);
            kind = EntryKind::directory;
        } else if (files_.open(name, OpenMode::read, h)) {
            std::uint64_t size = 0;
            // Seeking 0 bytes from the end gives the length as the new position; a failed seek
            // shows as size 0.
            if (!files_.seek(h, 0, SeekFrom::end, size)) {
                size = 0;
            }
            entrySize = size;
            const std::uint8_t hl = settings_.highlite();
            screen_.fillRect(kInfoRow, kInfoLeft, kInfoRow, kInfoRight, hl);
            screen_.putStringAt(kInfoRow, kSizeCol, sizeText8(size), hl);
            screen_.putStringAt(kInfoRow, 1, name, hl);
            screen_.putStringAt(kInfoRow, kSizeLabelCol, "FILE SIZE:", hl);
            // The date and time calls take no colour, so it is passed through currentAttr.
            const std::uint8_t savedAttr = screen_.currentAttr;
            screen_.currentAttr = hl;
            if (dateTime_.readFileStamp(h)) {
                ScreenSink sink(screen_);
                screen_.moveTo(kInfoRow, kStampCol);
                dateTime_.dateText(sink);
                dateTime_.timeText(sink);
            }
            screen_.currentAttr = savedAttr;
            static_cast<void>(files_.close(h));  // only read from
            kind = EntryKind::file;
        }
    }
    // Reached for an empty slot, a failed attribute query or a file that does not open; entrySize
    // then keeps its earlier value.
    if (kind == EntryKind::none) {
        screen_.fillRect(kInfoRow, kInfoLeft, kInfoRow, kInfoRight, settings_.cursor());
        screen_.putStringAt(kInfoRow, kTextCol, "Not a Valid Text File!", settings_.cursor());
    }
    screen_.moveTo(savedRow, savedCol);
    return kind;
}

}  // namespace qv
