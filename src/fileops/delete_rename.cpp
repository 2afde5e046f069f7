/*
 * Deletes the tagged files after one question, or deletes or renames the single entry under the
 * cursor. The tagged slots supply the names and take the marks back, the file layer does the
 * removing and renaming, and the dialogue is drawn straight onto the text screen. The returned
 * Refresh tells the caller what is out of date: a tagged delete asks for the list again even when
 * the question was declined, a rename only when it succeeded, and a delete under the cursor never,
 * as it marks the slot instead.
 */
#include "fileops/delete_rename.h"

#include "fileops/between_files.h"
#include "screen/input.h"
#include "screen/message_box.h"
#include "screen/tagged_slots.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

// The box of the tagged delete over rows 1 to 4.
constexpr int kBoxTop = 1, kBoxLeft = 1, kBoxBottom = 4, kBoxRight = 78;
constexpr int kQuestionRow = 3, kQuestionCol = 3;
constexpr int kProgressRow = 2, kProgressCol = 6;
constexpr int kSummaryRow = 3, kSummaryCol = 6;
// Alt-D asks on row 1 in yellow on red.
constexpr std::uint8_t kDeleteRowAttr = 0x4E;
constexpr int kDeleteRow = 1, kDeleteTextCol = 8, kDeleteNameCol = 51, kDeletingClearCol = 10,
              kNotDeletedCol = 9;
// The rename window over rows 9 to 12.
constexpr int kRenameTop = 9, kRenameLeft = 0, kRenameBottom = 12, kRenameRight = 77;
constexpr int kRenameTitleCol = 2, kRenameTextCol = 2;
constexpr const char* kDirectoryTag = "<DIR> ";

}  // namespace

// Only references are kept, so all five objects must outlive this one.
DeleteRename::DeleteRename(DosFiles& files, SettingsRecord& settings, TextScreen& screen,
                           Input& input, TaggedSlots& tagged)
    : files_(files), settings_(settings), screen_(screen), input_(input), tagged_(tagged) {}

// ---------------------------------------------------------------- tagged files

Refresh DeleteRename::deleteTagged() {
    const std::uint8_t hl = settings_.highlite();
    screen_.openFramedWindow(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, hl, settings_.cursor());
    screen_.putStringAt(kQuestionRow, kQuestionCol, "DELETE ALL OF THE MARK FILES !! (y/n)", hl);
    input_.beep(BeepKind::error);
    input_.beep(BeepKind::error);
    if (input_.askYesNo()) {
        // Only successful removals are counted: files passed over are missing from the summary,
        // and Esc at the first file gives 0.
        const std::uint16_t deletedCount = deleteWalk();
        // The last progress line still stands on row 2, and the summary goes to row 3, so the box
        // is emptied first.
        clearDeleteBox();
        screen_.currentAttr = hl;
        screen_.moveTo(kSummaryRow, kSummaryCol);
        input_.putNumber3(deletedCount);
        screen_.putString(" File(s) Deleted.");
        input_.delayHundredths(kMessagePause);
    }
    screen_.closeWindow();
    tagged_.redrawList();
    // The rebuild that follows a delete from the list leaves the mouse where it is.
    return Refresh::reread | Refresh::keepMouse;
}

// Files that cannot be deleted (read-only) are passed over without a word.
std::uint16_t DeleteRename::deleteWalk() {
    std::uint16_t deletedCount = 0;
    tagged_.startWalk();
    while (const std::optional<TaggedFile> file = tagged_.nextTagged()) {
        const std::string& name = file->name;
        // Emptied for every file, or a short name would leave the tail of a longer one behind it.
        clearDeleteBox();
        screen_.putStringAt(kProgressRow, kProgressCol,
                            " DELETING FILE ..." + name + " Press [Esc] to abort",
                            settings_.highlite());
        // Esc is looked for after the name is shown and before the file is touched: the file named
        // last stays, still tagged, while those before it are gone.
        if (escBetweenFiles(input_)) {
            break;
        }
        // Works on the slot nextTagged found last, so it has to come before the next call. The tag
        // goes even when the removal then fails.
        tagged_.untagFound();
        if (files_.remove(name)) {
            ++deletedCount;
        }
    }
    return deletedCount;
}

// The fill covers the border cells too, so the frame is drawn again each time. Mind the argument
// order: fillRect takes top before left (1, 1, 4, 78), WindowBox takes left before top (1, 1, 78,
// 4).
void DeleteRename::clearDeleteBox() {
    const std::uint8_t hl = settings_.highlite();
    screen_.fillRect(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, hl);
    screen_.windowBox = WindowBox{kBoxLeft, kBoxTop, kBoxRight, kBoxBottom};
    screen_.currentAttr = hl;
    screen_.drawFrame();
}

// ---------------------------------------------------------------- the entry under the cursor

Refresh DeleteRename::deleteUnderCursor() {
    const std::string name = tagged_.nameUnderCursor();
    screen_.fillRect(kDeleteRow, kBoxLeft, kDeleteRow, kBoxRight, kDeleteRowAttr);
    screen_.putStringAt(kDeleteRow, kDeleteTextCol, " DELETE  FILE?  (y/n) ", kDeleteRowAttr);
    screen_.putStringAt(kDeleteRow, kDeleteNameCol, name, kDeleteRowAttr);
    if (input_.askYesNo()) {
        // Clears the rest of the question and the name at column 51. Columns 8 and 9 need no
        // clearing, as the 18 characters written next cover columns 8 to 25.
        screen_.fillRect(kDeleteRow, kDeletingClearCol, kDeleteRow, kBoxRight, kDeleteRowAttr);
        screen_.putStringAt(kDeleteRow, kDeleteTextCol, " DELETING FILE ...", kDeleteRowAttr);
        if (removeEntry(name)) {
            tagged_.markDeletedUnderCursor();
        } else {
            // These 18 characters cover columns 9 to 26, and column 8 already holds a blank, so
            // nothing of the progress text shows through.
            screen_.putStringAt(kDeleteRow, kNotDeletedCol, "File NOT Deleted. ", kDeleteRowAttr);
            for (int i = 0; i < 2; ++i) {
                input_.beep(BeepKind::done);
                input_.beep(BeepKind::error);
            }
        }
    }
    screen_.fillRect(kDeleteRow, kBoxLeft, kDeleteRow, kBoxRight, settings_.normal());
    return Refresh::none;
}

// A directory is exactly 10h; it goes only when it is empty.
bool DeleteRename::removeEntry(const std::string& name) {
    std::uint16_t attributes = 0;
    // An equality, not a bit test: a directory with a further bit set, such as 11h, goes to
    // remove() below, and so does a name whose attributes cannot be read.
    if (files_.getAttributes(name, attributes) && attributes == attr::directory) {
        return static_cast<bool>(files_.removeDirectory(name));
    }
    return static_cast<bool>(files_.remove(name));
}

Refresh DeleteRename::renameUnderCursor() {
    const std::string name = tagged_.nameUnderCursor();
    std::uint16_t attributes = 0;
    // Checked before the window opens, so this way out has nothing to put back.
    if (!files_.getAttributes(name, attributes)) {
        input_.beep(BeepKind::error);
        return Refresh::none;
    }
    const std::string tag = attributes == attr::directory ? kDirectoryTag : "";
    const std::uint8_t hl = settings_.highlite();
    screen_.openFramedWindow(kRenameTop, kRenameLeft, kRenameBottom, kRenameRight, hl, hl);
    screen_.putStringAt(kRenameTop, kRenameTitleCol, " RENAME ", hl);
    screen_.putStringAt(kRenameTop + 1, kRenameTextCol, tag + name + ">", hl);
    screen_.putStringAt(kRenameTop + 2, kRenameTextCol, tag, hl);
    screen_.currentAttr = hl;
    // Input starts right after the tag: column 2 + 6 = 8 for a directory, column 2 for a file. The
    // tag is only drawn and is no part of the name read.
    screen_.moveTo(kRenameTop + 2, kRenameTextCol + static_cast<int>(tag.size()));
    screen_.showCursor();
    LineBuffer newName(kNewNameCapacity);
    input_.readLine(newName);
    screen_.hideCursor();
    screen_.closeWindow();
    // An existing name is refused: a rename never replaces an entry.
    if (newName.cancelled() || !files_.rename(name, newName.str())) {
        // Cancelling and a refused rename end alike; the window is already closed and the list is
        // still right.
        input_.beep(BeepKind::error);
        return Refresh::none;
    }
    return Refresh::reread;
}

}  // namespace qv
