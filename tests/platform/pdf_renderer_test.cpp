// The page renderer: printer streams to PDF pages, read back with poppler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/pdf/page_renderer.h"
#include "platform/host/terminal/cp437_glyphs.h"
#include "support/pdf_text.h"

namespace qv {
namespace {

using Pages = std::vector<std::vector<std::string>>;

// Renders the stream in pieces of `piece` bytes, so codes and lines fall
// across writes as they do between blocks.
std::string render(const std::string& stream, const PrintJobInfo& form = {},
                   pdf::PaperSize paper = pdf::kA4, std::size_t piece = 7) {
    test::PdfBytes sink;
    pdf::PageRenderer renderer(paper, sink);
    renderer.describe(form);
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        const std::string part = stream.substr(at, piece);
        EXPECT_TRUE(renderer.write(part.data(), part.size()));
    }
    EXPECT_TRUE(renderer.finish(true));
    return sink.bytes;
}

std::string lines(int from, int to, const std::string& lastEnd = "\r\n") {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += "line " + std::to_string(i) + (i == to ? lastEnd : "\r\n");
    return text;
}

std::vector<std::string> expectedLines(int from, int to) {
    std::vector<std::string> text;
    for (int i = from; i <= to; ++i)
        text.push_back("line " + std::to_string(i));
    return text;
}

std::string bytesFrom(int first, int last) {
    std::string text;
    for (int b = first; b <= last; ++b)
        text += static_cast<char>(b);
    return text;
}

std::string header() {
    auto rule = [](int a, int n1, int b, int n2, int c) {
        return std::string(1, static_cast<char>(a)) + std::string(n1, '\xc4') +
               static_cast<char>(b) + std::string(n2, '\xc4') + static_cast<char>(c) + "\r\n";
    };
    return rule(218, 15, 194, 60, 191) + "\xb3 Filename:     \xb3 A.TXT" + std::string(54, ' ') +
           "\xb3\r\n" + rule(192, 15, 193, 60, 217);
}

TEST(PdfRenderer, StreamsBecomePagesWithTheirText) {
    if (!test::requirePoppler())
        return;
    PrintJobInfo initialize;
    initialize.initialize = {27, 64};
    struct Case {
        const char* what;
        std::string stream;
        PrintJobInfo form;
        Pages pages;
    };
    const Case cases[] = {
        {"a plain page",
         "one\r\ntwo words\r\n\r\n   four\r\nfive\r\n",
         {},
         {{"one", "two words", "", "   four", "five"}}},
        {"the page mark of Pmode 0 after 66 lines",
         lines(1, 65) + "line 66\xff\r\n" + lines(67, 70),
         {},
         {expectedLines(1, 66), expectedLines(67, 70)}},
        {"a form feed, and the line end written behind it", "a\x0c\r\nb\r\n", {}, {{"a"}, {"b"}}},
        {"a box-drawing header",
         header(),
         {},
         {{term::cp437ToUtf8(header().substr(0, 78)),
           term::cp437ToUtf8("\xb3 Filename:     \xb3 A.TXT" + std::string(54, ' ') + "\xb3"),
           term::cp437ToUtf8(header().substr(header().size() - 80, 78))}}},
        {"bytes 128 to 254 as their glyphs",
         bytesFrom(128, 190) + "\r\n" + bytesFrom(191, 254),
         {},
         {{term::cp437ToUtf8(bytesFrom(128, 190)), term::cp437ToUtf8(bytesFrom(191, 254))}}},
        {"control bytes take no cell",
         "a\x01\x1b\x07\x0e\x7f"
         "b\tc\r\n",
         {},
         {{"a\u2302bc"}}},
        {"a form feed code of the settings",
         "a\x1b\x0c\r\nb",
         [] {
             PrintJobInfo f;
             f.formFeed = {27, 12};
             return f;
         }(),
         {{"a"}, {"b"}}},
        {"a stream cut short in a code", "abc\r\nde\x1b", initialize, {{"abc", "de"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pdf = render(c.stream, c.form);
        const auto info = test::pdfInfo(pdf);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->pages, static_cast<int>(c.pages.size()));
        const auto text = test::pdfPages(pdf);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.pages);
    }
}

// Pica sets 80 cells and Compress 132 on the same line, NLQ the heavy face;
// the sheet is the paper asked for and the title the job's.
TEST(PdfRenderer, PitchCodesPaperAndTitle) {
    if (!test::requirePoppler())
        return;
    PrintJobInfo form;
    form.compress = {15};
    form.pica = {18};
    form.nlq = {27, 120, 1};
    form.title = "R\x84PORT.TXT and 2 more";
    const std::string pica(80, 'p'), compressed(132, 'c');
    for (const pdf::PaperSize paper : {pdf::kA4, pdf::kLetter}) {
        const std::string pdf = render(
            pica + "\r\n\x0f" + compressed + "\x12\r\n" + pica + "\r\n\x1bx\x01heavy", form, paper);
        const auto info = test::pdfInfo(pdf);
        ASSERT_TRUE(info.has_value());
        EXPECT_NEAR(info->width, paper.width, 0.5);
        EXPECT_NEAR(info->height, paper.height, 0.5);
        EXPECT_EQ(info->title, "R\u00e4PORT.TXT and 2 more");
        const auto fonts = test::pdfFonts(pdf);
        ASSERT_EQ(fonts.size(), 2u);
        EXPECT_EQ(fonts[0].find("Bold"), std::string::npos) << fonts[0];
        EXPECT_NE(fonts[1].find("Bold"), std::string::npos) << fonts[1];
        auto words = test::pdfWords(pdf);
        ASSERT_EQ(words.size(), 4u);
        EXPECT_EQ(words.back().text, "heavy");
        words.pop_back();
        for (const auto& word : words) {
            SCOPED_TRACE(word.text);
            EXPECT_NEAR(word.xMin, words[0].xMin, 0.5);
            EXPECT_NEAR(word.xMax, words[0].xMax, 0.5);
        }
        EXPECT_EQ(words[1].text, compressed);
        EXPECT_EQ(words[2].text, pica);  // Pica again after Compress
        EXPECT_LT(words[0].yMax, words[1].yMin + 1);
    }
}

// A full page of full lines at each pitch, on A4 and Letter at 66 and 72
// lines: every glyph stands 10 mm or more inside the sheet's edges, the lines
// are centred across, start at the top margin, and keep the proportions of 6
// lines and 10 pica characters to the inch whatever the scale.
TEST(PdfRenderer, PagesKeepAMarginOnEverySide) {
    if (!test::requirePoppler())
        return;
    constexpr double kMargin = 10 / 25.4 * 72;
    constexpr double kRounding = 0.01;  // pdftotext's
    struct Pitch {
        const char* what;
        bool compress, nlq;
        std::size_t columns;
    };
    const Pitch pitches[] = {
        {"pica", false, false, 80}, {"compressed", true, false, 132}, {"NLQ", false, true, 80}};
    for (const pdf::PaperSize paper : {pdf::kA4, pdf::kLetter}) {
        for (const unsigned pageLength : {66u, 72u}) {
            for (const Pitch& pitch : pitches) {
                SCOPED_TRACE(std::to_string(paper.width) + " " + std::to_string(pageLength) + " " +
                             pitch.what);
                PrintJobInfo form;
                form.pageLength = pageLength;
                form.compressOn = pitch.compress;
                form.nlqOn = pitch.nlq;
                std::string stream;
                for (unsigned row = 0; row < pageLength; ++row)
                    stream +=
                        std::string(pitch.columns, static_cast<char>('a' + row % 26)) + "\r\n";
                const auto words = test::pdfWords(render(stream, form, paper, 4096));
                ASSERT_EQ(words.size(), pageLength);
                for (const auto& word : words) {
                    ASSERT_EQ(word.text.size(), pitch.columns);
                    EXPECT_GE(word.xMin, kMargin - kRounding);
                    EXPECT_GE(word.yMin, kMargin - kRounding);
                    EXPECT_LE(word.xMax, paper.width - kMargin + kRounding);
                    EXPECT_LE(word.yMax, paper.height - kMargin + kRounding);
                }
                const double lineWidth = words[0].xMax - words[0].xMin;
                const double rowPitch = (words.back().yMin - words[0].yMin) / (pageLength - 1);
                EXPECT_NEAR(words[0].xMin, paper.width - words[0].xMax, 0.1);
                EXPECT_NEAR(lineWidth / rowPitch, 8 * 6, 0.1);
                EXPECT_NEAR(words[0].yMin, kMargin, rowPitch / 4);
            }
        }
    }
}

// Page P's lines for a stream of print mode 0: the page mark after each 66th.
std::string numberedPages(int pages) {
    std::string stream;
    for (int p = 1; p <= pages; ++p) {
        for (int l = 1; l <= 66; ++l)
            stream += "page " + std::to_string(p) + " line " + std::to_string(l) +
                      (l == 66 ? "\xff\r\n" : "\r\n");
    }
    return stream;
}

// A long print is set in batches on several threads and joined in order:
// one sound file of every page, in order, with the job's title.
TEST(PdfRenderer, ALongPrintComesOutWholeAndInOrder) {
    if (!test::requirePoppler() || !test::requireQpdf())
        return;
    constexpr int kSheets = 300;  // a few batches and a part of one
    PrintJobInfo form;
    form.title = "LONG.TXT";
    const std::string pdf = render(numberedPages(kSheets), form, pdf::kA4, 4096);
    EXPECT_TRUE(test::pdfIsSound(pdf));
    const auto info = test::pdfInfo(pdf);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->pages, kSheets);
    EXPECT_EQ(info->title, "LONG.TXT");
    const auto text = test::pdfPages(pdf);
    ASSERT_TRUE(text.has_value());
    ASSERT_EQ(text->size(), static_cast<std::size_t>(kSheets));
    for (int p = 1; p <= kSheets; ++p) {
        const auto& page = (*text)[p - 1];
        ASSERT_EQ(page.size(), 66u) << "page " << p;
        EXPECT_EQ(page.front(), "page " + std::to_string(p) + " line 1");
        EXPECT_EQ(page.back(), "page " + std::to_string(p) + " line 66");
    }
}

// The output fails part of the way, or the print is given up with batches
// still being set: the renderer says so, stops, and leaves no thread behind.
TEST(PdfRenderer, AFailedOrAbandonedLongPrint) {
    class FailingSink : public pdf::PdfSink {
    public:
        bool put(const std::uint8_t*, std::size_t count) override {
            taken += count;
            return taken < 200'000;
        }
        std::size_t taken = 0;
    };
    const std::string stream = numberedPages(600);
    {
        FailingSink sink;
        pdf::PageRenderer renderer(pdf::kA4, sink);
        bool written = true;
        for (std::size_t at = 0; at < stream.size() && written; at += 4096)
            written =
                renderer.write(stream.data() + at, std::min<std::size_t>(4096, stream.size() - at));
        EXPECT_FALSE(written && renderer.finish(true));
    }
    {
        test::PdfBytes sink;
        pdf::PageRenderer renderer(pdf::kA4, sink);
        EXPECT_TRUE(renderer.write(stream.data(), stream.size() / 2));
    }  // given up: no finish
}

// Readers refuse a PDF of no pages: a file that must be written (a redirect)
// gets one blank page; a port writes nothing at all.
TEST(PdfRenderer, AStreamThatPrintsNothing) {
    if (!test::requirePoppler())
        return;
    for (const std::string stream : {"", "\r\n\x0c\r\n   \xff"}) {
        SCOPED_TRACE(stream);
        const std::string pdf = render(stream);
        const auto info = test::pdfInfo(pdf);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->pages, 1);
        EXPECT_EQ(test::pdfPages(pdf), Pages{});

        test::PdfBytes sink;
        pdf::PageRenderer renderer(pdf::kA4, sink);
        EXPECT_TRUE(renderer.write(stream.data(), stream.size()));
        EXPECT_TRUE(renderer.finish(false));
        EXPECT_EQ(renderer.pages(), 0u);
        EXPECT_EQ(sink.bytes, "");
    }
}

}  // namespace
}  // namespace qv
