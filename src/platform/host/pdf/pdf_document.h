// Sheets set as the pages of a PDF through cairo: every glyph as text in the
// page fonts, so the pages can be searched and copied from.
#pragma once

#include <optional>
#include <string>

#include "platform/host/pdf/page_fonts.h"
#include "platform/host/pdf/sheet_batch.h"

namespace qv::pdf {

// The box lines are drawn a little longer than a row is high, so that those
// of neighbouring rows overlap and join without a hairline between them; the
// ink of the first and the last row reaches that far past the rows.
inline constexpr double kBarOverlap = 1.04;

// The sheet in points: its size, and where the lines lie on it.
struct SheetLayout {
    double width = 0;
    double height = 0;
    unsigned rows = 66;
    double lineLeft = 0;   // the print line's left end
    double lineWidth = 0;  // 80 pica or 132 compressed cells
    double top = 0;        // the first row's top edge
    double rowPitch = 0;
};

// The batch as a whole PDF document of its own, one page a sheet; a batch of
// no sheets gives one blank page. title: CP437 bytes. Nothing when cairo failed.
std::optional<std::string> setAsPdf(const SheetLayout& layout, const std::string& title,
                                    const PageFaces& faces, const SheetBatch& batch);

}  // namespace qv::pdf
