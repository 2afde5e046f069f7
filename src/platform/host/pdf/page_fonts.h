// The monospace faces the pages are set in: a regular and a heavy one that
// have a glyph for every printable byte of code page 437.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace qv::pdf {

struct PageFace {
    cairo_font_face_t* face = nullptr;
    // The font file the face was read from, so a thread can open its own.
    std::string file;
    int index = 0;
    bool embolden = false;                   // fontconfig makes this heavy face by emboldening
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

// The faces one document is set in. Documents set on several threads at once
// each take faces of their own FreeType library, so that no glyph lookup
// waits for another thread's; a face whose file cannot be opened again, and
// every face of a document set alone, is the one shared by all.
class PageFaces {
public:
    enum class Source { shared, ownLibrary };
    explicit PageFaces(Source source);
    ~PageFaces();
    PageFaces(const PageFaces&) = delete;
    PageFaces& operator=(const PageFaces&) = delete;

    cairo_font_face_t* face(bool heavy) const { return heavy ? heavy_ : regular_; }

private:
    struct Library;
    struct OwnedFace;
    static void releaseFace(void* ownedFace);
    cairo_font_face_t* ownFace(const PageFace& face);

    std::shared_ptr<Library> library_;
    cairo_font_face_t* regular_ = nullptr;
    cairo_font_face_t* heavy_ = nullptr;
};

}  // namespace qv::pdf
