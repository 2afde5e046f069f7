#include "platform/host/pdf/pdf_document.h"

#include <cairo-pdf.h>

#include "platform/host/terminal/cp437_glyphs.h"

namespace qv::pdf {

namespace {

// The box lines are drawn a little longer than a row is high, so that those
// of neighbouring rows overlap and join without a hairline between them.
constexpr double kBarOverlap = 1.04;
constexpr std::size_t kOutputPiece = 64 * 1024;

cairo_font_face_t* faceOrFallback(const PageFace& face) {
    return face.face != nullptr ? cairo_font_face_reference(face.face)
                                : cairo_toy_font_face_create("monospace", CAIRO_FONT_SLANT_NORMAL,
                                                             CAIRO_FONT_WEIGHT_NORMAL);
}

}  // namespace

PdfDocument::PdfDocument(const SheetLayout& layout, std::string title, PdfSink& out)
    : layout_(layout), title_(std::move(title)), out_(out), fonts_(pageFonts()) {}

PdfDocument::~PdfDocument() {
    // Not finished, the document was given up: what cairo still writes goes nowhere.
    discard_ = true;
    for (cairo_scaled_font_t* font : scaled_)
        cairo_scaled_font_destroy(font);
    if (cr_ != nullptr)
        cairo_destroy(cr_);
    if (surface_ != nullptr)
        cairo_surface_destroy(surface_);
}

// cairo writes in many small pieces; they go out in large ones.
cairo_status_t PdfDocument::writeOut(void* closure, const unsigned char* data,
                                     unsigned int length) {
    auto* self = static_cast<PdfDocument*>(closure);
    if (!self->discard_ && !self->sinkFailed_) {
        self->pending_.insert(self->pending_.end(), data, data + length);
        if (self->pending_.size() >= kOutputPiece)
            self->flushPending();
    }
    return self->sinkFailed_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

void PdfDocument::flushPending() {
    if (!sinkFailed_ && !pending_.empty())
        sinkFailed_ = !out_.put(pending_.data(), pending_.size());
    pending_.clear();
}

bool PdfDocument::start() {
    surface_ = cairo_pdf_surface_create_for_stream(writeOut, this, layout_.width, layout_.height);
    if (!title_.empty())
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE,
                                       term::cp437ToUtf8(title_).c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Quenvaril");
    cr_ = cairo_create(surface_);

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    const double rowPitch = layout_.height / layout_.rows;
    for (std::uint8_t face = 0; face < scaled_.size(); ++face) {
        const PageFace& font = face & kHeavy ? fonts_.heavy : fonts_.regular;
        const double cell =
            layout_.lineWidth / (face & kCompressed ? kCompressColumns : kPicaColumns);
        const double barHeight = font.barBottom - font.barTop;
        // A cell wide at its advance, a row high at its box line.
        const double xScale = cell / font.advance;
        const double yScale = rowPitch * kBarOverlap / barHeight;
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, xScale, yScale);
        cairo_font_face_t* fontFace = faceOrFallback(font);
        scaled_[face] = cairo_scaled_font_create(fontFace, &size, &identity, options);
        cairo_font_face_destroy(fontFace);
        baseline_[face] = rowPitch / 2 - (font.barTop + font.barBottom) / 2 * yScale;
    }
    cairo_font_options_destroy(options);
    return ok();
}

bool PdfDocument::ok() const {
    return !sinkFailed_ && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
           cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

bool PdfDocument::sheet(const std::vector<PrintedGlyph>& glyphs) {
    if (surface_ == nullptr && !start())
        return false;
    const double rowPitch = layout_.height / layout_.rows;
    const double unit = layout_.lineWidth / kLineUnits;
    for (std::uint8_t face = 0; face < scaled_.size(); ++face) {
        const PageFace& font = face & kHeavy ? fonts_.heavy : fonts_.regular;
        run_.clear();
        for (const PrintedGlyph& g : glyphs) {
            if (g.face == face)
                run_.push_back({font.glyph[g.ch], layout_.lineLeft + g.x * unit,
                                g.row * rowPitch + baseline_[face]});
        }
        if (run_.empty())
            continue;
        cairo_set_scaled_font(cr_, scaled_[face]);
        cairo_show_glyphs(cr_, run_.data(), static_cast<int>(run_.size()));
    }
    cairo_show_page(cr_);
    ++pages_;
    return ok();
}

bool PdfDocument::finish(bool evenWithoutPages) {
    if (finished_)
        return !sinkFailed_;
    finished_ = true;
    if (surface_ == nullptr) {
        if (!evenWithoutPages)
            return true;
        // Readers refuse a PDF of no pages; cairo gives the document one blank page.
        if (!start())
            return false;
    }
    cairo_surface_finish(surface_);
    flushPending();
    return ok();
}

}  // namespace qv::pdf
