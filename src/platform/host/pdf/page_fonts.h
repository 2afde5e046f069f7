// The monospace faces the pages are set in: a regular and a heavy one that
// have a glyph for every printable byte of code page 437.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>

namespace qv::pdf {

struct PageFace {
    cairo_font_face_t* face = nullptr;
    std::array<unsigned long, 256> glyph{};  // glyph index of each CP437 byte
    // In ems: the advance of a cell, and the ink of the vertical box line
    // (cairo's y grows downwards, so top is negative).
    double advance = 0.6;
    double barTop = -0.8;
    double barBottom = 0.2;
};

struct PageFonts {
    PageFace regular;
    PageFace heavy;
};

// Looked up through fontconfig once per process; null faces when fontconfig
// finds no font at all.
const PageFonts& pageFonts();

}  // namespace qv::pdf
