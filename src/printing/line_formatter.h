// Turns one block of a text file into printer output: drops, translates and
// expands bytes, applies the print mode's blank-line rules, joins, trims and
// wraps lines, and starts every line with its margin and number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "printing/char_translation.h"
#include "printing/line_steps.h"
#include "printing/page_layout.h"
#include "printing/print_job.h"

namespace qv {

class SettingsRecord;
class Keyboard;
class StagedOutput;

// What the formatter hands back to the run while it works.
class FormatEvents {
public:
    virtual ~FormatEvents() = default;
    // A key is waiting after a character was taken.
    virtual void checkStopKey() = 0;
    // The block is formatted: progress, then the block's output is written and
    // the output area emptied.
    virtual void blockFormatted(std::size_t count) = 0;
};

class LineFormatter {
public:
    LineFormatter(const SettingsRecord& settings, PrintJob& job, PageLayout& layout,
                  Keyboard& keyboard, FormatEvents& events);
    ~LineFormatter();

    // The effective margins: L, and R (0 = none) reduced for the line numbers.
    static std::uint32_t effectiveLeft(const SettingsRecord& settings);
    static std::uint32_t effectiveRight(const SettingsRecord& settings);

    // Formats the first count bytes of job.block (at most kBlockSize).
    void formatBlock(std::size_t count);
    // Off: every byte is taken on its own, the reference that the fast paths
    // are tested against.
    void setFastPaths(bool on) { fastPaths_ = on; }

private:
    void startBlock();
    // Takes the text from the byte just read on, run after run, with the
    // bytes between; true on a stop.
    bool takeTextRun();
    bool takeOneRun();
    // Plain lines at full speed (plain_lines.cpp), under the settings where a
    // line's start never depends on its text (no translation, no joining of
    // all lines, no blanks skipped), from the run whose first byte was just
    // read. Leaves next_ on the first byte it does not take; true on a stop.
    class PlainLines;
    bool takePlainLines();
    bool takeByte(std::uint8_t c);
    // Takes the byte and asks for the stop key when it is due; true on a stop.
    bool takeByteAndAsk(std::uint8_t c);
    // Both answer false when the line feed is dropped.
    bool takeLineFeed();
    bool applyBlankLineRule();
    // Whether a line feed after blankRun blank lines is one too many for the mode.
    bool dropsBlankLine(std::uint8_t blankRun) const {
        return pmode_ >= 2 && blankRun > (pmode_ == 2 ? 1u : 0u);
    }
    void lineFeedToSpace();
    void outputChar(std::uint8_t c);
    void appendChar(std::uint8_t c);
    void endLine(bool skipBlanks);
    void expandTab();
    void trimTrailingBlanks();
    void wrapLine(std::uint8_t c);
    void skipLeadingBlanks();
    void skipBlanksAtInput();
    // Whether this character is one after which the stop key is asked.
    bool keyCheckDue() {
        if (--untilKeyCheck_ != 0)
            return false;
        untilKeyCheck_ = keyInterval_;
        return true;
    }

    const SettingsRecord& settings_;
    PrintJob& job_;
    PageLayout& layout_;
    Keyboard& keyboard_;
    FormatEvents& events_;
    std::unique_ptr<StagedOutput> staged_;

    bool fastPaths_ = true;
    // Characters until the next stop-key question, and the keyboard's interval.
    std::uint32_t untilKeyCheck_ = 0;  // 0: not started
    std::uint32_t keyInterval_ = 1;

    // Per block.
    std::size_t count_ = 0;
    std::size_t next_ = 0;  // index of the next byte to take
    std::uint32_t left_ = 0;
    std::uint32_t right_ = 0;
    int pmode_ = 0;
    bool translate_ = false;
    bool filter_ = false;
    bool lineNumbers_ = false;
    bool smartMode_ = false;
    bool linefeedStrip_ = false;
    bool plainLines_ = false;
    LineOpening opening_;
    TranslationTable table_{};
    std::vector<std::uint8_t> carry_;  // characters a wrap moves to the next line
    std::vector<std::uint8_t> carrySource_;
};

}  // namespace qv
