/*
 * Draws a batch of sheets into a PDF held in memory. setAsPdf() builds one PdfDocument, calls
 * sheet() for each sheet in turn and takes the bytes from finish(); a cairo failure on the way
 * gives nothing. Cairo hands its output to appendTo(), which gathers it in bytes_, and that string
 * is whole only after the surface is finished. The scaled fonts are made once, from the layout,
 * and serve every page.
 */
#include "platform/host/pdf/pdf_document.h"

#include <cairo-pdf.h>

#include <array>
#include <vector>

#include "platform/host/terminal/cp437_glyphs.h"

namespace qv::pdf {

namespace {

constexpr std::size_t kFaces = 4;  // the combinations of kHeavy and kCompressed

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

class PdfDocument {
public:
    PdfDocument(const SheetLayout& layout, const std::string& title, const PageFaces& faces);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    bool sheet(const SheetBatch& batch, std::size_t index);
    std::optional<std::string> finish();

private:
    void makeFonts(const PageFaces& faces);
    bool ok() const;

    SheetLayout layout_;
    const PageFonts& fonts_ = pageFonts();
    // Must stay above surface_, which is given its address when built. That address is also why
    // the class cannot be copied.
    std::string bytes_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::array<cairo_scaled_font_t*, kFaces> scaled_{};
    std::array<double, kFaces> baseline_{};  // from a row's top to the glyphs' baseline
    // The glyphs of one face on the current sheet; a member, so that its memory serves again for
    // the next.
    std::vector<cairo_glyph_t> run_;
};

PdfDocument::PdfDocument(const SheetLayout& layout, const std::string& title,
                         const PageFaces& faces)
    : layout_(layout),
      surface_(
          cairo_pdf_surface_create_for_stream(appendTo, &bytes_, layout.width, layout.height)) {
    // Version 1.4 keeps the cross-reference table a plain one, which the
    // joiner of documents reads.
    cairo_pdf_surface_restrict_to_version(surface_, CAIRO_PDF_VERSION_1_4);
    if (!title.empty())
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE,
                                       term::cp437ToUtf8(title).c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Quenvaril");
    cr_ = cairo_create(surface_);
    makeFonts(faces);
}

PdfDocument::~PdfDocument() {
    for (cairo_scaled_font_t* font : scaled_)
        cairo_scaled_font_destroy(font);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void PdfDocument::makeFonts(const PageFaces& faces) {
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off, outlines and metrics keep their exact fractional size instead of being
    // rounded to a pixel grid.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    const double rowPitch = layout_.rowPitch;
    // The index is a set of bits: kHeavy picks the font, kCompressed the narrower cell. sheet()
    // looks the fonts up by the same value.
    for (std::uint8_t face = 0; face < kFaces; ++face) {
        const PageFace& font = face & kHeavy ? fonts_.heavy : fonts_.regular;
        const double cell =
            layout_.lineWidth / (face & kCompressed ? kCompressColumns : kPicaColumns);
        const double barHeight = font.barBottom - font.barTop;
        // A cell wide at its advance, a row high at its box line.
        const double xScale = cell / font.advance;
        // With a row pitch of 12 and box ink from -0.8 to 0.2 em, this is 12 * 1.04 / 1 = 12.48.
        const double yScale = rowPitch * kBarOverlap / barHeight;
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, xScale, yScale);
        scaled_[face] =
            cairo_scaled_font_create(faces.face(face & kHeavy), &size, &identity, options);
        // Centres the box line on the row. With the same numbers, 6 + 0.3 * 12.48 = 9.744, so the
        // ink runs from -0.24 to 12.24 and passes both edges of the row by 0.24.
        baseline_[face] = rowPitch / 2 - (font.barTop + font.barBottom) / 2 * yScale;
    }
    cairo_font_options_destroy(options);
}

bool PdfDocument::ok() const {
    // Cairo objects keep their error once they have one, so a test after a page also catches
    // failures of earlier calls.
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
           cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

bool PdfDocument::sheet(const SheetBatch& batch, std::size_t index) {
    const double unit = layout_.lineWidth / kLineUnits;
    const std::span<const GlyphRun> runs = batch.sheet(index);
    // One pass over the runs for each face, so that a face's glyphs go out in a single call
    // whatever order the runs come in.
    for (std::uint8_t face = 0; face < kFaces; ++face) {
        const PageFace& font = face & kHeavy ? fonts_.heavy : fonts_.regular;
        const std::uint32_t cell = cellUnitsOf(face);
        run_.clear();
        for (const GlyphRun& run : runs) {
            if (run.face != face)
                continue;
            const std::uint8_t* bytes = batch.bytesOf(run);
            const double y = layout_.top + run.row * layout_.rowPitch + baseline_[face];
            // Each glyph is placed from the start of its run, in line units turned into points, so
            // rounding does not add up along the line.
            for (std::uint32_t i = 0; i < run.count; ++i)
                run_.push_back(
                    {font.glyph[bytes[i]], layout_.lineLeft + (run.x + i * cell) * unit, y});
        }
        if (run_.empty())
            continue;
        cairo_set_scaled_font(cr_, scaled_[face]);
        cairo_show_glyphs(cr_, run_.data(), static_cast<int>(run_.size()));
    }
    // A sheet without glyphs still becomes a page.
    cairo_show_page(cr_);
    return ok();
}

std::optional<std::string> PdfDocument::finish() {
    // Finishing sends the rest of the PDF through appendTo(), so it must come before the status
    // test and before bytes_ is moved away.
    cairo_surface_finish(surface_);
    if (!ok())
        return std::nullopt;
    return std::move(bytes_);
}

}  // namespace

std::optional<std::string> setAsPdf(const SheetLayout& layout, const std::string& title,
                                    const PageFaces& faces, const SheetBatch& batch) {
    PdfDocument document(layout, title, faces);
    for (std::size_t i = 0; i < batch.sheets(); ++i) {
        if (!document.sheet(batch, i))
            return std::nullopt;
    }
    return document.finish();
}

}  // namespace qv::pdf
