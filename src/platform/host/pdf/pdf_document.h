// Sheets set as PDF pages through cairo: every glyph as text in the page
// fonts, so the pages can be searched and copied from.
#pragma once

#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/pdf/page_fonts.h"
#include "platform/host/pdf/printer_stream_reader.h"

namespace qv::pdf {

// Where the PDF's bytes go.
class PdfSink {
public:
    virtual ~PdfSink() = default;
    // False when the bytes could not all be taken.
    virtual bool put(const std::uint8_t* data, std::size_t count) = 0;
};

// The sheet in points: its size, and where the print line lies on it.
struct SheetLayout {
    double width = 0;
    double height = 0;
    unsigned rows = 66;
    double lineLeft = 0;   // the print line's left end
    double lineWidth = 0;  // 80 pica or 132 compressed cells
};

class PdfDocument : public SheetSink {
public:
    // title: CP437 bytes, kept as the document's title.
    PdfDocument(const SheetLayout& layout, std::string title, PdfSink& out);
    ~PdfDocument() override;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Counts until the first page is out.
    void setTitle(std::string title) { title_ = std::move(title); }
    bool sheet(const std::vector<PrintedGlyph>& glyphs) override;
    // Completes the file. Without a printed page it is written only when
    // evenWithoutPages, as a valid PDF of one blank page. False when writing failed.
    bool finish(bool evenWithoutPages);
    std::size_t pages() const { return pages_; }

private:
    static cairo_status_t writeOut(void* closure, const unsigned char* data, unsigned int length);
    void flushPending();
    bool start();
    void setFace(std::uint8_t face);
    bool ok() const;

    SheetLayout layout_;
    std::string title_;
    PdfSink& out_;
    const PageFonts& fonts_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::array<cairo_scaled_font_t*, 4> scaled_{};
    std::array<double, 4> baseline_{};  // from a row's top to the glyphs' baseline
    std::vector<cairo_glyph_t> run_;
    std::vector<std::uint8_t> pending_;  // PDF bytes not yet given to out_
    std::size_t pages_ = 0;
    bool sinkFailed_ = false;
    bool discard_ = false;
    bool finished_ = false;
};

}  // namespace qv::pdf
