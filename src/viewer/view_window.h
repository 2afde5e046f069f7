// The viewer's window on its file: 10,240 bytes in two halves that slide over
// the file by 5,120 bytes, so a file of any size is read through one fixed
// buffer. File offsets are 64-bit; the reading position is an index into the
// window. Under it the file is read in large pieces, kept until the next
// key, so that a long scan either way costs one read per piece. Long scans
// ask a watch now and then whether to go on; once it says no, the window
// reads as if the data ended (and the file started) where it is, so every
// move comes to an end at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/dos_files.h"

namespace qv {

class ViewWindow {
public:
    static constexpr std::size_t kSize = 10240;
    static constexpr std::size_t kHalf = 5120;

    // Answers whether a long scan goes on.
    using Watch = std::function<bool()>;

    explicit ViewWindow(DosFiles& files, Watch watch = {})
        : files_(files), watch_(std::move(watch)), read_(kReadPiece) {}

    // A file just opened: nothing is loaded until the first move.
    void attach(FileHandle file);
    // Reads count bytes at fileOffset into the window at windowIndex; a short
    // or failed read puts the end of the data there.
    void loadBlock(std::uint64_t fileOffset, std::size_t windowIndex, std::size_t count);

    // The byte at the reading position, moving on; false at the end of the data.
    bool nextByte(std::uint8_t& byte);
    // The byte before the reading position, moving back; false at the start of the file.
    bool prevByte(std::uint8_t& byte);
    // As nextByte until it has delivered a line feed; false when the data ends first.
    bool skipPastLineFeed();
    // As prevByte until it has delivered a line feed (the position is left on
    // it); false when the start of the file comes first.
    bool backToLineFeed();

    // The window from offset 0, read only when it starts elsewhere.
    void rewind();
    // The reading position at a file offset, the window loaded around it when
    // it lies outside; never past the end of the data in the window.
    void seek(std::uint64_t offset);
    // The window over the last bytes of the file, the position at its start.
    void seekNearEnd();
    std::uint64_t position() const { return windowStart_ + pos_; }

    // The window moved since the flag was last cleared (a page draw clears it).
    bool slid = false;
    // The watch stopped a scan; resume() lets the window read again.
    bool stopped() const { return stopped_; }
    void resume() { stopped_ = false; }
    // The next load reads the file afresh (at every key: the file may change).
    void forgetReads() { readStart_ = kNothingLoaded; }

private:
    static constexpr std::size_t kFull = SIZE_MAX;  // no end of data inside the window
    static constexpr std::uint64_t kNothingLoaded = UINT64_MAX;
    // Half-window steps between two questions to the watch.
    static constexpr unsigned kSlidesPerWatch = 32;
    static constexpr std::size_t kReadPiece = 256 * 1024;

    std::size_t limit() const { return dataEnd_ < kSize ? dataEnd_ : kSize; }
    // The file's size now, or `otherwise` when it cannot be told.
    std::uint64_t fileSize(std::uint64_t otherwise);
    void slideForward();
    void slideBackward();
    void noteSlide();
    // Up to count bytes at offset from the piece that holds it, read when
    // another is held; 0 where the data ends.
    std::size_t copyRead(std::uint64_t offset, std::uint8_t* out, std::size_t count);

    DosFiles& files_;
    Watch watch_;
    FileHandle file_ = kNoHandle;
    std::vector<std::uint8_t> read_;  // the piece of the file read last
    std::uint64_t readStart_ = kNothingLoaded;
    std::size_t readBytes_ = 0;
    std::array<std::uint8_t, kSize> window_{};
    std::uint64_t windowStart_ = kNothingLoaded;
    std::size_t dataEnd_ = 0;
    std::size_t pos_ = 0;
    unsigned slides_ = 0;
    bool stopped_ = false;
};

}  // namespace qv
