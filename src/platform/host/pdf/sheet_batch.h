// Sheets kept compactly while they wait to be set as pages: a glyph costs
// about a byte, so sheets on their way to other threads take little memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/host/pdf/printer_stream_reader.h"

namespace qv::pdf {

// Glyphs that follow each other cell by cell on one row in one face.
struct GlyphRun {
    std::uint32_t x;      // the first glyph's left edge, in line units
    std::uint32_t first;  // where its bytes start in the batch
    std::uint16_t row;
    std::uint16_t count;
    std::uint8_t face;
};

class SheetBatch {
public:
    void add(const std::vector<PrintedGlyph>& glyphs);
    void clear();

    std::size_t sheets() const { return sheetStarts_.size(); }
    std::span<const GlyphRun> sheet(std::size_t index) const;
    const std::uint8_t* bytesOf(const GlyphRun& run) const { return bytes_.data() + run.first; }

private:
    std::vector<GlyphRun> runs_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::size_t> sheetStarts_;  // each sheet's first run
};

}  // namespace qv::pdf
