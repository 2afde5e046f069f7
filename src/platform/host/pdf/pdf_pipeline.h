// Sheets on their way to a PDF. A short print is set as one document; a long
// one in batches, set on several threads at once, each batch a document of
// its own that the joiner adds to the file in order as it is done. Memory
// stays flat: only the batches in flight are held.
#pragma once

#include <cstddef>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/pdf/pdf_document.h"
#include "platform/host/pdf/pdf_joiner.h"
#include "platform/host/pdf/printer_stream_reader.h"
#include "platform/host/pdf/sheet_batch.h"

namespace qv::pdf {

class BatchSetters;

class PdfPipeline : public SheetSink {
public:
    // title: CP437 bytes, kept as the document's title.
    PdfPipeline(const SheetLayout& layout, std::string title, PdfSink& out);
    ~PdfPipeline() override;
    PdfPipeline(const PdfPipeline&) = delete;
    PdfPipeline& operator=(const PdfPipeline&) = delete;

    // Counts until the first batch is set.
    void setTitle(std::string title) { title_ = std::move(title); }
    bool sheet(const std::vector<PrintedGlyph>& glyphs) override;
    // Completes the file. Without a printed page it is written only when
    // evenWithoutPages, as a valid PDF of one blank page. False when writing failed.
    bool finish(bool evenWithoutPages);
    std::size_t pages() const { return pages_; }

private:
    void dispatch();
    void joinOldest();
    void join(const std::optional<std::string>& document);

    SheetLayout layout_;
    std::string title_;
    PdfJoiner joiner_;
    SheetBatch batch_;
    std::unique_ptr<BatchSetters> setters_;  // started when the first batch is full
    std::deque<std::future<std::optional<std::string>>> inFlight_;
    std::size_t pages_ = 0;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace qv::pdf
