// A virtual printer: it reads the program's printer stream as a printer of
// continuous paper would and puts the sheets out as the pages of a PDF.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/host/pdf/pdf_document.h"
#include "platform/host/pdf/pdf_joiner.h"
#include "platform/host/pdf/pdf_pipeline.h"
#include "platform/host/pdf/printer_stream_reader.h"
#include "platform/print_job_info.h"

namespace qv::pdf {

// In points.
struct PaperSize {
    double width;
    double height;
};
inline constexpr PaperSize kA4{595.276, 841.89};
inline constexpr PaperSize kLetter{612, 792};

// The system's paper size as its papersize file names it: Letter, or A4 for
// anything else (and when there is no such file).
PaperSize systemPaperSize(const std::string& papersizeFile);

// Where the lines lie on a sheet: rows of 6 to the inch on a print line of
// 8 inches (pica sets 10 characters to the inch, Compress its 132 columns in
// the same line), inside a margin of 10 mm on every side, scaled down as a
// whole where they do not fit; centred across, from the top margin down.
SheetLayout sheetLayoutFor(PaperSize paper, unsigned rows);

class PageRenderer {
public:
    PageRenderer(PaperSize paper, PdfSink& out);

    // How the stream reads and what the document is called. The form counts
    // until the first byte is written, the title until the first page is out.
    void describe(const PrintJobInfo& info);
    // False once the PDF could not be written.
    bool write(const void* data, std::size_t count);
    // Ends the stream and completes the PDF; one without a printed page is
    // written only when evenWithoutPages (one blank page: readers refuse a PDF
    // of none). False when the PDF could not be written.
    bool finish(bool evenWithoutPages);
    std::size_t pages() const { return document_ ? document_->pages() : 0; }

private:
    void start();

    PaperSize paper_;
    PdfSink& out_;
    PrintJobInfo form_;
    std::unique_ptr<PdfPipeline> document_;
    std::unique_ptr<PrinterStreamReader> reader_;
};

}  // namespace qv::pdf
