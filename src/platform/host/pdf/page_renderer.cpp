/*
 * Turns a printer byte stream into a PDF: write() feeds the PrinterStreamReader, which works on
 * the PdfPipeline, which is given the sink. Both are built by start() at the first write() or
 * finish(), so describe() can still change the form before that.
 */
#include "platform/host/pdf/page_renderer.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace qv::pdf {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kPrintLineInches = 8;

std::uint32_t lineUnitsOnSheet(const SheetLayout& layout) {
    // Measured from the line's left end to the sheet's right edge, so it exceeds kLineUnits where
    // there is a margin: on A4 585.638 / 576, about 1.017 lines.
    return static_cast<std::uint32_t>((layout.width - layout.lineLeft) / layout.lineWidth *
                                      kLineUnits);
}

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
    std::transform(word.begin(), word.end(), word.begin(), ::tolower);
    // A file that is missing or holds only comments leaves word empty, which gives A4.
    return word == "letter" ? kLetter : kA4;
}

SheetLayout sheetLayoutFor(PaperSize paper, unsigned rows) {
    SheetLayout layout;
    layout.width = paper.width;
    layout.height = paper.height;
    layout.rows = rows;
    layout.lineWidth = std::min(paper.width, kPrintLineInches * kPointsPerInch);
    // On Letter the line is 576 points wide and starts at (612 - 576) / 2 = 18.
    layout.lineLeft = (paper.width - layout.lineWidth) / 2;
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
    // The reader is given *document_, so the document has to be made first.
    document_ = std::make_unique<PdfPipeline>(layout, form_.title, out_);
    reader_ = std::make_unique<PrinterStreamReader>(form_, lineUnitsOnSheet(layout), *document_);
}

bool PageRenderer::write(const void* data, std::size_t count) {
    if (!reader_)
        start();
    return reader_->take(static_cast<const std::uint8_t*>(data), count);
}

bool PageRenderer::finish(bool evenWithoutPages) {
    if (!reader_)
        start();
    // The reader ends first, so that what it still holds reaches the document; the document is
    // finished even if that failed.
    const bool read = reader_->end();
    return document_->finish(evenWithoutPages) && read;
}

}  // namespace qv::pdf
