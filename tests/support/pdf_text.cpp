/*
 * Answers questions about a PDF by running poppler's and qpdf's command-line tools and taking
 * their output apart. Each query writes the bytes to a ScratchPdf, runs one tool through output()
 * and parses the text; the file goes when the query returns. A failed tool makes output() answer
 * nullopt, which the queries pass on as nullopt, false or an empty list.
 */
#include "support/pdf_text.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/require.h"

namespace qv::test {

namespace {

// The bytes in a scratch file for the tools, removed again afterwards.
class ScratchPdf {
public:
    explicit ScratchPdf(const std::string& pdf) {
        char pattern[] = "/tmp/qv-pdf-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd >= 0) {
            path_ = pattern;
            ::close(fd);
            // The temporary stream closes at the end of this statement, so the bytes are flushed
            // before a tool reads the file.
            std::ofstream(path_, std::ios::binary) << pdf;
        }
    }
    ~ScratchPdf() {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The command's standard output, or nullopt when it failed.
std::optional<std::string> output(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    // pclose gives the exit status; text from a command that failed is dropped.
    return ::pclose(pipe) == 0 ? std::optional<std::string>(text) : std::nullopt;
}

// The name must start a line, so a title containing "Pages:" is not taken for the page count.
// "Pages:   3" gives "3", a missing name an empty string.
std::string field(const std::string& info, const std::string& name) {
    std::smatch m;
    const std::regex line("(^|\n)" + name + ": *([^\n]*)");
    return std::regex_search(info, m, line) ? m[2].str() : std::string();
}

// &amp; comes last: "&amp;lt;" must end as "&lt;", and with &amp; replaced first it would become
// "<".
std::string unescapeXml(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::string(entity).size(), plain);
    }
    return text;
}

}  // namespace

bool requirePoppler() {
    return requireOrSkip(
        ::access("/usr/bin/pdftotext", X_OK) == 0 && ::access("/usr/bin/pdfinfo", X_OK) == 0,
        "pdftotext and pdfinfo", "apt-get install poppler-utils");
}

bool requireQpdf() {
    return requireOrSkip(::access("/usr/bin/qpdf", X_OK) == 0, "qpdf", "apt-get install qpdf");
}

bool pdfIsSound(const std::string& pdf) {
    const ScratchPdf file(pdf);
    // qpdf's exit status is not 0 for warnings either, so they count as unsound.
    return output("/usr/bin/qpdf --check '" + file.path() + "'").has_value();
}

std::optional<PdfInfo> pdfInfo(const std::string& pdf) {
    const ScratchPdf file(pdf);
    const auto info = output("/usr/bin/pdfinfo '" + file.path() + "'");
    if (!info)
        return std::nullopt;
    PdfInfo facts;
    facts.pages = std::atoi(field(*info, "Pages").c_str());
    facts.title = field(*info, "Title");
    // "612 x 792 pts (letter)" gives width 612 and height 792; without the line both stay 0.
    std::sscanf(field(*info, "Page size").c_str(), "%lf x %lf", &facts.width, &facts.height);
    return facts;
}

std::optional<std::vector<std::vector<std::string>>> pdfPages(const std::string& pdf) {
    const ScratchPdf file(pdf);
    const auto text = output("/usr/bin/pdftotext -layout -enc UTF-8 '" + file.path() + "' -");
    if (!text)
        return std::nullopt;
    // For "a\n\fb\n\f" the lines are "a", "\fb" and "\f". Each form feed ends the current page and
    // opens another, giving {"a", ""}, {"b", ""} and {""}; the trimming below leaves {"a"} and
    // {"b"}.
    std::vector<std::vector<std::string>> pages(1);
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        // A form feed opens every page after the first and closes the last.
        for (std::size_t ff; (ff = line.find('\f')) != std::string::npos;) {
            pages.back().push_back(line.substr(0, ff));
            pages.emplace_back();
            line.erase(0, ff + 1);
        }
        pages.back().push_back(line);
    }
    for (auto& page : pages) {
        // For a line of blanks find_last_not_of gives npos, and npos + 1 is 0, so all of it goes.
        // This must precede the dropping of empty lines.
        for (auto& line : page)
            line.erase(line.find_last_not_of(' ') + 1);
        while (!page.empty() && page.back().empty())
            page.pop_back();
    }
    // Only at the end: a blank page between others stays as an empty entry, so indexes keep
    // matching page numbers.
    while (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

std::vector<std::string> pdfFonts(const std::string& pdf) {
    const ScratchPdf file(pdf);
    const auto table = output("/usr/bin/pdffonts '" + file.path() + "'");
    std::vector<std::string> fonts;
    if (!table)
        return fonts;
    std::istringstream lines(*table);
    std::string line;
    std::getline(lines, line);  // the heading and its rule
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::string name = line.substr(0, line.find(' '));
        // A subset tag is six characters and a plus sign: "ABCDEF+Sans" becomes "Sans".
        if (name.size() > 7 && name[6] == '+')
            name.erase(0, 7);
        fonts.push_back(name);
    }
    return fonts;
}

std::vector<PdfWord> pdfWords(const std::string& pdf) {
    const ScratchPdf file(pdf);
    const auto html =
        output("/usr/bin/pdftotext -bbox -f 1 -l 1 -enc UTF-8 '" + file.path() + "' -");
    std::vector<PdfWord> words;
    if (!html)
        return words;
    // A literal < in a word arrives as &lt;, so [^<]* runs up to the closing tag; entities are
    // undone after the match.
    const std::regex word(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">"
        "([^<]*)</word>");
    for (auto it = std::sregex_iterator(html->begin(), html->end(), word);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back({unescapeXml(m[5].str()), std::stod(m[1].str()), std::stod(m[2].str()),
                         std::stod(m[3].str()), std::stod(m[4].str())});
    }
    return words;
}

}  // namespace qv::test
