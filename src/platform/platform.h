// The services the program runs on: video cells, keyboard, mouse, speaker, clock,
// DOS-style files, drives, directories and devices, and a few system facts.
// Everything outside src/platform/ is written against these interfaces only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_converter.h"

namespace qv {

// ---------------------------------------------------------------- video

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
using CellBuffer = std::array<Cell, kScreenRows * kScreenCols>;

// What the video hardware held: the cells, the hardware cursor and its shape.
// The program writes here; the backend shows a frame when the program asks for
// input, waits or sleeps, and during long work when it presents (InputWait).
struct VideoBuffer {
    CellBuffer cells{};
    int cursorRow = 0;
    int cursorCol = 0;
    std::uint8_t cursorStart = 6;  // scan lines; start 20h hides the cursor
    std::uint8_t cursorEnd = 7;

    Cell& at(int row, int col) { return cells[static_cast<std::size_t>(row * kScreenCols + col)]; }
    const Cell& at(int row, int col) const {
        return cells[static_cast<std::size_t>(row * kScreenCols + col)];
    }
    bool cursorHidden() const { return (cursorStart & 0x20) != 0; }
};

class Video {
public:
    virtual ~Video() = default;
    virtual VideoBuffer& buffer() = 0;
    // True for a colour display (video segment B800h), false for monochrome (B000h).
    virtual bool colorDisplay() const = 0;
    // The colours the display device offers (0 for none), whatever the program
    // shows of them: what the information screen names as the video card.
    virtual int colorCount() const = 0;
};

// ---------------------------------------------------------------- keyboard

// BIOS key word: character code in the low byte, scan code in the high byte.
using KeyCode = std::uint16_t;

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Whether a key is waiting. Never blocks for long and never ends a script:
    // the print run asks this after every character.
    virtual bool keyWaiting() = 0;
    // Takes the waiting key; only called after keyWaiting() answered true.
    virtual KeyCode takeKey() = 0;
    // How many characters a print run may take between two keyWaiting()
    // questions. A keyboard that reads its device only every few milliseconds
    // gains nothing from being asked after every character; an exact one says 1.
    virtual unsigned keyCheckInterval() const { return 1; }
    // The BIOS shift and toggle flags word (bit 5 Num Lock).
    virtual std::uint16_t shiftFlags() = 0;
    virtual void setShiftFlags(std::uint16_t flags) = 0;
};

// ---------------------------------------------------------------- mouse

struct MouseReport {
    int x = 0;  // pixels, 8 per cell
    int y = 0;
    std::uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

class MouseDevice {
public:
    virtual ~MouseDevice() = default;
    // Resets the driver; answers whether a mouse is present.
    virtual bool reset() = 0;
    virtual void show() = 0;  // the driver's counter: each show undoes one hide
    virtual void hide() = 0;
    virtual MouseReport position() = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void setHorizontalLimits(int x1, int x2) = 0;
    virtual void setVerticalLimits(int y1, int y2) = 0;
    // Presses of the button (0 left, 1 right) since the last question.
    virtual std::uint16_t pressCount(int button) = 0;
    // Software text pointer: the pointer cell shows (cursorMask & 0xFF) in
    // attribute (cursorMask >> 8) when screenMask is 0.
    virtual void setTextPointer(std::uint16_t screenMask, std::uint16_t cursorMask) = 0;
    // Wheel notches turned since the last question: negative away from the
    // user (up), positive towards the user (down). Without a wheel: 0.
    virtual int wheelNotches() { return 0; }
};

// ---------------------------------------------------------------- speaker

enum class BeepKind { done, error };

class Speaker {
public:
    virtual ~Speaker() = default;
    // Two tones of `hundredths` each, numbers as the program states them.
    virtual void beep(BeepKind kind, unsigned tone1, unsigned tone2, unsigned hundredths) = 0;
};

// ---------------------------------------------------------------- clock

struct SystemDateTime {
    std::uint16_t year = 1980;
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint8_t weekday = 0;  // 0 Sunday
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t hundredths = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual SystemDateTime now() = 0;
    // Sleeps; the simulated clock moves on instead.
    virtual void sleepHundredths(unsigned hundredths) = 0;
};

// ---------------------------------------------------------------- input wait

class InputWait {
public:
    virtual ~InputWait() = default;
    // Called by every loop that waits for a key or a button and found none:
    // the host shows the frame and blocks a few milliseconds in the terminal
    // read; the simulated backend moves its clock on, applies the next mouse
    // step of its script, and throws its end-of-script signal when the script
    // is empty.
    virtual void waitForInput() = 0;
    // Shows the current frame without waiting (long work that shows progress).
    // The host paces these to at most 30 frames a second; the last frame is
    // always shown before the program waits for input, sleeps or pauses.
    virtual void present() = 0;
};

// ---------------------------------------------------------------- DOS files

// DOS error numbers as the program tests them.
namespace dos {
inline constexpr std::uint16_t ok = 0;
inline constexpr std::uint16_t fileNotFound = 2;
inline constexpr std::uint16_t pathNotFound = 3;
inline constexpr std::uint16_t tooManyOpenFiles = 4;
inline constexpr std::uint16_t accessDenied = 5;
inline constexpr std::uint16_t invalidHandle = 6;
inline constexpr std::uint16_t insufficientMemory = 8;
inline constexpr std::uint16_t invalidDrive = 15;
inline constexpr std::uint16_t notSameDevice = 17;
inline constexpr std::uint16_t noMoreFiles = 18;
inline constexpr std::uint16_t writeProtected = 19;
inline constexpr std::uint16_t notReady = 21;
inline constexpr std::uint16_t writeFault = 29;
inline constexpr std::uint16_t readFault = 30;
inline constexpr std::uint16_t generalFailure = 31;
inline constexpr std::uint16_t diskFull = 39;  // not a DOS return; written short instead
inline constexpr std::uint16_t fileExists = 80;
}  // namespace dos

namespace attr {
inline constexpr std::uint16_t readOnly = 0x01;
inline constexpr std::uint16_t hidden = 0x02;
inline constexpr std::uint16_t system = 0x04;
inline constexpr std::uint16_t volume = 0x08;
inline constexpr std::uint16_t directory = 0x10;
inline constexpr std::uint16_t archive = 0x20;
}  // namespace attr

// 0 on success, else a DOS error number. A result left unread is a failure
// nobody sees; dropping one takes a visible cast.
struct [[nodiscard]] DosStatus {
    std::uint16_t error = dos::ok;
    explicit operator bool() const { return error == dos::ok; }
    static DosStatus success() { return {}; }
    static DosStatus failure(std::uint16_t e) { return DosStatus{e}; }
};

using FileHandle = int;
inline constexpr FileHandle kNoHandle = -1;

enum class OpenMode { read, write };
enum class SeekFrom { start, current, end };

// One search of find first / find next. The backend keeps its own state in it.
struct FindData {
    std::string name;  // DOS 8.3 name, upper case, NAME.EXT
    std::uint16_t attributes = 0;
    std::uint64_t size = 0;
    std::uint16_t date = 0;  // packed DOS date and time
    std::uint16_t time = 0;
    std::uint64_t searchId = 0;  // backend's handle on the search
};

// What an output is told about a print run before its first byte: the job's
// name for a queue, and how the printer stream reads for one that lays it onto
// pages (the printer codes without their end marks, the lines of a page).
struct PrintJobInfo {
    std::string title;  // "" leaves the output's own name
    std::vector<std::uint8_t> initialize, formFeed, special, pica, compress, nlq, end;
    unsigned pageLength = 66;
    // The output is a file that takes the stream as PDF pages (a .PDF redirect).
    bool pdfFile = false;
};

// Where a copy goes: a DOS directory path and, taken exactly, the host name the
// copy gets (its source's own, so an aliased file keeps the name it had).
struct CopyTarget {
    std::string_view directory;
    std::string_view hostName;
};

// A copy's destination as it is now.
struct CopyTargetState {
    std::uint16_t attributes = 0;
    std::uint64_t size = 0;
    bool isSource = false;  // the very file open on the source handle
};

// One step of copyData.
struct CopyStep {
    std::size_t copied = 0;        // bytes the destination stored
    bool destinationFull = false;  // it stored fewer than the source gave
    bool readFailed = false;       // on failure: the source's side failed
};

class DosFiles {
public:
    virtual ~DosFiles() = default;

    // Paths are DOS paths ("NAME.EXT", "SUB\\NAME", "\\A\\B", "D:\\X", with "/" as
    // well) or host paths when C: is "/"; devices (PRN, LPT1, LPT2, COM1, AUX,
    // NUL) open by name.
    virtual DosStatus open(std::string_view path, OpenMode mode, FileHandle& handle) = 0;
    virtual DosStatus create(std::string_view path, FileHandle& handle) = 0;
    virtual DosStatus read(FileHandle h, void* data, std::size_t count, std::size_t& got) = 0;
    virtual DosStatus write(FileHandle h, const void* data, std::size_t count,
                            std::size_t& written) = 0;
    virtual DosStatus seek(FileHandle h, std::int64_t offset, SeekFrom from,
                           std::uint64_t& position) = 0;
    virtual DosStatus close(FileHandle h) = 0;
    virtual DosStatus getFileTime(FileHandle h, std::uint16_t& date, std::uint16_t& time) = 0;
    virtual DosStatus setFileTime(FileHandle h, std::uint16_t date, std::uint16_t time) = 0;
    // Whether the handle is a character device (printer port, NUL) rather than a file.
    virtual bool isDevice(FileHandle h) = 0;
    // Whether two open handles reach the same file on the host (a print run
    // must not read its own growing output); a port written to a host file
    // counts as that file.
    virtual bool sameFile(FileHandle a, FileHandle b) {
        (void)a;
        (void)b;
        return false;
    }

    // Whether two paths name the same existing file on the host (aliases, links,
    // letter case, a port written to a host file); false when either is none.
    virtual bool sameFileAt(std::string_view a, std::string_view b) {
        (void)a;
        (void)b;
        return false;
    }

    // Describes the print job that the open output h takes next; outputs that
    // neither name jobs nor render pages ignore it. A pdfFile request that the
    // backend cannot honour fails.
    virtual DosStatus describeJob(FileHandle h, const PrintJobInfo& info) {
        (void)h;
        return info.pdfFile ? DosStatus::failure(dos::accessDenied) : DosStatus::success();
    }

    virtual DosStatus getAttributes(std::string_view path, std::uint16_t& attributes) = 0;
    virtual DosStatus remove(std::string_view path) = 0;
    virtual DosStatus rename(std::string_view from, std::string_view to) = 0;
    // Flushes an open file to the disk (DOS commit file).
    virtual DosStatus commit(FileHandle h) = 0;
    // Renames from over an existing to in one step (the old file stays whole
    // until the new one is in place).
    virtual DosStatus replace(std::string_view from, std::string_view to) = 0;
    // Gives the file exactly these bytes, as creating and writing it would:
    // a read-only file refuses (access denied). The old contents stay whole
    // until the new ones are on the disk wherever the host allows it.
    virtual DosStatus writeWhole(std::string_view path, const void* data, std::size_t size) = 0;

    // Copies. A copy is written to a scratch file beside its destination and
    // takes the destination's place only once it is complete, so a failed copy
    // leaves an existing destination as it was.
    // The host's own name of the entry a path names (what an alias stands for).
    virtual DosStatus hostName(std::string_view path, std::string& name) = 0;
    // fileNotFound when the destination does not exist.
    virtual DosStatus findCopyTarget(const CopyTarget& target, FileHandle source,
                                     CopyTargetState& state) = 0;
    // The scratch file, with the permission bits of source (of the destination
    // when it replaces one). Fails as a create of the destination would: access
    // denied for a read-only file, file exists for a directory.
    virtual DosStatus createCopy(const CopyTarget& target, FileHandle source,
                                 FileHandle& handle) = 0;
    // Moves up to buffer.size() bytes from the position of from to that of to,
    // inside the host where it can, else through buffer. Fewer bytes than asked,
    // with room left in the destination, means the source has ended.
    virtual DosStatus copyData(FileHandle from, FileHandle to, std::span<std::uint8_t> buffer,
                               CopyStep& step) = 0;
    // Gives to the modification time of from, to the nanosecond.
    virtual DosStatus copyFileTime(FileHandle from, FileHandle to) = 0;
    // Closes a copy. keep: it takes its destination's place; otherwise, or when
    // that fails, the scratch file is removed (as close() does with a copy).
    virtual DosStatus finishCopy(FileHandle copy, bool keep) = 0;

    // attributeMask as DOS takes it: 0 finds normal, read-only and archive
    // files; 10h adds directories; 02h and 04h add hidden and system entries.
    virtual DosStatus findFirst(std::string_view mask, std::uint16_t attributeMask,
                                FindData& found) = 0;
    virtual DosStatus findNext(FindData& found) = 0;
    virtual void findClose(FindData& found) = 0;
    // findFirst for a caller that keeps only the entries whose attributes are
    // exactly `exact` (the list's directory pass): here and in the findNext
    // calls that follow the backend may pass over the others without looking
    // them up. The caller still checks what it is given.
    virtual DosStatus findFirstExactly(std::string_view mask, std::uint16_t attributeMask,
                                       std::uint16_t exact, FindData& found) {
        (void)exact;
        return findFirst(mask, attributeMask, found);
    }

    // drive: 0 = current, 1 = A, 2 = B ...
    virtual DosStatus freeSpace(int drive, std::uint64_t& bytes) = 0;

    // Drives are 0 = A.
    virtual int currentDrive() = 0;
    // Selects the drive when it exists; answers the number of logical drives.
    virtual int selectDrive(int drive) = 0;
    // drive: 0 = current, 1 = A ... The path has no drive and no leading backslash.
    virtual DosStatus currentDirectory(int drive, std::string& path) = 0;
    virtual DosStatus changeDirectory(std::string_view path) = 0;
    virtual DosStatus makeDirectory(std::string_view path) = 0;
    virtual DosStatus removeDirectory(std::string_view path) = 0;
};

// ---------------------------------------------------------------- system

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // The environment as DOS keeps it: NAME=VALUE strings, each ended by NUL,
    // the block ended by one more NUL.
    virtual std::string environmentBlock() = 0;
    virtual std::uint8_t dosMajor() = 0;
    virtual std::uint8_t dosMinor() = 0;
};

// All services of one backend, handed to the composition root.
struct Platform {
    Video& video;
    Keyboard& keyboard;
    MouseDevice& mouse;
    Speaker& speaker;
    Clock& clock;
    InputWait& wait;
    DosFiles& files;
    SystemInfo& system;
    TextConverter& text;
};

}  // namespace qv
