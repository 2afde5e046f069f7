// Where pages end and what a page break sends, the header box at the start of
// every printed file, and the line number field.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "printing/char_translation.h"
#include "printing/print_job.h"
#include "screen/number_text.h"
#include "settings/settings_record.h"

namespace qv {

class DateTime;

// The page count shown while a file is formatted (status box or preview window).
class PageEvents {
public:
    virtual ~PageEvents() = default;
    virtual void showPageNumber(std::uint16_t pageNumber) = 0;
};

// Appends texts to the print output, translating box characters when the
// translation is on.
class PrintSink : public TextSink {
public:
    PrintSink(std::vector<std::uint8_t>& out, const TranslationTable* table)
        : out_(out), table_(table) {}
    void put(std::uint8_t ch) override { out_.push_back(table_ ? (*table_)[ch] : ch); }
    bool forPrint() const override { return true; }

private:
    std::vector<std::uint8_t>& out_;
    const TranslationTable* table_;
};

inline constexpr int kHeaderLines = 6;
inline constexpr std::size_t kLineNumberWidth = 6;
// What takeLineNumber's field holds: the number and bytes after it.
inline constexpr std::size_t kLineNumberFieldBytes = 8;
inline constexpr int kHeaderWidth = 78;
inline constexpr std::size_t kHeaderNameMax = 55;

class PageLayout {
public:
    PageLayout(const SettingsRecord& settings, PrintJob& job, PageEvents& events)
        : settings_(settings), job_(job), events_(events) {}

    // Called before the line end is appended; may append the page-break output.
    void countLine() {
        if (countsToPageEnd())
            pageFilled();
    }
    // countLine in two steps, for a caller that holds output back: true when
    // the line fills the page, and pageFilled() must follow.
    bool countsToPageEnd() {
        const std::uint32_t linesPerPage = settings_.linesPerPage();
        return linesPerPage != 0 && ++job_.lineOnPage >= linesPerPage;
    }
    void pageFilled();
    void newPage(bool pageMark);
    // The next line number field: kLineNumberWidth bytes, then bytes up to
    // kLineNumberFieldBytes.
    const std::uint8_t* takeLineNumber() {
        const unsigned value = job_.lineNumber++;
        // Most lines follow the line before: its field counts on in its last
        // digit, changed as one word so that reading the field soon after
        // does not wait on a byte store.
        const std::uint8_t last = numberField_[kLineNumberWidth - 2];
        if (value == numberShown_ + 1 && last >= '0' && last < '9') {
            std::uint64_t word;
            std::memcpy(&word, numberField_.data(), sizeof word);
            word += kLastDigitStep;
            std::memcpy(numberField_.data(), &word, sizeof word);
        } else {
            fillNumberField(value);
        }
        numberShown_ = value;
        return numberField_.data();
    }
    // Appends the six header lines for job.fileName; dates come from dateTime's
    // current fields (the system date just read) and the stamp of job.input.
    void emitHeader(DateTime& dateTime);

private:
    void fillNumberField(unsigned value);

    const SettingsRecord& settings_;
    PrintJob& job_;
    PageEvents& events_;
    // The line number field last emitted, and its number (none at first).
    // One word wide, the number in its first kLineNumberWidth bytes.
    std::array<std::uint8_t, kLineNumberFieldBytes> numberField_{' ', ' ', ' ', ' ', ' ', ' '};
    static constexpr std::uint64_t kLastDigitStep =
        std::uint64_t{1} << (8 * (std::endian::native == std::endian::little
                                      ? kLineNumberWidth - 2
                                      : 8 - (kLineNumberWidth - 1)));
    unsigned numberShown_ = 0x10000;
};

}  // namespace qv
