// Output on its way into the job's output area, which takes it in large
// pieces: appending to the vector piece by piece costs more than the bytes
// themselves. Positions are those the bytes have in the area once flushed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "printing/text_bytes.h"

namespace qv {

// Copies a few bytes without a call: most runs are shorter than a line.
[[gnu::always_inline]] inline void copySmall(std::uint8_t* to, const std::uint8_t* from,
                                             std::size_t count) {
    if (count >= 16) {
        for (std::size_t i = 0; i + 16 < count; i += 16)
            std::memcpy(to + i, from + i, 16);
        std::memcpy(to + count - 16, from + count - 16, 16);
    } else if (count >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + count - 4, from + count - 4, 4);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            to[i] = from[i];
    }
}

class StagedOutput {
public:
    explicit StagedOutput(std::vector<std::uint8_t>& out) : out_(out) {}

    void flush() {
        if (used_ != 0)
            out_.insert(out_.end(), bytes_.data(), bytes_.data() + used_);
        used_ = 0;
    }
    // Where the next byte lands in out.
    std::size_t size() const { return out_.size() + used_; }
    // Whether the line from lineStart on ends in a blank.
    bool endsInBlank(std::size_t lineStart) const {
        return size() > lineStart && text::isBlank(used_ != 0 ? bytes_[used_ - 1] : out_.back());
    }
    // Inlined wherever it is used: a call would cost more than most appends.
    [[gnu::always_inline]] void append(const std::uint8_t* from, std::size_t count) {
        if (makeRoom(count)) {
            copySmall(bytes_.data() + used_, from, count);
            used_ += count;
        } else {
            out_.insert(out_.end(), from, from + count);
        }
    }
    // Whether the line from lineStart on is all here, so that a wrap may
    // look back over it.
    bool holdsLineFrom(std::size_t lineStart) const { return out_.size() <= lineStart; }
    // The bytes from pos on, while holdsLineFrom(pos).
    const std::uint8_t* from(std::size_t pos) const { return bytes_.data() + (pos - out_.size()); }
    // Makes room for length bytes of the next line's opening where the line
    // is cut, before the bytes carried from carryFrom on; answers where they
    // go, or nullptr when the stage has no room.
    [[gnu::always_inline]] std::uint8_t* gapAt(std::size_t cut, std::size_t carryFrom,
                                               std::size_t length) {
        cut -= out_.size();
        carryFrom -= out_.size();
        const std::size_t carried = used_ - carryFrom;
        if (cut + length + carried > kCapacity)
            return nullptr;
        if (carried <= kSmallCarry) {
            std::uint8_t moved[kSmallCarry];
            copySmall(moved, bytes_.data() + carryFrom, carried);
            copySmall(bytes_.data() + cut + length, moved, carried);
        } else {
            std::memmove(bytes_.data() + cut + length, bytes_.data() + carryFrom, carried);
        }
        used_ = cut + length + carried;
        return bytes_.data() + cut;
    }
    // The bytes carried move out to carry; the line ends at the cut.
    void cutAt(std::size_t cut, std::size_t carryFrom, std::vector<std::uint8_t>& carry) {
        carry.assign(bytes_.data() + (carryFrom - out_.size()), bytes_.data() + used_);
        used_ = cut - out_.size();
    }
    void appendBlanks(std::size_t count) {
        constexpr std::uint64_t kEightBlanks = 0x2020202020202020u;
        if (count <= sizeof kEightBlanks && kCapacity - used_ >= sizeof kEightBlanks) {
            // A tab's blanks, stored as one word.
            std::memcpy(bytes_.data() + used_, &kEightBlanks, sizeof kEightBlanks);
            used_ += count;
        } else if (makeRoom(count)) {
            std::memset(bytes_.data() + used_, text::kSpace, count);
            used_ += count;
        } else {
            out_.insert(out_.end(), count, text::kSpace);
        }
    }

private:
    static constexpr std::size_t kCapacity = 8192;
    static constexpr std::size_t kSmallCarry = 64;
    // False when count is more than the stage holds: it goes straight to out.
    bool makeRoom(std::size_t count) {
        if (count > kCapacity - used_)
            flush();
        return count <= kCapacity;
    }

    std::vector<std::uint8_t>& out_;
    std::size_t used_ = 0;
    std::array<std::uint8_t, kCapacity> bytes_;
};

}  // namespace qv
