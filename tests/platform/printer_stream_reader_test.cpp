// Where the page renderer's reader puts each glyph: sheet, row and cell.
#include "platform/host/pdf/printer_stream_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using pdf::kLineUnits;

// Cell widths in the units of a glyph's x; dividing x by the width of its face gives the cell
// number.
constexpr std::uint32_t kPica = 132;
constexpr std::uint32_t kCompressed = 80;

// Each sheet as "row.cell:text" runs, cells counted in pica (or, after a
// Compress code, compressed) widths, "!" for the heavy face: "0.0:ab 1.0!:cd".
class SheetText : public pdf::SheetSink {
public:
    bool sheet(const std::vector<pdf::PrintedGlyph>& glyphs) override {
        std::string text;
        int lastRow = -1;
        int lastFace = -1;
        std::uint32_t next = 0;
        for (const auto& g : glyphs) {
            const std::uint32_t cell = g.face & pdf::kCompressed ? kCompressed : kPica;
            // A new run starts when the row or face changes, or when x is not where the previous
            // glyph ended. For "ab\ncd" the c sits on row 1 at x 264, and 264 / 132 = 2 gives
            // "1.2:cd". The -1 start values make the first glyph open a run.
            if (static_cast<int>(g.row) != lastRow || g.x != next || g.face != lastFace) {
                text += (text.empty() ? "" : " ") + std::to_string(g.row) + "." +
                        std::to_string(g.x / cell) + (g.face & pdf::kHeavy ? "!" : "") + ":";
            }
            text += static_cast<char>(g.ch);
            lastRow = g.row;
            lastFace = g.face;
            next = g.x + cell;
        }
        sheets.push_back(text);
        return true;
    }
    std::vector<std::string> sheets;
};

std::vector<std::string> read(const std::string& stream, const PrintJobInfo& form = {},
                              std::uint32_t width = kLineUnits) {
    SheetText sink;
    pdf::PrinterStreamReader reader(form, width, sink);
    for (const char c : stream) {  // a byte at a time: codes fall across writes
        const auto b = static_cast<std::uint8_t>(c);
        EXPECT_TRUE(reader.take(&b, 1));
    }
    // The last sheet may have no page end behind it, so the sheets are complete only after end().
    EXPECT_TRUE(reader.end());
    return sink.sheets;
}

std::string lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "L" + std::to_string(i) + "\r\n";
    return text;
}

TEST(PrinterStreamReader, GlyphsLandWhereAPrinterPutsThem) {
    PrintJobInfo codes;
    codes.initialize = {27, 64};
    codes.compress = {15};
    codes.pica = {18};
    codes.nlq = {27, 120, 1};
    // With this code set, a lone ESC is itself a match, yet the reader must wait for the following
    // bytes. ESC @ initializes and ends the heavy face, while ESC before g is consumed alone, so f
    // and g form one run at cell 3.
    codes.special = {27};  // a prefix of longer codes: the longest match wins
    PrintJobInfo threeRows;
    threeRows.pageLength = 3;
    struct Case {
        const char* what;
        std::string stream;
        PrintJobInfo form;
        std::uint32_t width;
        std::vector<std::string> sheets;
    };
    // Hex escapes take in every hex digit that follows, hence the split literals: "\x0fab" would
    // be one escape. A page end swallows just one line end, so c after a second one lands on row
    // 1. Width 4 * 132 + 10 = 538 holds four pica cells; e and f are dropped without moving the
    // column, so two backspaces go from cell 4 to cell 2, where xy overprints cd. Backspace
    // likewise puts the underscore over b as a run of its own.
    const Case cases[] = {
        {"lines and cells", "ab\r\n  cd\r\n\r\ne", {}, kLineUnits, {"0.0:ab 1.0:  cd 3.0:e"}},
        {"a line feed alone keeps the column", "ab\ncd", {}, kLineUnits, {"0.0:ab 1.2:cd"}},
        {"the line end behind a page end belongs to the page before",
         "a\x0c\r\nb\xff\r\n\r\nc",
         {},
         kLineUnits,
         {"0.0:a", "0.0:b", "1.0:c"}},
        {"a sheet with nothing printed on it is not put out",
         "\x0c\x0c   \r\n\xff\x0c"
         "a\x0c\x0c",
         {},
         kLineUnits,
         {"0.0:a"}},
        {"continuous paper: the page length, then the next sheet",
         lines(4),
         threeRows,
         kLineUnits,
         {"0.0:L1 1.0:L2 2.0:L3", "0.0:L4"}},
        {"backspace steps back, not past the first cell",
         "\bab\b_",
         {},
         kLineUnits,
         {"0.0:ab 0.1:_"}},
        {"compress, pica, NLQ and initialize",
         "\x0f"
         "ab\r\n\x12"
         "cd\x1b\x78\x01"
         "e\x1b@f\x1b"
         "g",
         codes,
         kLineUnits,
         {"0.0:ab 1.0:cd 1.2!:e 1.3:fg"}},
        {"the sheet's edge cuts a line",
         "abcdef\x08\x08xy",
         {},
         4 * kPica + 10,
         {"0.0:abcd 0.2:xy"}},
        {"control bytes take no cell",
         "a\x01\x07\x1b\x7f\t"
         "b",
         {},
         kLineUnits,
         {"0.0:a\x7f"
          "b"}},
    };
    for (const Case& c : cases) {
        // Names the case for failures inside read() too, whose own checks know nothing of the
        // table.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(c.stream, c.form, c.width), c.sheets);
    }
}

TEST(PrinterStreamReader, RowsOfASheet) {
    // A page length of 0 falls back to 66 rows, and 300 is capped at 255.
    for (const auto& [pageLength, rows] :
         std::vector<std::pair<unsigned, unsigned>>{{66, 66}, {0, 66}, {1, 1}, {300, 255}}) {
        PrintJobInfo form;
        form.pageLength = pageLength;
        EXPECT_EQ(pdf::PrinterStreamReader::rowsOf(form), rows) << pageLength;
    }
}

}  // namespace
}  // namespace qv
