/*
 * Checks FileSearch against a plain search written here. Generated bytes go into a file of the
 * simulated drive and are also split by linesOf() into folded lines; searchFromLines() then walks
 * the starting lines in both directions, and searchFromLine() compares each hit with the one
 * expected() finds. The piece size varies from a few bytes to more than the whole file, since
 * results must not depend on where a piece ends. The last test covers stopping through the
 * progress callback.
 */
#include "viewer/file_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/sim_app.h"

namespace qv::test {
namespace {

// Folds byte for byte, so the length stays and an offset in the folded text is also one in the
// unfolded text.
std::string folded(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(foldCase(static_cast<std::uint8_t>(c)));
    }
    return text;
}

// The file as the test knows it: each line's start in the file and its text
// as the viewer reads it.
struct Lines {
    std::vector<std::uint64_t> starts;
    std::vector<std::string> texts;
};

// Text after the last line feed is a line too, even when empty: "a\nb\n" gives the starts 0, 2 and
// 4 and the texts "a", "b" and "".
Lines linesOf(const std::string& bytes, TextConverter* converter) {
    Lines lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = bytes.find('\n', start);
        const std::string line = bytes.substr(start, lf == std::string::npos ? lf : lf - start);
        std::string text;
        if (converter != nullptr) {
            converter->toCp437(line, text);
        } else {
            text = line;
        }
        // Starts count bytes of the file, while offsets within a line count converted characters;
        // for UTF-8 the two differ, so they must not be added together.
        lines.starts.push_back(start);
        lines.texts.push_back(folded(text));
        if (lf == std::string::npos) {
            return lines;
        }
        start = lf + 1;
    }
}

// The test's own search: line by line from `past` in line i, in that line
// first.
std::optional<SearchHit> expected(const Lines& lines, std::size_t i, const SearchHit& past,
                                  const std::string& pattern, bool forward) {
    const std::string p = folded(pattern);
    const std::string& own = lines.texts[i];
    std::size_t at = std::string::npos;
    if (forward && past.to <= own.size()) {
        at = own.find(p, past.to);
    } else if (!forward && past.from >= p.size()) {
        // The match must end at or before past.from. With a match at 6 and a pattern of 2
        // characters, rfind may start no later than 4. The check above keeps the subtraction from
        // wrapping round, which would let rfind search the whole line.
        at = own.rfind(p, past.from - p.size());
    }
    if (at != std::string::npos) {
        return SearchHit{lines.starts[i], at, at + p.size()};
    }
    const std::size_t n = lines.texts.size();
    for (std::size_t k = 1; k <= n; ++k) {
        // The search ends at the first or last line and does not wrap round. Testing k > i here
        // also keeps i - k below from underflowing.
        if ((forward && i + k >= n) || (!forward && k > i)) {
            break;
        }
        const std::size_t j = forward ? i + k : i - k;
        at = forward ? lines.texts[j].find(p) : lines.texts[j].rfind(p);
        if (at != std::string::npos) {
            return SearchHit{lines.starts[j], at, at + p.size()};
        }
    }
    return std::nullopt;
}

struct Searched {
    SimApp t;
    FileHandle file = kNoHandle;
    explicit Searched(const std::string& bytes) {
        t.writeFile("S.TXT", bytes);
        EXPECT_TRUE(t.files().open("S.TXT", OpenMode::read, file));
    }
    // The destructor's body runs before the members go, so the file is closed while t still
    // exists.
    ~Searched() { static_cast<void>(t.files().close(file)); }
};

// From the whole line i, then on from the match found there, in its line
// first, against the test's own search.
void searchFromLine(FileSearch& search, const Lines& lines, std::size_t i,
                    const std::string& pattern, bool forward, const FileSearch::Progress& progress,
                    const std::string& context) {
    const FoldedPattern p(pattern);
    SearchHit past = SearchHit::wholeLine(lines.starts[i]);
    // The first round starts from the whole line, the second from the hit of the first, so going
    // on within a line is covered as well.
    for (const char* from : {"line", "match"}) {
        SearchHit hit;
        const SearchEnd end =
            forward ? search.after(p, past, progress, hit) : search.before(p, past, progress, hit);
        const auto want = expected(lines, i, past, pattern, forward);
        const std::string where = "'" + pattern + "' " + (forward ? "after" : "before") + " the " +
                                  from + " in line " + std::to_string(i) + context;
        // A failed ASSERT leaves only this function; the caller goes on with its next starting
        // line.
        ASSERT_EQ(end, want ? SearchEnd::found : SearchEnd::notFound) << where;
        if (!want) {
            return;
        }
        ASSERT_EQ(hit, *want) << where << ": found in the line at " << hit.lineStart
                              << ", characters " << hit.from;
        past = hit;
        // Turns the hit's file offset back into a line index for the next round. The offset is
        // known to be one of the starts, because the hit has just been found equal to the expected
        // one.
        i = static_cast<std::size_t>(
            std::lower_bound(lines.starts.begin(), lines.starts.end(), hit.lineStart) -
            lines.starts.begin());
    }
}

// Every lineStep-th line as the starting line, both ways.
void searchFromLines(const std::string& bytes, TextEncoding encoding,
                     const std::vector<std::string>& patterns, std::size_t piece,
                     std::size_t lineStep) {
    Searched s(bytes);
    FileSearch search(s.t.files(), s.t.sim().text, piece);
    search.attach(s.file, encoding);
    const Lines lines = linesOf(bytes, encoding == TextEncoding::utf8 ? &s.t.sim().text : nullptr);
    // Still -1 at the end if no search ever reported progress, which the last check would catch.
    int lastPercent = -1;
    const FileSearch::Progress progress = [&](int percent) {
        EXPECT_TRUE(percent >= 0 && percent <= 100) << percent;
        lastPercent = percent;
        return true;
    };
    const std::string context = ", pieces of " + std::to_string(piece);
    for (const std::string& pattern : patterns) {
        for (std::size_t i = 0; i < lines.starts.size(); i += lineStep) {
            for (bool forward : {true, false}) {
                searchFromLine(search, lines, i, pattern, forward, progress, context);
            }
        }
    }
    EXPECT_GE(lastPercent, 0);
}

TEST(FileSearch, AcrossPieceEdgesAndLongLinesAsTheTestsOwnSearch) {
    // Short lines, a line of 10 KB, and matches planted across every edge of
    // the viewer's half windows (5,120 bytes) and of the search's pieces.
    std::mt19937 random(3);
    std::string bytes;
    for (int i = 0; i < 400; ++i) {
        std::string line(random() % 40, 'x');
        for (char& c : line) {
            c = "abxyAB "[random() % 7];
        }
        if (i == 150) {
            // The line feed comes on top of these 10,354 characters, so the line spans more than
            // two stretches of 5,120 bytes.
            line = std::string(10240, 'y') + "PaTtErN" + std::string(100, 'y') + "pattern";
        }
        bytes += line + '\n';
    }
    for (std::size_t edge = 5120; edge + 8 < bytes.size(); edge += 5120) {
        // The word covers edge - 3 to edge + 3, for the first edge bytes 5117 to 5123, so three
        // letters lie before the edge and four from it on. Replacing seven bytes by seven leaves
        // later edges in place. A line feed may be overwritten; that is harmless, as the lines are
        // split only afterwards.
        bytes.replace(edge - 3, 7, "Pattern");
    }
    bytes += "last pattern, no line feed";
    // Small pieces seek back for every few bytes: fewer lines start them.
    for (const auto& [piece, lineStep] : {std::pair{7u, 17u}, {5120u, 1u}, {1u << 20, 1u}}) {
        // The largest piece, 1 MB, holds the whole text at once, so that round has no inner edges.
        searchFromLines(bytes, TextEncoding::cp437, {"pattern", "ab", "A"}, piece, lineStep);
    }
}

TEST(FileSearch, Utf8FilesAreSearchedInTheirConvertedCharacters) {
    // ü and Ü are two bytes each, … becomes "...": pieces cut characters.
    std::mt19937 random(5);
    const std::string pieces[] = {"a", "A", "\xC3\xBC", "\xC3\x9C", "\xE2\x80\xA6", "x", "\n"};
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
        bytes += pieces[random() % 7];
    }
    for (const auto& [piece, lineStep] : {std::pair{5u, 11u}, {64u, 1u}}) {
        // The patterns are in code page 437, where 81h is ü and 9Ah is Ü. ".." matches only part
        // of a converted "…", so a hit can end inside what was one character in the file, and
        // "x...A" runs across such a character.
        searchFromLines(bytes, TextEncoding::utf8, {"\x81", "a\x9A", "..", "x...A"}, piece,
                        lineStep);
    }
}

TEST(FileSearch, ProgressAnsweringNoStopsTheSearch) {
    Searched s(std::string(100000, 'z') + "\nfound\n");
    FileSearch search(s.t.files(), s.t.sim().text, 4096);
    search.attach(s.file, TextEncoding::cp437);
    int asked = 0;
    SearchHit hit;
    const FoldedPattern p("found");
    // The callback says no on its third call. With pieces of 4,096 bytes the search is then still
    // among the 100,000 z's, well before the match.
    EXPECT_EQ(search.after(
                  p, SearchHit::wholeLine(0), [&](int) { return ++asked < 3; }, hit),
              SearchEnd::stopped);
    // Exactly three: after the no, the callback is not asked again.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(search.after(
                  p, SearchHit::wholeLine(0), [](int) { return true; }, hit),
              SearchEnd::found);
    // The z's take bytes 0 to 99,999 and their line feed 100,000, so the line "found" starts at
    // 100,001 and the match covers its characters 0 to 5.
    EXPECT_EQ(hit, (SearchHit{100001, 0, 5}));
    // 100,007 is the empty line after the last line feed. The match is in the line just before it,
    // yet a no to the first progress call still ends the search as stopped.
    EXPECT_EQ(search.before(
                  p, SearchHit::wholeLine(100007), [](int) { return false; }, hit),
              SearchEnd::stopped);
}

}  // namespace
}  // namespace qv::test
