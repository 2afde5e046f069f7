/*
 * Turns a stream of printer bytes into PDF pages fitted to a paper size. The first write(), or
 * finish() when nothing was written, calls start(), which fixes layout and form and joins the
 * stream reader to the PDF pipeline. Bytes then go through the reader into the pipeline, and
 * finish() ends the two in that order.
 */
#include "platform/host/pdf/page_renderer.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace qv::pdf {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kPrintLine = 8 * kPointsPerInch;
constexpr double kRowPitch = kPointsPerInch / 6;
// Room for a printer's unprintable border, a binder and the eye; a sheet too
// small for it (a crafted media size) keeps half of itself for the text.
constexpr double kMargin = 10 / 25.4 * kPointsPerInch;

}  // namespace

PaperSize systemPaperSize(const std::string& papersizeFile) {
    std::ifstream in(papersizeFile);
    std::string word;
    // The first word that is not a comment names the paper.
    for (std::string line; std::getline(in, line);) {
        const auto start = std::find_if_not(line.begin(), line.end(), ::isspace);
        if (start == line.end() || *start == '#')
            continue;
        word.assign(start, std::find_if(start, line.end(), ::isspace));
        break;
    }
    // An absent or empty file leaves the word empty, which gives A4. Letter case does not count.
    std::transform(word.begin(), word.end(), word.begin(), ::tolower);
    return word == "letter" ? kLetter : kA4;
}

SheetLayout sheetLayoutFor(PaperSize paper, unsigned rows) {
    const double margin = std::min({kMargin, paper.width / 4, paper.height / 4});
    const double inkOverRows = kBarOverlap - 1;
    // A4 with 66 rows: the width allows 538.6 / 576 = 0.935 and the height 785.2 / 792.5 = 0.991,
    // so 0.935 scales both directions.
    const double scale =
        std::min({1.0, (paper.width - 2 * margin) / kPrintLine,
                  (paper.height - 2 * margin) / ((rows + inkOverRows) * kRowPitch)});
    SheetLayout layout;
    layout.width = paper.width;
    layout.height = paper.height;
    layout.rows = rows;
    layout.lineWidth = kPrintLine * scale;
    layout.lineLeft = (paper.width - layout.lineWidth) / 2;
    layout.rowPitch = kRowPitch * scale;
    // Half of the box lines' extra ink lies above the first row; moving the row down by it starts
    // the ink at the margin.
    layout.top = margin + inkOverRows / 2 * layout.rowPitch;
    return layout;
}

PageRenderer::PageRenderer(PaperSize paper, PdfSink& out) : paper_(paper), out_(out) {}

void PageRenderer::describe(const PrintJobInfo& info) {
    // An empty title keeps the one given before.
    const std::string title = info.title.empty() ? form_.title : info.title;
    if (!document_)
        form_ = info;
    form_.title = title;
    if (document_)
        document_->setTitle(title);
}

void PageRenderer::start() {
    const SheetLayout layout = sheetLayoutFor(paper_, PrinterStreamReader::rowsOf(form_));
    document_ = std::make_unique<PdfPipeline>(layout, form_.title, out_);
    reader_ = std::make_unique<PrinterStreamReader>(form_, *document_);
}

bool PageRenderer::write(const void* data, std::size_t count) {
    if (!reader_)
        start();
    return reader_->take(static_cast<const std::uint8_t*>(data), count);
}

bool PageRenderer::finish(bool evenWithoutPages) {
    if (!reader_)
        start();
    const bool read = reader_->end();
    // The pipeline's finish stands first so that it runs even when the reader failed.
    return document_->finish(evenWithoutPages) && read;
}

}  // namespace qv::pdf
