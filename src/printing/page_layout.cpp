/*
 * Turns pages and draws the boxed page header, working on the job state that the formatter shares.
 * At a form feed the formatter sets the line count to the page length and the last character to
 * 12; the page turn reads both, moves the page number and the range flags, and appends any break
 * to the same output buffer as the text. The header goes there too, through a sink that applies
 * the box translation when it is on.
 */
#include "printing/page_layout.h"

#include <algorithm>

#include "printing/printer_codes.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr std::uint8_t kH = 196;  // horizontal line
constexpr std::uint8_t kV = 179;  // vertical line

// The header's ruled lines: a corner or tee, then runs of horizontal lines
// separated by the joins, then the closing corner.
struct RuleLine {
    std::uint8_t first;
    std::uint8_t joins[3];
    int runs[4];
    int runCount;
    std::uint8_t last;
};

constexpr RuleLine kTopRule{218, {194, 0, 0}, {15, 60, 0, 0}, 2, 191};
// 25 + 10 + 23 and two joins make 60, the top rule's second run, so the three rules are equally
// wide.
constexpr RuleLine kMiddleRule{195, {197, 194, 194}, {15, 25, 10, 23}, 4, 180};
constexpr RuleLine kBottomRule{192, {193, 193, 193}, {15, 25, 10, 23}, 4, 217};

void putRule(const RuleLine& rule, TextSink& sink) {
    sink.put(rule.first);
    for (int r = 0; r < rule.runCount; ++r) {
        if (r > 0)
            sink.put(rule.joins[r - 1]);
        for (int i = 0; i < rule.runs[r]; ++i)
            sink.put(kH);
    }
    sink.put(rule.last);
}

void putText(const char* text, TextSink& sink) {
    for (; *text; ++text)
        sink.put(static_cast<std::uint8_t>(*text));
}

void putLineEnd(std::vector<std::uint8_t>& out) {
    out.push_back(13);
    out.push_back(10);
}

}  // namespace

void PageLayout::pageFilled() {
    if (settings_.pmode() == 0) {
        if (job_.lineOnPage < settings_.pageLength())
            return;
        // Reset before the turn, since newPage may set the count for the first page of the range.
        job_.lineOnPage = 0;
        newPage(job_.lastChar != 12);
    } else {
        job_.lineOnPage = 0;
        newPage(false);
    }
    job_.pageBlank = true;
}

void PageLayout::newPage(bool pageMark) {
    const bool wasBefore = job_.beforeRange;
    // Both range tests need the number of the page being left: with rangeFirst 3, leaving page 2
    // opens the range; with rangeLast 5, leaving page 5 ends it.
    if (static_cast<std::uint32_t>(job_.pageNumber) + 1 >= job_.rangeFirst) {
        job_.beforeRange = false;
    }
    if (job_.rangeActive && job_.rangeLast <= job_.pageNumber)
        job_.pastRange = true;
    ++job_.pageNumber;
    events_.showPageNumber(job_.pageNumber);
    if (wasBefore && !job_.beforeRange) {
        // Output starts with this page: it follows what stands on the paper.
        if (settings_.headerOff() == 0)
            job_.lineOnPage = 5;
    } else if (!job_.beforeRange && job_.runKind != RunKind::preview) {
        if (pageMark) {
            job_.out.push_back(kPageMark);
        } else {
            appendPrinterCode(settings_, PrinterCode::formFeed, job_.out);
        }
    }
    job_.lastChar = 12;
}

// Right-aligned with the last column kept blank: 42 puts 2 in the column before it and 4 to the
// left. Zero leaves the field blank, and high digits that do not fit are dropped.
void PageLayout::fillNumberField(unsigned value) {
    std::fill_n(numberField_.begin(), kLineNumberWidth, ' ');
    for (unsigned rest = value, i = kLineNumberWidth - 1; i-- > 0 && rest != 0; rest /= 10)
        numberField_[i] = static_cast<std::uint8_t>('0' + rest % 10);
}

void PageLayout::emitHeader(DateTime& dateTime) {
    const TranslationTable table = boxTranslationTable(settings_);
    auto& out = job_.out;
    PrintSink sink(out, settings_.boxTranslation() ? &table : nullptr);

    putRule(kTopRule, sink);
    putLineEnd(out);

    sink.put(kV);
    putText(" Filename:     ", sink);
    sink.put(kV);
    sink.put(' ');
    const std::size_t nameLength = std::min(job_.fileName.size(), kHeaderNameMax);
    // With the blank before it the name fills the 60-column run, padded or cut.
    for (std::size_t i = 0; i < 59; ++i) {
        std::uint8_t ch = ' ';
        if (i < nameLength) {
            ch = static_cast<std::uint8_t>(job_.fileName[i]);
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
        }
        out.push_back(ch);  // the name is never translated
    }
    sink.put(kV);
    putLineEnd(out);

    putRule(kMiddleRule, sink);
    putLineEnd(out);

    sink.put(kV);
    putText(" Current date: ", sink);
    sink.put(kV);
    sink.put(' ');
    // Date and time must take 22 columns together to meet the rules: 1 + 22 + 2 = 25 here, 1 + 22
    // = 23 for the file.
    dateTime.dateText(sink);
    dateTime.timeText(sink);
    putText("  ", sink);
    sink.put(kV);
    putText("File Date:", sink);
    sink.put(kV);
    sink.put(' ');
    if (!dateTime.readFileStamp(job_.input))
        dateTime.decodeStamp(0, 0);
    dateTime.dateText(sink);
    dateTime.timeText(sink);
    sink.put(kV);
    putLineEnd(out);

    putRule(kBottomRule, sink);
    putLineEnd(out);
    putLineEnd(out);
}

}  // namespace qv
