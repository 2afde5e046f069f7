#include "printing/file_sample.h"

#include <algorithm>
#include <optional>

#include "platform/dos_files.h"
#include "screen/input.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr std::uint8_t kTab = 9, kLineFeed = 10, kFormFeed = 12, kReturn = 13, kSpace = 32;
constexpr std::uint16_t kLongestMeasured = 999;
constexpr int kValueCol = 43, kNumberCol = 42;

// The length of the line that ends at the line feed at lineFeed: its bytes from
// 32 up, CRs left out, at most 999 of them.
std::uint16_t lineLengthBefore(const std::uint8_t* sample, std::size_t lineFeed) {
    std::uint16_t count = 0;
    for (std::size_t at = lineFeed; at-- > 0 && count < kLongestMeasured;) {
        if (sample[at] >= kSpace) {
            ++count;
        } else if (sample[at] != kReturn) {
            break;
        }
    }
    return count;
}

// The leading blanks (bytes up to 32 other than CR and LF) of the line that
// starts at start, when text follows them on that line.
std::optional<std::size_t> leadingBlanks(const std::uint8_t* sample, std::size_t size,
                                         std::size_t start) {
    std::size_t blanks = 0;
    for (std::size_t at = start; at < size && sample[at] != kLineFeed; ++at) {
        if (sample[at] > kSpace)
            return blanks;
        if (sample[at] != kReturn)
            ++blanks;
    }
    return std::nullopt;
}

const char* yesNo(bool found) {
    return found ? "Yes" : " No";
}

}  // namespace

InspectionResults inspectSample(const std::uint8_t* sample, std::size_t size) {
    InspectionResults found;
    for (std::size_t at = 0; at < size; ++at) {
        const std::uint8_t c = sample[at];
        if (c == kFormFeed) {
            found.formFeedsFound = true;
        } else if (c == kTab) {
            found.tabsFound = true;
        }
        if (c != kLineFeed || ++found.lineCount < 2) {
            continue;  // the first line and the margin of the second are not measured
        }
        found.longestLine = std::max(found.longestLine, lineLengthBefore(sample, at));
        const std::size_t next = at + 1;
        if (next == size) {
            continue;
        }
        const auto blanks = leadingBlanks(sample, size, next);
        if (blanks && *blanks <= found.foundMargin) {
            found.foundMargin = static_cast<std::uint16_t>(*blanks);
        }
        if (sample[next] > kSpace) {
            found.marginFound = false;
        }
    }
    return found;
}

bool FileInspector::readSample(const std::string& name, std::size_t& size) {
    FileHandle h = kNoHandle;
    if (!files_.open(name, OpenMode::read, h)) {
        return false;
    }
    const bool read = reader_.start(h) && reader_.read(sample_.data(), sample_.size(), size);
    // Only read from: a failed close loses nothing.
    static_cast<void>(files_.close(h));
    return read;
}

void FileInspector::inspectFile(const std::string& name, bool wait) {
    job_.inspection.reset();
    std::size_t size = 0;
    if (!readSample(name, size)) {
        return;
    }
    job_.inspection = inspectSample(sample_.data(), size);
    if (wait) {
        showResults(name);
    }
}

void FileInspector::showResults(const std::string& name) {
    const InspectionResults& found = job_.inspection;
    const std::uint8_t attr = settings_.highlite();
    screen_.openShadowedWindow({.left = 28, .top = 8, .right = 48, .bottom = 13},
                               settings_.normal(),
                               {.left = 27, .top = 7, .right = 47, .bottom = 12}, attr);
    screen_.putStringAt(7, 29, name, settings_.mark());
    screen_.putStringAt(8, 29, "FORMFEEDS:", attr);
    screen_.putStringAt(9, 29, "LEFT MARGIN:", attr);
    screen_.putStringAt(10, 29, "TABS:", attr);
    screen_.putStringAt(11, 29, "LONGEST LINE:", attr);

    screen_.currentAttr = attr;
    screen_.putStringAt(8, kValueCol, yesNo(found.formFeedsFound));
    if (found.marginFound) {
        screen_.moveTo(9, kNumberCol);
        input_.putNumber3(found.foundMargin);
    } else {
        screen_.putStringAt(9, kValueCol, yesNo(false));
    }
    screen_.putStringAt(10, kValueCol, yesNo(found.tabsFound));
    // One less than the longest line's length; a sample without a measured line
    // shows the largest value.
    const unsigned longest = found.longestLine == 0 ? kLongestMeasured : found.longestLine - 1u;
    screen_.moveTo(11, kNumberCol);
    input_.putNumber3(std::clamp(longest, 1u, unsigned{kLongestMeasured}));

    if (!input_.waitKeyOrClick()) {
        mouse_.waitButtonsUp();
    }
    screen_.closeWindow();
    screen_.closeWindow();
}

Refresh FileInspector::inspectUnderCursor(TaggedSlots& source) {
    inspectFile(source.nameUnderCursor(), true);
    return Refresh::none;
}

}  // namespace qv
