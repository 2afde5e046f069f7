// The state of one print run: what is printed, where it stands on the page, what
// the user asked for, and the block of input with the output built from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_status.h"

namespace qv {

enum class RunKind { print, redirect, preview };
enum class StopRequest { none, skipFile, abortAll, sheetRefused };

inline constexpr std::size_t kBlockSize = 2560;
inline constexpr std::size_t kFileNameCapacity = 65;
inline constexpr int kProgressCells = 74;
inline constexpr std::uint8_t kPageMark = 255;

// What the file inspection found; the margin deletion reads marginFound and
// foundMargin. The values here are those of a reset before any inspection.
struct InspectionResults {
    bool formFeedsFound = false;
    bool tabsFound = false;
    std::uint16_t lineCount = 0;
    std::uint16_t longestLine = 0;
    bool marginFound = true;
    std::uint16_t foundMargin = 999;

    void reset() { *this = InspectionResults{}; }
};

struct PrintJob {
    RunKind runKind = RunKind::print;
    FileHandle output = kNoHandle;
    FileHandle input = kNoHandle;
    std::string fileName;

    std::int16_t copiesLeft = 0;  // 0 or below: no more copies
    std::uint16_t pageNumber = 1;
    bool rangeActive = false;
    std::uint16_t rangeFirst = 1;
    std::uint16_t rangeLast = 1;
    bool beforeRange = false;
    bool pastRange = false;
    // 32 bits so that a page length of 65,535 cannot wrap the counter to 0.
    std::uint32_t lineOnPage = 1;
    std::uint16_t lineNumber = 1;
    // 32 bits: with no right margin a line can be as long as the file.
    std::uint32_t column = 0;
    StopRequest stopRequest = StopRequest::none;
    std::uint8_t lastChar = 0;
    bool pageBlank = false;
    bool firstBlock = false;
    bool taggedSeen = false;
    bool lastFile = false;
    bool firstSheet = true;
    std::uint16_t sheetNumber = 1;
    std::uint32_t stepBytes = 1;
    std::uint32_t stepCount = 0;
    int progressCells = 1;
    bool trackDrawn = false;
    bool writeFailed = false;

    // Formatter state.
    std::uint32_t effectiveLeft = 0;
    std::uint32_t effectiveRight = 0;
    std::uint8_t blankRun = 0;
    bool joinedLineFeed = false;
    bool wrappedLine = false;
    std::uint32_t skipLeft = 0;  // leading blanks still to skip at the next block
    std::size_t lineStart = 0;   // where the current output line begins in out
    // The text characters of the current output line before translation, kept only
    // while the box translation is on (the wrap judges the untranslated text).
    std::vector<std::uint8_t> lineSource;

    // One block of input and the output built from it. out also stages the
    // output between blocks; it keeps its capacity.
    std::array<std::uint8_t, kBlockSize> block{};
    std::vector<std::uint8_t> out;

    InspectionResults inspection;

    // Every file and copy starts as the first of a run would: nothing of the
    // previous file's last line carries over.
    void startFile(std::uint32_t leftMargin) {
        column = leftMargin;
        lineNumber = 1;
        blankRun = 0;
        joinedLineFeed = false;
        lastChar = 0;
        pageBlank = false;
        skipLeft = 0;
        lineStart = 0;
        lineSource.clear();
    }
};

}  // namespace qv
