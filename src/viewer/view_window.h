// The viewer's window on its file: 10,240 bytes in two halves that slide over
// the file by 5,120 bytes, so a file of any size is read through one fixed
// buffer. File offsets are 64-bit; the reading position is an index into the
// window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/dos_files.h"
#include "platform/input_wait.h"

namespace qv {

class ViewWindow {
public:
    static constexpr std::size_t kSize = 10240;
    static constexpr std::size_t kHalf = 5120;

    ViewWindow(DosFiles& files, InputWait& wait) : files_(files), wait_(wait) {}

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

private:
    static constexpr std::size_t kFull = SIZE_MAX;  // no end of data inside the window
    static constexpr std::uint64_t kNothingLoaded = UINT64_MAX;
    // Half-window steps between two frames shown during one long scan.
    static constexpr unsigned kSlidesPerFrame = 1024;

    std::size_t limit() const { return dataEnd_ < kSize ? dataEnd_ : kSize; }
    // The file's size now, or `otherwise` when it cannot be told.
    std::uint64_t fileSize(std::uint64_t otherwise);
    void slideForward();
    void slideBackward();
    void noteSlide();

    DosFiles& files_;
    InputWait& wait_;
    FileHandle file_ = kNoHandle;
    std::array<std::uint8_t, kSize> window_{};
    std::uint64_t windowStart_ = kNothingLoaded;
    std::size_t dataEnd_ = 0;
    std::size_t pos_ = 0;
    unsigned slides_ = 0;
};

}  // namespace qv
