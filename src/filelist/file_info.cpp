/*
 * Fills the information row of the main screen for the entry under the cursor and tells callers
 * whether that entry is a file, a directory or neither. One pass looks up the attributes, opens a
 * file to learn its size, draws one of three displays and closes the file again. The size and
 * attributes stay in public members after the call. Which display a valid entry gets depends on a
 * switch kept in the program configuration.
 */
#include "filelist/file_info.h"

#include <string>

#include "filelist/list_page.h"
#include "filelist/list_screen.h"
#include "screen/number_text.h"
#include "screen/text_decoder.h"
#include "screen/text_screen.h"
#include "settings/program_conf.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

// The columns of the facts share one row: the name from 1, the label from 19, the size from 29 and
// the date and time from 41. Widening one field runs it into the next.
constexpr int kInfoRow = 1;
constexpr int kInfoLeft = 1, kInfoRight = 65;
constexpr int kSizeCol = 29;
constexpr int kSizeLabelCol = 19;
constexpr int kStampCol = 41;
constexpr int kTextCol = 2;
constexpr std::uint8_t kDirectoryAttr = 0x70;
constexpr std::uint8_t kCutMark = 0xAF;  // a name too long for the row ends in this
constexpr int kFullNameRight = 64;       // the free space starts at column 65

}  // namespace

FileInfo::FileInfo(ListPage& page, SettingsRecord& settings, ProgramConf& conf, TextScreen& screen,
                   DosFiles& files, TextConverter& converter, DateTime& dateTime)
    : page_(page),
      settings_(settings),
      conf_(conf),
      screen_(screen),
      files_(files),
      converter_(converter),
      dateTime_(dateTime) {}

EntryKind FileInfo::kindUnderCursor() {
    const std::string name = page_.slotName();
    std::uint16_t attributes = 0;
    // This test does not open the file, so an entry that cannot be opened is a file here but
    // EntryKind::none in showFileInfo.
    if (name.empty() || !files_.getAttributes(name, attributes)) {
        return EntryKind::none;
    }
    return attributes == attr::directory ? EntryKind::directory : EntryKind::file;
}

void FileInfo::toggleFullName() {
    conf_.fullNameRow = !conf_.fullNameRow;
}

bool FileInfo::showsFullName() const {
    return conf_.fullNameRow;
}

EntryKind FileInfo::showFileInfo() {
    const int savedRow = screen_.cursorRow;
    const int savedCol = screen_.cursorCol;
    const std::string name = page_.slotName();
    EntryKind kind = EntryKind::none;
    std::uint16_t attributes = 0;
    FileHandle h = kNoHandle;
    if (!name.empty() && files_.getAttributes(name, attributes)) {
        // The attribute is stored before the open is tried and the size after it succeeds. For a
        // directory or a file that cannot be opened, entrySize therefore still belongs to an
        // earlier entry.
        entryAttribute = attributes;
        if (attributes == attr::directory) {
            kind = EntryKind::directory;
        } else if (files_.open(name, OpenMode::read, h)) {
            std::uint64_t size = 0;
            // The size is the position reached by seeking to the end. If the seek fails the entry
            // still counts as a file, with size 0.
            if (!files_.seek(h, 0, SeekFrom::end, size)) {
                size = 0;
            }
            entrySize = size;
            kind = EntryKind::file;
        }
    }
    if (kind == EntryKind::none) {
        screen_.fillRect(kInfoRow, kInfoLeft, kInfoRow, kInfoRight, settings_.cursor());
        screen_.putStringAt(kInfoRow, kTextCol, "Not a Valid Text File!", settings_.cursor());
    } else if (conf_.fullNameRow) {
        drawFullName(name, kind);
    } else {
        drawFacts(name, kind, h);
    }
    // The file is closed after drawing because drawFacts reads the date and time through the open
    // handle. A directory has no handle to close.
    if (h != kNoHandle) {
        static_cast<void>(files_.close(h));  // only read from
    }
    screen_.moveTo(savedRow, savedCol);
    return kind;
}

void FileInfo::drawFacts(const std::string& name, EntryKind kind, FileHandle file) {
    if (kind == EntryKind::directory) {
        screen_.fillRect(kInfoRow, kInfoLeft, kInfoRow, kInfoRight, kDirectoryAttr);
        screen_.putStringAt(kInfoRow, kTextCol, "DIRECTORY \xBA", kDirectoryAttr);
        return;
    }
    const std::uint8_t hl = settings_.highlite();
    screen_.fillRect(kInfoRow, kInfoLeft, kInfoRow, kInfoRight, hl);
    screen_.putStringAt(kInfoRow, kSizeCol, sizeText8(entrySize), hl);
    screen_.putStringAt(kInfoRow, 1, name, hl);
    screen_.putStringAt(kInfoRow, kSizeLabelCol, "FILE SIZE:", hl);
    // The date and time go through a sink that takes no attribute of its own, so the screen's
    // current one is set for them and put back afterwards.
    const std::uint8_t savedAttr = screen_.currentAttr;
    screen_.currentAttr = hl;
    // If the stamp cannot be read, its columns stay blank from the fill above.
    if (dateTime_.readFileStamp(file)) {
        ScreenSink sink(screen_);
        screen_.moveTo(kInfoRow, kStampCol);
        dateTime_.dateText(sink);
        dateTime_.timeText(sink);
    }
    screen_.currentAttr = savedAttr;
}

// The name as the host has it, read into code page 437; one too long for the
// row ends in a mark that says so. Every byte shows as its character.
void FileInfo::drawFullName(const std::string& name, EntryKind kind) {
    std::string host;
    // When no host name can be had, the DOS name is shown instead.
    std::string shown = files_.hostName(name, host) ? nameReading(host, converter_) : name;
    constexpr std::size_t kRoom = kFullNameRight - kInfoLeft + 1;
    // The room is 64 characters. A name of 70 is cut to 63 and the mark takes the last column; one
    // of exactly 64 is shown whole.
    if (shown.size() > kRoom) {
        shown.resize(kRoom - 1);
        shown += static_cast<char>(kCutMark);
    }
    const std::uint8_t attr = kind == EntryKind::directory ? kDirectoryAttr : settings_.highlite();
    screen_.fillRect(kInfoRow, kInfoLeft, kInfoRow, kInfoRight, attr);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        screen_.moveTo(kInfoRow, kInfoLeft + static_cast<int>(i));
        screen_.writeCell(static_cast<std::uint8_t>(shown[i]), attr);
    }
}

}  // namespace qv
