// The program's printer stream read as a printer reads it: where every glyph
// lands on which sheet. Sheets come out one by one, so memory stays flat
// however long the stream is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/print_job_info.h"

namespace qv::pdf {

// Horizontal positions count in units of 1/10560 of the print line, so that
// both pitches step exactly: 80 pica cells of 132 units, 132 compressed ones of 80.
inline constexpr std::uint32_t kLineUnits = 10560;
inline constexpr std::uint32_t kPicaColumns = 80;
inline constexpr std::uint32_t kCompressColumns = 132;

// Face bits of a glyph.
inline constexpr std::uint8_t kHeavy = 1;       // NLQ
inline constexpr std::uint8_t kCompressed = 2;  // Compress

// A cell's width in line units.
constexpr std::uint32_t cellUnitsOf(std::uint8_t face) {
    return kLineUnits / (face & kCompressed ? kCompressColumns : kPicaColumns);
}

struct PrintedGlyph {
    std::uint32_t x;  // left edge, in line units
    std::uint16_t row;
    std::uint8_t ch;  // 32 to 254
    std::uint8_t face;
};

// Takes each sheet that has something printed on it.
class SheetSink {
public:
    virtual ~SheetSink() = default;
    // False when the sheet could not be written; the reader then stops.
    virtual bool sheet(const std::vector<PrintedGlyph>& glyphs) = 0;
};

class PrinterStreamReader {
public:
    PrinterStreamReader(const PrintJobInfo& form, SheetSink& sink);

    // Lines per sheet: the form's page length; 0 (no paging) counts as 66 and
    // lengths past what the page-length dialog takes are cut to 255.
    static unsigned rowsOf(const PrintJobInfo& form);

    // False once the sink has failed.
    bool take(const std::uint8_t* data, std::size_t count);
    // The stream is over: codes still in doubt and the last sheet go out.
    bool end();

    unsigned rows() const { return rows_; }

private:
    enum class Code { initialize, formFeed, special, pica, compress, nlq, end };
    struct Sequence {
        Code code;
        std::vector<std::uint8_t> bytes;
    };

    void resolvePending(bool final);
    void apply(Code code);
    void takeByte(std::uint8_t b);
    void lineFeed();
    void pageEnd();
    void newSheet();
    std::uint32_t cellUnits() const { return cellUnitsOf(face_); }

    SheetSink& sink_;
    std::vector<Sequence> codes_;
    std::array<bool, 256> startsCode_{};
    std::vector<std::uint8_t> pending_;  // bytes that may still begin a code
    std::size_t longestCode_ = 0;
    unsigned rows_;
    std::size_t maxGlyphs_;
    // What the Print menu's switches with empty code slots set, from the
    // start and after every Initialize code.
    std::uint8_t switchedFace_;

    std::vector<PrintedGlyph> glyphs_;
    bool marked_ = false;  // something other than blanks is on the sheet
    std::uint32_t x_ = 0;
    unsigned row_ = 0;
    std::uint8_t face_ = 0;
    // Right after a page end: the line end the program writes behind every page
    // break still belongs to the page before, so it does not move the new one.
    bool lineEndOfPageBreak_ = false;
    bool failed_ = false;
};

}  // namespace qv::pdf
