/*
 * Moves a reading position through a file by sliding a two-half window over it. The byte and
 * line-feed moves work inside the window and slide it when they reach an edge, while the seeks
 * reload it whole. Both ways of filling it go through loadBlock(), which copies from one larger
 * cached piece and sets where the data ends. Each slide is also counted, so that the watch can
 * stop a long scan.
 */
#include "viewer/view_window.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace qv {

namespace {

constexpr std::uint8_t kLineFeed = 10;

}  // namespace

void ViewWindow::attach(FileHandle file) {
    file_ = file;
    // No real window start equals this value, so the next rewind() or seek() has to load; the
    // cached piece is dropped too, as it belongs to the previous file.
    windowStart_ = kNothingLoaded;
    forgetReads();
    dataEnd_ = 0;
    pos_ = 0;
    slid = false;
    stopped_ = false;
}

void ViewWindow::loadBlock(std::uint64_t fileOffset, std::size_t windowIndex, std::size_t count) {
    dataEnd_ = kFull;
    std::size_t got = 0;
    // A block can straddle two pieces: 5,120 bytes at offset 261,120 take 1,024 from the first
    // piece and 4,096 from the next.
    while (got < count) {
        const std::size_t n = copyRead(fileOffset + got, &window_[windowIndex + got], count - got);
        if (n == 0) {
            break;
        }
        got += n;
    }
    if (got < count) {
        dataEnd_ = windowIndex + got;
    }
}

std::size_t ViewWindow::copyRead(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
    const std::uint64_t start = offset - offset % kReadPiece;
    if (start != readStart_) {
        // Set before the read, so a piece that failed counts as held and is not tried again until
        // forgetReads().
        readStart_ = start;
        readBytes_ = 0;
        std::uint64_t at = 0;
        const bool read =
            files_.seek(file_, static_cast<std::int64_t>(start), SeekFrom::start, at) &&
            files_.read(file_, read_.data(), read_.size(), readBytes_);
        if (!read) {
            readBytes_ = 0;  // a read error is the end of the data
        }
    }
    const auto in = static_cast<std::size_t>(offset - start);
    const std::size_t n = in < readBytes_ ? std::min(count, readBytes_ - in) : 0;
    std::memcpy(out, read_.data() + in, n);
    return n;
}

void ViewWindow::noteSlide() {
    slid = true;
    // With 32 slides of 5,120 bytes, the watch is asked once per 163,840 bytes scanned.
    if (++slides_ % kSlidesPerWatch == 0 && watch_ && !watch_()) {
        stopped_ = true;
    }
}

void ViewWindow::slideForward() {
    std::copy(window_.begin() + kHalf, window_.end(), window_.begin());
    // Callers slide only with pos_ at kSize, so this cannot wrap; position() is the same again
    // once windowStart_ has moved up by the same half.
    pos_ -= kHalf;
    loadBlock(windowStart_ + kSize, kHalf, kHalf);
    windowStart_ += kHalf;
    noteSlide();
}

void ViewWindow::slideBackward() {
    // The lower half becomes the upper one: where the data ended in it, it
    // now ends one half further on.
    const std::size_t end = dataEnd_ >= kHalf ? kFull : dataEnd_ + kHalf;
    std::copy(window_.begin(), window_.begin() + kHalf, window_.begin() + kHalf);
    windowStart_ -= kHalf;
    loadBlock(windowStart_, 0, kHalf);
    // A full read of the lower half says nothing about the upper one, so the end worked out above
    // is put back. A short read keeps its own, nearer end.
    if (dataEnd_ == kFull) {
        dataEnd_ = end;
    }
    pos_ = std::min(kHalf, limit());
    noteSlide();
}

bool ViewWindow::nextByte(std::uint8_t& byte) {
    while (!stopped_) {
        // kFull is larger than any index, so this holds only when the data ends inside the window;
        // otherwise reaching kSize leads to a slide.
        if (pos_ >= dataEnd_) {
            return false;
        }
        if (pos_ < kSize) {
            byte = window_[pos_++];
            return true;
        }
        slideForward();
    }
    return false;
}

bool ViewWindow::prevByte(std::uint8_t& byte) {
    while (!stopped_) {
        if (pos_ > 0) {
            byte = window_[--pos_];
            return true;
        }
        if (windowStart_ == 0) {
            return false;
        }
        slideBackward();
    }
    return false;
}

bool ViewWindow::skipPastLineFeed() {
    while (!stopped_) {
        const std::size_t end = limit();
        if (pos_ < end) {
            const void* hit = std::memchr(&window_[pos_], kLineFeed, end - pos_);
            if (hit != nullptr) {
                pos_ = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) -
                                                window_.data()) +
                       1;
                return true;
            }
            pos_ = end;
        }
        if (pos_ >= dataEnd_) {
            return false;
        }
        slideForward();
    }
    return false;
}

bool ViewWindow::backToLineFeed() {
    while (!stopped_) {
        const auto first = std::make_reverse_iterator(window_.begin() + static_cast<long>(pos_));
        const auto last = std::make_reverse_iterator(window_.begin());
        const auto hit = std::find(first, last, kLineFeed);
        if (hit != last) {
            // A reverse iterator's base lies one past its element, hence the step back. With pos_
            // on the line feed, the next call searches only what comes before it.
            pos_ = static_cast<std::size_t>(std::prev(hit.base()) - window_.begin());
            return true;
        }
        pos_ = 0;
        if (windowStart_ == 0) {
            return false;
        }
        slideBackward();
    }
    return false;
}

void ViewWindow::rewind() {
    if (windowStart_ != 0) {
        windowStart_ = 0;
        loadBlock(0, 0, kSize);
    }
    pos_ = 0;
}

std::uint64_t ViewWindow::fileSize(std::uint64_t otherwise) {
    std::uint64_t size = 0;
    return files_.seek(file_, 0, SeekFrom::end, size) ? size : otherwise;
}

void ViewWindow::seek(std::uint64_t offset) {
    const bool inside = windowStart_ != kNothingLoaded && offset >= windowStart_ &&
                        offset - windowStart_ <= limit();
    if (!inside) {
        // A file that shrank while viewed ends where it ends now.
        offset = std::min(offset, fileSize(offset));
        // Starts stay multiples of kHalf, so that sliding back arrives exactly at 0. Offset 12,000
        // gives start 10,240 and position 1,760.
        windowStart_ = offset - offset % kHalf;
        loadBlock(windowStart_, 0, kSize);
        slid = true;
    }
    pos_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset - windowStart_, limit()));
}

void ViewWindow::seekNearEnd() {
    const std::uint64_t size = fileSize(position());
    // Counting from the last byte rather than the size matters at exact multiples: 10,240 bytes
    // give start 5,120, then 0 after the step back, so the window is full.
    const std::uint64_t last = size == 0 ? 0 : size - 1;
    std::uint64_t start = last - last % kHalf;
    if (start >= kHalf) {
        start -= kHalf;
    }
    windowStart_ = start;
    loadBlock(start, 0, kSize);
    pos_ = 0;
    slid = true;
}

}  // namespace qv
