#include "fileops/copy_move.h"

#include <algorithm>
#include <span>
#include <utility>

#include "fileops/between_files.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/message_box.h"
#include "screen/mouse.h"
#include "screen/progress_bar.h"
#include "screen/tagged_slots.h"
#include "screen/text_decoder.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr int kPromptTop = 14, kPromptLeft = 25, kPromptBottom = 18, kPromptRight = 72;
constexpr int kPromptRow = 15, kPromptCol = 26;
constexpr std::uint8_t kDestinationCapacity = 65;
// The strip over rows 1 to 3 for the progress and the failure prompts.
constexpr int kStripTop = 1, kStripLeft = 1, kStripBottom = 3, kStripRight = 78;
constexpr int kStripRow = 2, kStripCol = 3;
constexpr ProgressBar kFileBar{3, 2};
// The boxes over rows 5 to 7 for the overwrite question and the no-room message.
constexpr int kBoxTop = 5, kBoxBottom = 7, kBoxRow = 6, kBoxCol = 9;

}  // namespace

// A handle given back on every way out of one file: a source is closed, a
// copy that is not finished is removed.
class CopyMove::Held {
public:
    Held(DosFiles& files, bool isCopy) : files_(files), isCopy_(isCopy) {}
    ~Held() { static_cast<void>(release(false)); }  // a failure already shown, or none to show
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    FileHandle h = kNoHandle;
    // keep: the finished copy takes its destination's place.
    DosStatus release(bool keep) {
        const FileHandle held = std::exchange(h, kNoHandle);
        if (held == kNoHandle) {
            return DosStatus::success();
        }
        return isCopy_ ? files_.finishCopy(held, keep) : files_.close(held);
    }

private:
    DosFiles& files_;
    bool isCopy_;
};

CopyMove::CopyMove(DosFiles& files, SettingsRecord& settings, TextScreen& screen, Input& input,
                   Mouse& mouse, TaggedSlots& tagged)
    : files_(files),
      settings_(settings),
      screen_(screen),
      input_(input),
      mouse_(mouse),
      tagged_(tagged),
      copyBuffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kCopyBufferSize)) {}

Refresh CopyMove::copyOrMoveTagged(MoveMode mode) {
    moveMode_ = mode;
    const std::optional<std::string> typed = askDestination();
    if (!typed) {
        return Refresh::none;
    }
    destination_ = shapeDestination(*typed, files_.currentDrive());
    diskFull_ = false;
    moved_ = false;
    settings_.setDestNameFill(1);

    screen_.windowBox = WindowBox{kStripLeft, kStripTop, kStripRight, kStripBottom};
    screen_.currentAttr = settings_.highlite();
    screen_.openWindow();
    std::string current;
    if (!files_.currentDirectory(0, current)) {
        current.clear();
    }
    if (namesCurrentDirectory(destination_, files_.currentDrive(), current)) {
        cannotCopyToItself();
    } else {
        walkTaggedFiles();
    }

    tagged_.repaintSlots();
    screen_.closeWindow();
    tagged_.redrawList();
    settings_.setDestNameFill(0);
    Refresh refresh = Refresh::none;
    if (diskFull_) {
        refresh |= Refresh::diskFull;
    }
    if (moved_) {
        refresh |= Refresh::reread;
    }
    return refresh;
}

std::optional<std::string> CopyMove::askDestination() {
    const std::uint8_t hl = settings_.highlite();
    // 65 characters from column 26 run past the window's frame onto the list;
    // the cells they cover are put back with the window.
    const CellBuffer under = screen_.video().cells;
    screen_.openFramedWindow(kPromptTop, kPromptLeft, kPromptBottom, kPromptRight, hl, hl);
    screen_.putStringAt(
        kPromptRow, kPromptCol,
        moveMode_ == MoveMode::copy ? "Enter path to copy to:" : "Enter path to move files to:",
        hl);
    screen_.currentAttr = hl;
    screen_.moveTo(kPromptRow + 1, kPromptCol);
    screen_.showCursor();
    LineBuffer line(kDestinationCapacity);
    input_.readLine(line);
    screen_.hideCursor();
    screen_.closeWindow();
    screen_.video().cells = under;
    if (line.cancelled()) {
        return std::nullopt;
    }
    return line.str();
}

void CopyMove::walkTaggedFiles() {
    tagged_.startWalk();
    while (const std::optional<TaggedFile> file = tagged_.nextTagged()) {
        if (escBetweenFiles(input_) || copyFile(file->name) == FileEnd::stop) {
            return;
        }
    }
}

// ---------------------------------------------------------------- one file

CopyMove::FileEnd CopyMove::copyFile(const std::string& name) {
    // The copy keeps the source's host name (an alias stands for it).
    std::string hostName;
    if (!files_.hostName(name, hostName)) {
        hostName = name;  // gone: the open below says so
    }
    showProgress(hostName);

    Held source(files_, false);
    if (const DosStatus opened = files_.open(name, OpenMode::read, source.h); !opened) {
        return sourceError(opened.error);
    }
    const CopyTarget target{destination_.path, hostName};
    CopyTargetState existing;
    const bool exists = static_cast<bool>(files_.findCopyTarget(target, source.h, existing));
    if (exists && existing.isSource) {
        // The very file under another name: writing it would lose it.
        cannotCopyToItself();
        return FileEnd::stop;
    }
    const std::uint64_t size = sizeOf(source.h);
    if (exists) {
        switch (askOverwrite()) {
            case Overwrite::skip:
                return FileEnd::next;
            case Overwrite::stop:
                return FileEnd::stop;
            case Overwrite::yes:
                break;
        }
        if (!roomFor(size, existing.size)) {
            return noRoom();
        }
    }

    Held copy(files_, true);
    if (const DosStatus created = files_.createCopy(target, source.h, copy.h); !created) {
        writeError(created.error);
        return FileEnd::stop;
    }
    diskFull_ = false;
    const FileEnd end = copyBytes(source, copy, size);
    return end == FileEnd::copied ? finishFile(name, source, copy) : end;
}

CopyMove::FileEnd CopyMove::copyBytes(Held& source, Held& copy, std::uint64_t size) {
    const std::span<std::uint8_t> buffer(copyBuffer_.get(), kCopyBufferSize);
    std::uint64_t done = 0;
    for (;;) {
        CopyStep step;
        if (const DosStatus moved = files_.copyData(source.h, copy.h, buffer, step); !moved) {
            static_cast<void>(copy.release(false));  // the failure is the one shown
            if (step.readFailed) {
                return sourceError(moved.error);
            }
            writeError(moved.error);
            return FileEnd::stop;
        }
        if (step.destinationFull) {
            diskFull_ = true;
            static_cast<void>(copy.release(false));  // the partial copy goes
            return noRoom();
        }
        done += step.copied;
        showDone(done, size);
        if (step.copied < kCopyBufferSize) {
            return FileEnd::copied;
        }
        // A large file (or an endless one) is not waited out: Esc stops it too.
        if (escBetweenFiles(input_)) {
            static_cast<void>(copy.release(false));
            return FileEnd::stop;
        }
    }
}

CopyMove::FileEnd CopyMove::finishFile(const std::string& name, Held& source, Held& copy) {
    if (settings_.newCopyDate() != 1) {
        // sourceStamp: the source's own modification time. Should the host
        // refuse it, the copy keeps the time it was written.
        static_cast<void>(files_.copyFileTime(source.h, copy.h));
    }
    static_cast<void>(source.release(false));  // only read from
    if (const DosStatus kept = copy.release(true); !kept) {
        // A disk that reports itself full only now: as a short write.
        if (kept.error == dos::diskFull) {
            diskFull_ = true;
            return noRoom();
        }
        writeError(kept.error);
        return FileEnd::stop;
    }
    tagged_.untagFound();
    if (moveMode_ == MoveMode::move) {
        // A source that cannot be deleted (read-only) stays beside its copy.
        static_cast<void>(files_.remove(name));
        moved_ = true;
    }
    return FileEnd::copied;
}

std::uint64_t CopyMove::sizeOf(FileHandle h) {
    std::uint64_t size = 0;
    std::uint64_t start = 0;
    if (!files_.seek(h, 0, SeekFrom::end, size)) {
        size = 0;
    }
    // Back to the start for the copy; a file that cannot seek reads from where it is.
    static_cast<void>(files_.seek(h, 0, SeekFrom::start, start));
    return size;
}

CopyMove::Overwrite CopyMove::askOverwrite() {
    const std::uint8_t hl = settings_.highlite();
    screen_.openFramedWindow(kBoxTop, kStripLeft, kBoxBottom, kStripRight, hl, hl);
    screen_.putStringAt(kBoxRow, kBoxCol, " File Exist!  Overwrite? (y/n)", hl);
    Overwrite answer = Overwrite::stop;
    for (bool asked = true; asked;) {
        const KeyCode k = input_.readKey();
        const std::uint8_t ch = Input::toUpper(key::charOf(k));
        asked = false;
        if (ch == 'Y') {
            answer = Overwrite::yes;
        } else if (ch == 'N') {
            answer = Overwrite::skip;
        } else if (ch == key::kEsc) {
            answer = Overwrite::stop;
        } else {
            asked = true;
        }
    }
    screen_.closeWindow();
    return answer;
}

// Only a larger source is checked, and against the whole free space.
bool CopyMove::roomFor(std::uint64_t sourceSize, std::uint64_t existingSize) {
    if (sourceSize <= existingSize) {
        return true;
    }
    std::uint64_t free = 0;
    // A drive that cannot tell leaves it to the writes.
    return !files_.freeSpace(destination_.drive + 1, free) || sourceSize <= free;
}

// ---------------------------------------------------------------- screen

void CopyMove::showProgress(const std::string& hostName) {
    const std::uint8_t hl = settings_.highlite();
    screen_.fillRect(kStripTop, kStripLeft, kStripBottom, kStripRight, hl);
    // Host names may hold any byte, markup bytes too: each is shown as its
    // character, and what does not fit the strip is cut off.
    const std::string text = (moveMode_ == MoveMode::copy ? "Copying to: " : "Moving  to: ") +
                             destination_.path + nameReading(hostName, input_.platform().text);
    const std::size_t fits = kStripRight - kStripCol + 1;
    for (std::size_t i = 0; i < text.size() && i < fits; ++i) {
        screen_.moveTo(kStripRow, kStripCol + static_cast<int>(i));
        screen_.writeCell(static_cast<std::uint8_t>(text[i]), hl);
    }
    drawProgressTrack(screen_, kFileBar, settings_.normal());
}

void CopyMove::showDone(std::uint64_t done, std::uint64_t size) {
    const int cells = size == 0 ? kProgressBarCells
                                : static_cast<int>(std::min(done, size) * kProgressBarCells / size);
    drawProgressDone(screen_, kFileBar, cells, settings_.mousePointerAttr());
    input_.platform().wait.present();
}

void CopyMove::showInStrip(std::string_view text) {
    const std::uint8_t hl = settings_.highlite();
    screen_.fillRect(kStripTop, kStripLeft, kStripBottom, kStripRight, hl);
    screen_.putStringAt(kStripRow, kStripCol, text, hl);
}

void CopyMove::cannotCopyToItself() {
    showInStrip("Cannot copy file to itself!");
    input_.beep(BeepKind::error);
    input_.delayHundredths(kMessagePause);
}

CopyMove::FileEnd CopyMove::sourceError(std::uint16_t error) {
    showInStrip(std::string(error == dos::fileNotFound ? "Can't find file!" : "Path not found") +
                " [N]ext file   [Q]uit");
    for (;;) {
        const std::uint8_t ch = Input::toUpper(key::charOf(input_.readKey()));
        if (ch == 'N') {
            return FileEnd::next;
        }
        if (ch == 'Q' || ch == key::kEsc) {
            return FileEnd::stop;
        }
    }
}

void CopyMove::writeError(std::uint16_t error) {
    showInStrip(error == dos::accessDenied ? "WRITE PROTECT ON / Too many Files"
                                           : "WRITE ERROR!  Disk in drive? ");
    if (!input_.waitKeyOrClick()) {
        mouse_.waitButtonsUp();
    }
}

CopyMove::FileEnd CopyMove::noRoom() {
    const std::uint8_t hl = settings_.highlite();
    flashMessage(
        screen_, input_,
        {.top = kBoxTop,
         .left = kStripLeft,
         .bottom = kBoxBottom,
         .right = kStripRight,
         .row = kBoxRow,
         .col = kBoxCol,
         .text = moveMode_ == MoveMode::copy ? "No room to copy file!" : "No room to move file!",
         .fill = hl,
         .frame = hl,
         .beep = BeepKind::error});
    return FileEnd::next;
}

}  // namespace qv
