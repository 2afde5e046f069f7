// Where the page renderer's reader puts each glyph: sheet, row and cell.
#include "platform/host/pdf/printer_stream_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// Both widths are in the unit of a glyph's x. 80 pica cells and 132 compressed cells each span
// 10560 units, so a full line ends at the same x in either pitch.
constexpr std::uint32_t kPica = 132;
constexpr std::uint32_t kCompressed = 80;

// Each sheet as "row.cell:text" runs, cells counted in pica (or, compressed,
// in compressed) widths, "~" for compressed and "!" for the heavy face:
// "0.0:ab 1.0!:cd 2.0~:ef".
class SheetText : public pdf::SheetSink {
public:
    // Joins glyphs into one run while row, face and x carry on from the glyph before. A gap, a
    // step back or a change of face opens a new run with its own position prefix.
    bool sheet(const std::vector<pdf::PrintedGlyph>& glyphs) override {
        std::string text;
        // No glyph has row -1, so the first one of a sheet opens a run even at row 0, x 0.
        int lastRow = -1;
        int lastFace = -1;
        std::uint32_t next = 0;
        for (const auto& g : glyphs) {
            // The pitch is read per glyph, as one line can mix both. The division below truncates:
            // a pica glyph at x 80, right behind one compressed cell, is written as cell 0.
            const std::uint32_t cell = g.face & pdf::kCompressed ? kCompressed : kPica;
            if (static_cast<int>(g.row) != lastRow || g.x != next || g.face != lastFace) {
                text += (text.empty() ? "" : " ") + std::to_string(g.row) + "." +
                        std::to_string(g.x / cell) + (g.face & pdf::kCompressed ? "~" : "") +
                        (g.face & pdf::kHeavy ? "!" : "") + ":";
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

std::vector<std::string> read(const std::string& stream, const PrintJobInfo& form = {}) {
    SheetText sink;
    pdf::PrinterStreamReader reader(form, sink);
    for (const char c : stream) {  // a byte at a time: codes fall across writes
        const auto b = static_cast<std::uint8_t>(c);
        EXPECT_TRUE(reader.take(&b, 1));
    }
    // A stream such as "ab" holds no page end, so its sheet can only be known complete here; the
    // sheets must not be read before this call.
    EXPECT_TRUE(reader.end());
    return sink.sheets;
}

// Every line has its own line end, the last one too, so lines(4) also checks that a closing line
// end adds no further sheet.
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
    codes.special = {27};  // a prefix of longer codes: the longest match wins
    PrintJobInfo threeRows;
    // Rows 0 to 2 fit on a sheet, so the fourth line or a wrap out of row 2 lands on row 0 of the
    // next.
    threeRows.pageLength = 3;
    // Each string fills its line exactly. One glyph more or less would no longer show that a full
    // line wraps only when another glyph follows.
    const std::string pica(80, 'p'), compressed(132, 'c');
    struct Case {
        const char* what;
        std::string stream;
        PrintJobInfo form;
        std::vector<std::string> sheets;
    };
    // In "b\xff\r\n\r\nc" the first line end belongs to the sheet that FFh ended and only the
    // second moves down, hence "1.0:c". In "\bab\b_" the underscore goes back to cell 1, which is
    // not where the run would continue, hence a run of its own.
    const Case cases[] = {
        {"lines and cells", "ab\r\n  cd\r\n\r\ne", {}, {"0.0:ab 1.0:  cd 3.0:e"}},
        {"a line feed alone keeps the column", "ab\ncd", {}, {"0.0:ab 1.2:cd"}},
        {"the line end behind a page end belongs to the page before",
         "a\x0c\r\nb\xff\r\n\r\nc",
         {},
         {"0.0:a", "0.0:b", "1.0:c"}},
        {"a sheet with nothing printed on it is not put out",
         "\x0c\x0c   \r\n\xff\x0c"
         "a\x0c\x0c",
         {},
         {"0.0:a"}},
        {"continuous paper: the page length, then the next sheet",
         lines(4),
         threeRows,
         {"0.0:L1 1.0:L2 2.0:L3", "0.0:L4"}},
        {"backspace steps back, not past the first cell", "\bab\b_", {}, {"0.0:ab 0.1:_"}},
        {"compress, pica, NLQ and initialize",
         "\x0f"
         "ab\r\n\x12"
         "cd\x1b\x78\x01"
         "e\x1b@f\x1b"
         "g",
         codes,
         {"0.0~:ab 1.0:cd 1.2!:e 1.3:fg"}},
        {"a full line ends where it is; one more glyph wraps onto the next",
         pica + "\r\n" + pica + "xy\r\nz",
         {},
         {"0.0:" + pica + " 1.0:" + pica + " 2.0:xy 3.0:z"}},
        {"a compressed line wraps after 132 cells",
         "\x0f" + compressed + "c\x12pp",
         codes,
         {"0.0~:" + compressed + " 1.0~:c 1.0:pp"}},
        {"a wrap past the last row goes onto the next sheet",
         "a\r\nb\r\n" + pica + "xy\r\nz",
         threeRows,
         {"0.0:a 1.0:b 2.0:" + pica, "0.0:xy 1.0:z"}},
        {"control bytes take no cell",
         "a\x01\x07\x1b\x7f\t"
         "b",
         {},
         {"0.0:a\x7f"
          "b"}},
    };
    for (const Case& c : cases) {
        // The expectations inside read() are shared by all cases, so the trace is what tells which
        // case failed there.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(c.stream, c.form), c.sheets);
    }
}

// The Print menu's switches set the pitch and face where their code slot is
// empty, as the printer's usual codes would, from the start and again after
// an Initialize code; a filled slot leaves it to the codes in the stream.
TEST(PrinterStreamReader, SwitchesWithEmptySlotsActAsTheirCodes) {
    // Only the Compress slot varies. The NLQ slot is not filled here, so the NLQ switch acts by
    // itself, while Initialize and Pica have codes the streams can use.
    auto form = [](bool compress, bool nlq, std::vector<std::uint8_t> compressCode) {
        PrintJobInfo f;
        f.initialize = {27, 64};
        f.pica = {18};
        f.compressOn = compress;
        f.nlqOn = nlq;
        f.compress = std::move(compressCode);
        return f;
    };
    struct Case {
        const char* what;
        std::string stream;
        PrintJobInfo form;
        std::vector<std::string> sheets;
    };
    // The same "ab" with Compress on comes out compressed with an empty slot but in pica with {15}
    // in it, as the stream then has to carry byte 15 itself. The last case shows that this byte
    // works with the switch off, too.
    const Case cases[] = {
        {"Compress on, its slot empty", "ab", form(true, false, {}), {"0.0~:ab"}},
        {"NLQ on, its slot empty", "ab", form(false, true, {}), {"0.0!:ab"}},
        {"both, kept after Initialize", "\x1b@ab", form(true, true, {}), {"0.0~!:ab"}},
        {"a Pica code in the stream still ends Compress",
         "ab\r\n\x12"
         "cd",
         form(true, false, {}),
         {"0.0~:ab 1.0:cd"}},
        {"Compress on, its slot filled, no code in the stream",
         "ab",
         form(true, false, {15}),
         {"0.0:ab"}},
        {"Compress on, its slot filled, the code in the stream",
         "\x0f"
         "ab",
         form(true, false, {15}),
         {"0.0~:ab"}},
        {"Compress off, its code in the stream",
         "\x0f"
         "ab",
         form(false, false, {15}),
         {"0.0~:ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(c.stream, c.form), c.sheets);
    }
}

TEST(PrinterStreamReader, RowsOfASheet) {
    // Pairs of page length and expected rows: 0 falls back to 66, 1 is kept as it is, and 300 is
    // cut to 255.
    for (const auto& [pageLength, rows] :
         std::vector<std::pair<unsigned, unsigned>>{{66, 66}, {0, 66}, {1, 1}, {300, 255}}) {
        PrintJobInfo form;
        form.pageLength = pageLength;
        EXPECT_EQ(pdf::PrinterStreamReader::rowsOf(form), rows) << pageLength;
    }
}

}  // namespace
}  // namespace qv
