/*
 * Drives the viewer's search with queued keys and checks the page, the highlighted cells, the
 * status row and the beeps it leaves behind. Key sequences are put together from typed() and
 * search(), and each one runs in a fresh viewing. A result is judged by the line on row 0, the
 * first column shown and the highlighted runs that markedRuns() reads from the screen. Further
 * tests cover the prompt itself, a UTF-8 file, and a walk through all matches of a long text in
 * both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "viewer/viewing.h"

namespace qv::test {
namespace {

using Keys = std::vector<KeyCode>;

Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Keys typed(std::string_view text) {
    Keys keys;
    for (const char c : text) {
        // The cast to an unsigned byte keeps characters above 127, such as \x81, from being
        // sign-extended into a different key code.
        keys.push_back(key::ofChar(static_cast<std::uint8_t>(c)));
    }
    return keys;
}

// Opens the prompt with `opener` and searches for text.
Keys search(char opener, std::string_view text) {
    return typed(std::string(1, opener)) + typed(text) + Keys{key::Enter};
}

constexpr KeyCode kShiftF3 = 0x5600, kCtrlRight = 0x7400;

// What the status row shows: the name, the first column shown when the view
// is moved, the legend.
std::string statusRow(std::int64_t firstCol = 0) {
    // The name part is cut to 19 columns because the legend starts at column 19.
    std::string row = shown(" F.TXT").substr(0, 19) +
                      "[~Esc~~]  [~Page\xF9Up~] [\x18] [\x19] [~Page\xF9"
                      "Dn~]    [~Home~] [~End~]";
    // Columns count from 0 inside and from 1 on screen, and the text is set right against the
    // legend. A firstCol of 104 gives "Col 105", 7 characters on columns 12 to 18. A view that has
    // not been moved shows no column at all.
    if (firstCol > 0) {
        const std::string col = "Col " + std::to_string(firstCol + 1);
        row.replace(19 - col.size(), col.size(), col);
    }
    return row;
}

// The text rows from the line lines[top] on, from column firstCol.
void expectView(const Viewing& v, const std::vector<std::string>& lines, std::size_t top,
                std::size_t firstCol, const std::string& context) {
    for (int r = 0; r < 24; ++r) {
        const std::size_t i = top + static_cast<std::size_t>(r);
        const std::string line = i < lines.size() ? lines[i] : "";
        // substr() throws when it starts past the end of the string, so a line that ends left of
        // firstCol is taken as blank, and so is a row past the last line.
        ASSERT_EQ(v.row(r), shown(firstCol < line.size() ? line.substr(firstCol) : ""))
            << context << ", row " << r;
    }
}

// The runs of cells in HIGHLITE on the text rows, as "row:first-last".
std::vector<std::string> markedRuns(Viewing& v) {
    // The status row is left out of the scan, since its legend uses the same colour and would show
    // up as runs.
    const std::uint8_t hl = v.app().settings.highlite();
    std::vector<std::string> runs;
    for (int r = 0; r < 24; ++r) {
        for (int c = 0; c < 80; ++c) {
            if (v.t.cell(r, c).attr != hl) {
                continue;
            }
            const int first = c;
            // The inner loop moves c to the last cell of the run, so the outer loop goes on behind
            // it and a run is reported once. Two matches that touch would come out as one run.
            while (c + 1 < 80 && v.t.cell(r, c + 1).attr == hl) {
                ++c;
            }
            runs.push_back(std::to_string(r) + ":" + std::to_string(first) + "-" +
                           std::to_string(c));
        }
    }
    return runs;
}

std::vector<std::string> searchLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    lines[10] = "The Printer is here";
    lines[30] = "a printer again";
    lines[50] = "Herr M\x9Aller";  // Ü
    lines[60] = std::string(150, '-') + "needle" + std::string(50, '-') + "NEEDLE" + "--";
    lines[62] = "a needle";
    lines[95] = "printer near the end";
    lines.push_back("");  // after the last line feed
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    // The last entry is only the empty text after the final line feed and is not written out, so
    // linesOf() would give the same list back.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        text += lines[i] + '\n';
    }
    return text;
}

TEST(ViewerSearch, FindsForwardBackwardAndAgainWithoutLetterCase) {
    // After a hit, n and N go on from the match and not from the top line; before one, / starts at
    // the line below the top and ? goes back from the top. A search without a hit beeps and leaves
    // the page where it was.
    struct Case {
        const char* what;
        Keys keys;
        std::size_t top;
        std::size_t firstCol;
        std::vector<std::string> marked;
        bool beeped = false;
        bool notFoundShown = false;
    };
    using key::Enter, key::End, key::Esc, key::Down;
    const Keys n = typed("n"), N = typed("N");
    // A hit normally puts its line on row 0. When it lies too far right, the view moves sideways:
    // with first column 104 the match at 150 shows at 150 - 104 = 46, and with 160 the one at 206
    // shows at 46 as well. Three Ctrl-Right steps already show columns from 120, so the match at
    // 150 is visible at 30 and the view stays.
    const Case cases[] = {
        {"forward from the line after the top", search('/', "printer"), 10, 0, {"0:4-10"}},
        {"Ctrl-F opens it too",
         Keys{key::ctrl('f')} + typed("printer") + Keys{Enter},
         10,
         0,
         {"0:4-10"}},
        {"capitals find small letters", search('/', "PRINTER"), 10, 0, {"0:4-10"}},
        {"\x81 finds \x9A", search('/', "m\x81ller"), 50, 0, {"0:5-10"}},
        {"n again", search('/', "printer") + n, 30, 0, {"0:2-8"}},
        {"F3 again", search('/', "printer") + Keys{key::F(3)}, 30, 0, {"0:2-8"}},
        {"a hit on the last page: the End view", search('/', "printer") + n + n, 77, 0, {"18:0-6"}},
        {"none after the hit shown below row 0",
         search('/', "printer") + n + n + n,
         77,
         0,
         {"18:0-6"},
         true,
         true},
        {"N back", search('/', "printer") + n + N, 10, 0, {"0:4-10"}},
        {"Shift-F3 back", search('/', "printer") + n + Keys{kShiftF3}, 10, 0, {"0:4-10"}},
        {"? backward from the top line", Keys{End} + search('?', "printer"), 30, 0, {"0:2-8"}},
        {"N from the End view's hit", search('/', "printer") + n + n + N, 30, 0, {"0:2-8"}},
        {"nothing before the first line", search('?', "printer"), 0, 0, {}, true, true},
        {"no hit", search('/', "absent"), 0, 0, {}, true, true},
        {"the message goes with the next key", search('/', "absent") + Keys{Down}, 1, 0, {}, true},
        {"n before any search asks", n + typed("again") + Keys{Enter}, 30, 0, {"0:10-14"}},
        {"Shift-F3 before any search asks backward",
         Keys{End, kShiftF3} + typed("printer") + Keys{Enter},
         30,
         0,
         {"0:2-8"}},
        {"Esc at the prompt", typed("/pri") + Keys{Esc}, 0, 0, {}},
        {"an empty entry searches nothing", typed("/") + Keys{Enter}, 0, 0, {}},
        {"a hit far right moves the view", search('/', "needle"), 60, 104, {"0:46-51"}},
        {"n: the next match in the same line, the view moved on",
         search('/', "needle") + n,
         60,
         160,
         {"0:46-51"}},
        {"a third n: the next line", search('/', "needle") + n + n, 62, 0, {"0:2-7"}},
        {"N: the match before in the same line",
         search('/', "needle") + n + N,
         60,
         104,
         {"0:46-51"}},
        {"N from the next line: the last match of the line before",
         search('/', "needle") + n + n + N,
         60,
         160,
         {"0:46-51"}},
        {"? and N back through a line's matches",
         Keys{End} + search('?', "needle") + N + N,
         60,
         104,
         {"0:46-51"}},
        {"and back for a hit near the left",
         search('/', "needle") + search('/', "near"),
         77,
         0,
         {"18:8-11"}},
        {"the columns stay when the hit shows there",
         Keys{kCtrlRight, kCtrlRight, kCtrlRight} + search('/', "needle"),
         60,
         120,
         {"0:30-35"}},
    };
    const auto lines = searchLines();
    for (const Case& c : cases) {
        Viewing v(joined(lines));
        for (KeyCode k : c.keys) {
            v.t.key(k);
        }
        ASSERT_TRUE(v.run()) << c.what;
        expectView(v, lines, c.top, c.firstCol, c.what);
        EXPECT_EQ(markedRuns(v), c.marked) << c.what;
        const auto beeps = v.t.beeps();
        ASSERT_EQ(beeps.size(), c.beeped ? 1u : 0u) << c.what;
        if (c.beeped) {
            EXPECT_EQ(beeps[0].kind, BeepKind::error) << c.what;
        }
        // "Not found" takes the place of the name and leaves the legend alone. It is expected only
        // where no later key came, so the case with Down after a failed search has a beep but the
        // usual status row.
        if (c.notFoundShown) {
            EXPECT_EQ(v.row(kStatusRow).substr(0, 19), shown(" Not found").substr(0, 19)) << c.what;
            EXPECT_EQ(v.row(kStatusRow).substr(19), statusRow().substr(19)) << c.what;
        } else {
            EXPECT_EQ(v.row(kStatusRow), statusRow(static_cast<std::int64_t>(c.firstCol)))
                << c.what;
        }
    }
}

// The prompt text takes 7 columns and the entry 60, which leaves 13 blanks of the 80 and the
// cursor on column 67. The last 10 of the 70 typed characters are dropped. No Enter is queued, so
// run() returns with the prompt still open.
TEST(ViewerSearch, PromptOnTheStatusRowTakesSixtyCharacters) {
    Viewing v(joined(searchLines()));
    v.t.keys({key::ofChar('/')});
    v.t.type(std::string(70, 'q'));
    ASSERT_TRUE(v.run());
    const SettingsRecord& s = v.app().settings;
    EXPECT_EQ(v.row(kStatusRow), " Find: " + std::string(60, 'q') + std::string(13, ' '));
    EXPECT_EQ(v.t.cell(kStatusRow, 1).attr, s.mark());
    EXPECT_EQ(v.t.cell(kStatusRow, 7).attr, s.mark());
    EXPECT_EQ(v.t.cell(kStatusRow, 0).attr, v.app().menuBar.menuColour);
    EXPECT_FALSE(v.t.sim().video.buffer().cursorHidden());
    EXPECT_EQ(v.t.sim().video.buffer().cursorCol, 67);
}

TEST(ViewerSearch, Utf8FileMatchesItsConvertedText) {
    // "Grüße aus München" and "MÜNCHEN" in UTF-8: ü, ß and Ü are one
    // character each on screen.
    // The search starts at the line after the top one.
    const std::string text =
        "eins\nGr\xC3\xBC\xC3\x9F"
        "e aus M\xC3\xBCnchen\nM\xC3\x9CNCHEN\n";
    Viewing v(text);
    v.t.keys({key::ofChar('/'), key::ofChar('m'), key::make(0, 0x81)});
    // The converted character is given as a key of its own and the rest as plain text. In the file
    // it is two bytes, so the match begins at byte 12 of its line but at column 10 on screen.
    v.t.type("nchen");
    v.t.keys({key::Enter});
    ASSERT_TRUE(v.run());
    EXPECT_EQ(v.row(1), shown("Gr\x81\xE1"
                              "e aus M\x81nchen"));
    EXPECT_EQ(markedRuns(v), (std::vector<std::string>{"1:10-16"}));

    Viewing again(text);
    again.t.keys({key::ofChar('/'), key::ofChar('m'), key::make(0, 0x81)});
    again.t.type("nchen");
    again.t.keys({key::Enter, key::ofChar('n')});
    ASSERT_TRUE(again.run());
    // The whole file fits on one page, so n moves only the highlight: the run on row 1 has gone
    // and the one on row 2 has taken its place.
    EXPECT_EQ(markedRuns(again), (std::vector<std::string>{"2:0-6"}));
}

TEST(ViewerSearch, WalksEveryHitAcrossHalfWindowsAndALongLine) {
    // "mark" across the edges of the window's halves, in a line of 10 KB
    // and as the last word: n visits each match, two in a line too, N comes
    // back.
    std::vector<std::string> lines;
    std::string text;
    for (int i = 0; text.size() < 60000; ++i) {
        // The lengths of the filler change from line to line, so line ends fall at many different
        // places relative to the 5120-byte edges.
        std::string line = "l" + std::to_string(i) + " " + std::string(i % 70, 'w');
        if (i == 300) {
            line += std::string(10000, 'w') + "MARK";
        }
        lines.push_back(line);
        text += line + '\n';
    }
    // Each word is written two bytes before and two bytes after an edge, so that it can only be
    // found by reading across it. It replaces exactly four filler letters, which keeps the line
    // feeds and all later offsets in place; edges that fall on anything else are passed over.
    for (std::size_t edge = 5120; edge + 10 < text.size(); edge += 5120) {
        if (text.compare(edge - 2, 4, std::string(4, 'w')) == 0) {
            text.replace(edge - 2, 4, "mArK");
        }
    }
    lines = linesOf(text);
    struct Match {
        std::size_t line, col;
    };
    std::vector<Match> hits;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string folded = lines[i];
        for (char& c : folded) {
            // tolower() needs a value in the unsigned char range, as a negative char is undefined
            // behaviour there.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        for (std::size_t at = folded.find("mark"); at != std::string::npos;
             at = folded.find("mark", at + 4)) {
            hits.push_back({i, at});
        }
    }
    ASSERT_GE(hits.size(), 5u);
    // Makes sure that the text really has two neighbouring hits on one line; without them the walk
    // would not test moving on within a line.
    ASSERT_TRUE(std::adjacent_find(hits.begin(), hits.end(), [](Match a, Match b) {
                    return a.line == b.line;
                }) != hits.end());
    // Each hit in turn with n (a hit on the last page shows the End view),
    // then back with N.
    const std::size_t lastTop = lines.size() - 24;
    std::vector<Match> visits = hits;
    // The way back starts at the last hit but one, since the last is already showing when N is
    // first pressed. With hits a, b and c the visits are a, b, c, b, a.
    visits.insert(visits.end(), hits.rbegin() + 1, hits.rend());
    for (std::size_t k = 0; k < visits.size(); ++k) {
        Viewing v(text);
        Keys keys = search('/', "mark");
        for (std::size_t i = 1; i <= k; ++i) {
            // The search itself shows the first hit, so hits.size() - 1 presses of n reach the
            // last one, and the presses after that are N. Each visit replays the whole walk in a
            // new viewing and checks only where it ends.
            keys.push_back(key::ofChar(i < hits.size() ? 'n' : 'N'));
        }
        for (KeyCode c : keys) {
            v.t.key(c);
        }
        ASSERT_TRUE(v.run());
        const std::string status = v.row(kStatusRow);
        const std::size_t col = status.find("Col ");
        // The first column is read from the status row and not fixed here, so the test accepts any
        // sideways position that shows the match. No "Col" in the name part gives npos, which is
        // not below 19 and means an unmoved view.
        const std::size_t firstCol =
            col < 19 ? std::stoul(status.substr(col + 4, 19 - col - 4)) - 1 : 0;
        const std::string context = "after " + std::to_string(k) + " repeats";
        const Match& m = visits[k];
        // Hits on the last page do not reach row 0; they show below it, on the row m.line - top.
        const std::size_t top = std::min(m.line, lastTop);
        expectView(v, lines, top, firstCol, context);
        const std::size_t from = m.col - firstCol;
        const std::string run = std::to_string(m.line - top) + ":" + std::to_string(from) + "-" +
                                std::to_string(from + 3);
        // The list must hold this one run, so a highlight left over from the hit before would fail
        // here as well.
        EXPECT_EQ(markedRuns(v), std::vector<std::string>{run}) << context;
        EXPECT_TRUE(v.t.beeps().empty()) << context;
    }
}

}  // namespace
}  // namespace qv::test
