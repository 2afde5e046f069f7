/*
 * Chooses a regular and a heavy monospace font through fontconfig, reads their glyph indices and
 * metrics, and gives documents cairo faces to draw with. The first call of pageFonts() does the
 * search and the measuring; later calls get the same result. PageFaces then hands out either
 * further references to those shared faces or faces opened anew from the same files in a FreeType
 * library of its own. The glyph indices hold for both, as file and face index are the same.
 */
#include "platform/host/pdf/page_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

#include "platform/host/terminal/cp437_glyphs.h"

namespace qv::pdf {

namespace {

// Bytes outside 32 to 254 are not looked up and keep glyph index 0 in PageFace::glyph.
constexpr std::uint8_t kFirstGlyph = 32;
constexpr std::uint8_t kLastGlyph = 254;
constexpr std::uint8_t kVerticalLine = 179;
// Metrics are read at this size and scaled down: finer than at 1 em.
constexpr double kMetricsSize = 1000.0;

// These deleters free fontconfig's objects on each way out of a function; unique_ptr does not call
// them for null.
struct CharSetDeleter {
    void operator()(FcCharSet* s) const { FcCharSetDestroy(s); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

// The code points a font is judged by; the size of this set is the score of a font that covers
// everything.
CharSet printableCp437() {
    CharSet set(FcCharSetCreate());
    for (unsigned b = kFirstGlyph; b <= kLastGlyph; ++b)
        FcCharSetAddChar(set.get(), term::cp437ToUnicode(static_cast<std::uint8_t>(b)));
    return set;
}

// The first font of fontconfig's order for the request that covers all of
// code page 437, or else the one that covers most of it.
Pattern findFont(const char* family, int weight, const FcCharSet& needed) {
    Pattern request(FcPatternCreate());
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(request.get(), FC_SPACING, FC_MONO);
    FcPatternAddInteger(request.get(), FC_WEIGHT, weight);
    FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
    // Both substitutions have to be applied to the request before FcFontSort, which expects the
    // configuration's rules and the defaults to be filled in.
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off, so fonts that add no characters to those before them stay in the
    // list and can be judged as well.
    FontSet fonts(FcFontSort(nullptr, request.get(), FcFalse, nullptr, &result));
    if (!fonts)
        return nullptr;
    FcPattern* best = nullptr;
    FcChar32 bestCount = 0;
    const FcChar32 wanted = FcCharSetCount(&needed);
    // The search stops at the first font with full cover; among equal counts the earlier font
    // stays, since a later one must be strictly better.
    for (int i = 0; i < fonts->nfont && bestCount < wanted; ++i) {
        FcCharSet* has = nullptr;
        int spacing = FC_PROPORTIONAL;
        // Fonts that state no character set or no spacing are passed over, and so are proportional
        // and dual-width ones, whose spacing values lie below FC_MONO.
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
            FcPatternGetInteger(fonts->fonts[i], FC_SPACING, 0, &spacing) != FcResultMatch ||
            spacing < FC_MONO)
            continue;
        const FcChar32 count = FcCharSetIntersectCount(&needed, has);
        if (count > bestCount) {
            best = fonts->fonts[i];
            bestCount = count;
        }
    }
    // best belongs to the font set, which is freed on return; FcFontRenderPrepare makes a new
    // pattern that the caller owns.
    return best == nullptr ? nullptr : Pattern(FcFontRenderPrepare(nullptr, request.get(), best));
}

// Glyph indices and metrics from a scaled font without hinting, as a vector
// page needs them.
void measure(PageFace& face) {
    cairo_matrix_t size;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&size, kMetricsSize, kMetricsSize);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face.face, &size, &identity, options);
    cairo_font_options_destroy(options);
    for (unsigned b = kFirstGlyph; b <= kLastGlyph; ++b) {
        const char32_t cp = term::cp437ToUnicode(static_cast<std::uint8_t>(b));
        std::string utf8;
        term::appendUtf8(utf8, cp);
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // With glyphs null on entry cairo allocates the array itself, hence the free in each
        // round. A byte that yields no glyph keeps index 0.
        if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                             &glyphs, &count, nullptr, nullptr,
                                             nullptr) == CAIRO_STATUS_SUCCESS &&
            count > 0)
            face.glyph[b] = glyphs[0].index;
        cairo_glyph_free(glyphs);
    }
    // The vertical box line stands for the whole font: its advance is the cell's width and its ink
    // the height that rows must join over.
    cairo_glyph_t bar{face.glyph[kVerticalLine], 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(font, &bar, 1, &extents);
    // A bar without ink leaves the defaults of PageFace, so barBottom - barTop does not become
    // zero, by which PdfDocument::makeFonts() divides. A y_bearing of -800 and a height of 1000
    // give a barTop of -0.8 and a barBottom of 0.2.
    if (extents.height > 0) {
        face.advance = extents.x_advance / kMetricsSize;
        face.barTop = extents.y_bearing / kMetricsSize;
        face.barBottom = (extents.y_bearing + extents.height) / kMetricsSize;
    }
    cairo_scaled_font_destroy(font);
}

// The family that was chosen goes to family.
PageFace loadFace(const char* request, int weight, const FcCharSet& needed, std::string& family) {
    PageFace face;
    // request may point into family, as loadFonts() passes it, so it must not be read once family
    // has been assigned.
    if (Pattern pattern = findFont(request, weight, needed)) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(pattern.get(), FC_FAMILY, 0, &name) == FcResultMatch)
            family = reinterpret_cast<const char*>(name);
        FcChar8* file = nullptr;
        if (FcPatternGetString(pattern.get(), FC_FILE, 0, &file) == FcResultMatch)
            face.file = reinterpret_cast<const char*>(file);
        // A pattern without an index or an embolden entry leaves the values set beforehand: 0 and
        // FcFalse.
        FcPatternGetInteger(pattern.get(), FC_INDEX, 0, &face.index);
        FcBool embolden = FcFalse;
        FcPatternGetBool(pattern.get(), FC_EMBOLDEN, 0, &embolden);
        face.embolden = embolden == FcTrue;
        face.face = cairo_ft_font_face_create_for_pattern(pattern.get());
        measure(face);
    }
    return face;
}

PageFonts loadFonts() {
    PageFonts fonts;
    if (!FcInit())
        return fonts;
    const CharSet needed = printableCp437();
    std::string family = "monospace";
    fonts.regular = loadFace(family.c_str(), FC_WEIGHT_REGULAR, *needed, family);
    // The heavy face of the same family, so that both set the same cells.
    std::string heavyFamily;
    fonts.heavy = loadFace(family.c_str(), FC_WEIGHT_BOLD, *needed, heavyFamily);
    // Without a heavy font both weights share one face pointer; users take references of their
    // own, so sharing it is no double ownership.
    if (fonts.heavy.face == nullptr)
        fonts.heavy = fonts.regular;
    return fonts;
}

}  // namespace

// fontconfig 2.14 loses a few hundred bytes once, as it reads its
// configuration; the leak check of the sanitizer builds is told it is not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

const PageFonts& pageFonts() {
    // A local static is initialised once even when several threads make the first call together;
    // the others wait for it.
    static const PageFonts fonts = loadFonts();
    return fonts;
}

// cairo keeps faces in its cache of scaled fonts after a document is done
// with them; each face keeps its library until cairo lets it go.
struct PageFaces::Library {
    // Stays null when FreeType cannot start, and ownFace() then falls back to the shared face.
    FT_Library ft = nullptr;
    Library() {
        if (FT_Init_FreeType(&ft) != 0)
            ft = nullptr;
    }
    ~Library() {
        if (ft != nullptr)
            FT_Done_FreeType(ft);
    }
};

// Hangs on a cairo face as user data: the FreeType face under it and a share of the library, which
// therefore outlives the PageFaces if cairo still holds the face.
struct PageFaces::OwnedFace {
    std::shared_ptr<Library> library;
    FT_Face face = nullptr;
};

namespace {

// Its address is the key; the content does not matter.
const cairo_user_data_key_t kOwnedFaceKey{};

// Both branches give the caller a reference of its own, so ~PageFaces() can destroy what it holds
// without knowing where it came from.
cairo_font_face_t* sharedFace(const PageFace& face) {
    return face.face != nullptr ? cairo_font_face_reference(face.face)
                                : cairo_toy_font_face_create("monospace", CAIRO_FONT_SLANT_NORMAL,
                                                             CAIRO_FONT_WEIGHT_NORMAL);
}

}  // namespace

void PageFaces::releaseFace(void* ownedFace) {
    auto* owned = static_cast<OwnedFace*>(ownedFace);
    // The face goes before the delete, which may drop the last share of the library;
    // FT_Done_FreeType would free the face too and leave this call a dead pointer.
    FT_Done_Face(owned->face);
    delete owned;
}

PageFaces::PageFaces(Source source) {
    const PageFonts& fonts = pageFonts();
    if (source == Source::ownLibrary)
        library_ = std::make_shared<Library>();
    regular_ = ownFace(fonts.regular);
    heavy_ = ownFace(fonts.heavy);
}

PageFaces::~PageFaces() {
    cairo_font_face_destroy(regular_);
    cairo_font_face_destroy(heavy_);
}

cairo_font_face_t* PageFaces::ownFace(const PageFace& face) {
    // library_ is null for Source::shared, and the file name is empty when no font was found.
    if (!library_ || library_->ft == nullptr || face.file.empty())
        return sharedFace(face);
    auto owned = std::make_unique<OwnedFace>();
    owned->library = library_;
    if (FT_New_Face(library_->ft, face.file.c_str(), face.index, &owned->face) != 0)
        return sharedFace(face);
    cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(owned->face, 0);
    // Until the user data is attached this function still owns the FreeType face. On failure the
    // cairo face goes first, because it refers to the FreeType one.
    if (cairo_font_face_set_user_data(made, &kOwnedFaceKey, owned.get(), releaseFace) !=
        CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(made);
        FT_Done_Face(owned->face);
        return sharedFace(face);
    }
    // From here cairo frees the OwnedFace through releaseFace().
    owned.release();
    // The file holds the face without emboldening, so a face opened straight from it has to ask
    // cairo for the same effect.
    if (face.embolden)
        cairo_ft_font_face_set_synthesize(made, CAIRO_FT_SYNTHESIZE_BOLD);
    return made;
}

}  // namespace qv::pdf
