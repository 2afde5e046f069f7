// What poppler reads from a PDF: its pages, size and title (pdfinfo), its
// text laid out as on the page (pdftotext -layout), and where words stand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/pdf/pdf_joiner.h"

namespace qv::test {

// Takes a PDF's bytes into a string.
class PdfBytes : public pdf::PdfSink {
public:
    bool put(const std::uint8_t* data, std::size_t count) override {
        bytes.append(reinterpret_cast<const char*>(data), count);
        return true;
    }
    std::string bytes;
};

// Whether pdfinfo, pdftotext and pdffonts are installed; skips (or fails under
// QV_REQUIRE_ALL) when not, like requireOrSkip.
[[nodiscard]] bool requirePoppler();

// Whether qpdf is installed, to check a PDF's structure.
[[nodiscard]] bool requireQpdf();
// Whether qpdf finds the file sound: its objects, cross-reference table,
// page tree and streams, without errors or warnings.
bool pdfIsSound(const std::string& pdf);

struct PdfInfo {
    int pages = 0;
    double width = 0;  // points, of the first page
    double height = 0;
    std::string title;
};
// nullopt when poppler does not take the bytes as a PDF.
std::optional<PdfInfo> pdfInfo(const std::string& pdf);

// The text of every page, each page's lines without their line ends and
// without trailing blanks; nullopt when poppler does not take the bytes.
std::optional<std::vector<std::vector<std::string>>> pdfPages(const std::string& pdf);

// The names of the fonts the PDF uses (pdffonts), subset tags removed.
std::vector<std::string> pdfFonts(const std::string& pdf);

struct PdfWord {
    std::string text;
    double xMin, yMin, xMax, yMax;  // points from the page's top left
};
// The words of the first page with their boxes (pdftotext -bbox).
std::vector<PdfWord> pdfWords(const std::string& pdf);

}  // namespace qv::test
