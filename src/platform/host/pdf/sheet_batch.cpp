/*
 * Packs each sheet's glyphs into runs over one shared byte array, keeping only the index of the
 * sheet's first run.
 */
#include "platform/host/pdf/sheet_batch.h"

#include <limits>

namespace qv::pdf {

void SheetBatch::add(const std::vector<PrintedGlyph>& glyphs) {
    sheetStarts_.push_back(runs_.size());
    const std::size_t firstRun = runs_.size();
    for (const PrintedGlyph& g : glyphs) {
        // Without this check a run could continue from the previous sheet, outside this sheet's
        // span.
        if (runs_.size() > firstRun) {
            GlyphRun& run = runs_.back();
            // After three pica cells from x 0, only x 396 continues the run; an overstrike or gap
            // starts another.
            if (run.row == g.row && run.face == g.face &&
                run.count < std::numeric_limits<std::uint16_t>::max() &&
                g.x == run.x + run.count * cellUnitsOf(g.face)) {
                ++run.count;
                bytes_.push_back(g.ch);
                continue;
            }
        }
        runs_.push_back({g.x, static_cast<std::uint32_t>(bytes_.size()), g.row, 1, g.face});
        bytes_.push_back(g.ch);
    }
}

void SheetBatch::clear() {
    runs_.clear();
    bytes_.clear();
    sheetStarts_.clear();
}

std::span<const GlyphRun> SheetBatch::sheet(std::size_t index) const {
    // The last sheet has no successor, so it ends where the runs do; index must be below sheets().
    const std::size_t end =
        index + 1 < sheetStarts_.size() ? sheetStarts_[index + 1] : runs_.size();
    return {runs_.data() + sheetStarts_[index], end - sheetStarts_[index]};
}

}  // namespace qv::pdf
