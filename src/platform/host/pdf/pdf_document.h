// Sheets set as the pages of a PDF through cairo: every glyph as text in the
// page fonts, so the pages can be searched and copied from.
#pragma once

#include <optional>
#include <string>

#include "platform/host/pdf/page_fonts.h"
#include "platform/host/pdf/sheet_batch.h"

namespace qv::pdf {

// The sheet in points: its size, and where the print line lies on it.
struct SheetLayout {
    double width = 0;
    double height = 0;
    unsigned rows = 66;
    double lineLeft = 0;   // the print line's left end
    double lineWidth = 0;  // 80 pica or 132 compressed cells
};

// The batch as a whole PDF document of its own, one page a sheet; a batch of
// no sheets gives one blank page. title: CP437 bytes. Nothing when cairo failed.
std::optional<std::string> setAsPdf(const SheetLayout& layout, const std::string& title,
                                    const PageFaces& faces, const SheetBatch& batch);

}  // namespace qv::pdf
