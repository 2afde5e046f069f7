/*
 * Scripts keys into the viewer, runs it until they are used up, and compares the screen it leaves
 * with rows worked out separately. Keys must be queued on `v.t` before `v.run()`, which starts the
 * viewer that reads them. The first test needs rowAt for its tabs, backspaces and marks; the
 * others use plain text, where column and byte offset agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "viewer/viewing.h"

namespace qv::test {
namespace {

constexpr KeyCode kCtrlRight = 0x7400, kCtrlLeft = 0x7300;

// The test's own picture of a line from column `first` on: every character
// at the column it has when the row starts at column 0 (a tab to the next
// multiple of 8, a backspace one back), and nothing taken once a character
// would stand past the row's last column.
std::string rowAt(std::string_view line, std::size_t first, bool marks) {
    // Cells start at column 0 because what lies left of `first` still decides tab stops and
    // backspace targets.
    std::string cells(first + 80, ' ');
    std::size_t col = 0;
    for (const char c : line) {
        if (col >= first + 80) {
            return cells.substr(first);
        }
        if (c == '\t') {
            // This loop has no edge check, so `first` must be a multiple of 8: with `first` 8, a
            // tab at column 80 fills 80 to 87 and stops at 88, the size of `cells`.
            do {
                cells[col++] = ' ';
            } while (col % 8 != 0);
        } else if (c == '\b') {
            // Nothing is erased here; in "ab\b\tZ" the column drops from 2 to 1, and it is the tab
            // that blanks the b.
            col = col > 0 ? col - 1 : 0;
        } else {
            cells[col++] = c;
        }
    }
    // A line that reaches the edge gets no mark: 87 k's overrun the row from column 0, but from
    // column 8 the mark takes its last cell.
    if (marks && col < first + 80) {
        cells[col] = '\x11';
    }
    return cells.substr(first);
}

TEST(ViewerSideways, TabsBackspacesAndMarksKeepTheirColumns) {
    const std::string digits = [] {
        std::string s;
        for (int i = 0; i < 300; ++i) {
            s += static_cast<char>('0' + i % 10);
        }
        return s;
    }();
    const std::vector<std::string> lines = {
        "\tA at 8",
        "12345678\tB at 16",
        std::string(40, '4') + "\tC at 48",
        std::string(80, '8') + "\tD at 88",
        std::string(100, 'h') + "\tE\b\bF",
        "ab\b\tZ",
        std::string(45, 'x') + "\b\b\bYYY",
        std::string(85, 'q') + "\b\b\bR",
        digits,
        std::string(50, 'm'),
        "\b\bx\t\ty",
        "",
        std::string(87, 'k'),
    };
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    struct Offset {
        std::vector<KeyCode> keys;
        std::size_t first;
    };
    const Offset offsets[] = {{{}, 0}, {{key::Right}, 8}, {{kCtrlRight}, 40}};
    for (bool marks : {false, true}) {
        for (const Offset& o : offsets) {
            Viewing v(text);
            if (marks) {
                v.t.key(key::ofChar('v'));
            }
            for (KeyCode k : o.keys) {
                v.t.key(k);
            }
            ASSERT_TRUE(v.run());
            for (std::size_t r = 0; r < lines.size(); ++r) {
                EXPECT_EQ(v.row(static_cast<int>(r)), rowAt(lines[r], o.first, marks))
                    << "line " << r << " from column " << o.first << (marks ? ", marks" : "");
            }
        }
    }
}

TEST(ViewerSideways, KeysMoveTheColumnsAndTheStatusRowNamesTheFirst) {
    const std::string digits = [] {
        std::string s;
        for (int i = 0; i < 500; ++i) {
            s += static_cast<char>('a' + i % 26);
        }
        return s;
    }();
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += std::to_string(i) + digits + '\n';
    }
    // The literal is split because a hex escape takes in every hex digit after it, and the D of
    // "Dn" is one. These 61 characters and the 19 of `status` fill the row.
    const std::string legend =
        "[~Esc~~]  [~Page\xF9Up~] [\x18] [\x19] [~Page\xF9"
        "Dn~]    [~Home~] [~End~]";
    using namespace key;
    struct Case {
        std::vector<KeyCode> keys;
        std::size_t first;
        std::size_t top;
        const char* status;  // columns 0 to 18
    };
    const Case cases[] = {
        {{Right}, 8, 0, " F.TXT        Col 9"},
        {{Right, Right}, 16, 0, " F.TXT       Col 17"},
        {{Left}, 0, 0, " F.TXT             "},
        {{Right, Left, Left}, 0, 0, " F.TXT             "},
        {{kCtrlRight}, 40, 0, " F.TXT       Col 41"},
        {{kCtrlRight, Left}, 32, 0, " F.TXT       Col 33"},
        {{kCtrlRight, kCtrlRight, kCtrlLeft, kCtrlLeft, kCtrlLeft}, 0, 0, " F.TXT             "},
        {{kCtrlRight, kCtrlRight, kCtrlRight}, 120, 0, " F.TXT      Col 121"},
        {{Right, End}, 8, 100 - 23, " F.TXT        Col 9"},
        {{Right, End, Home}, 8, 0, " F.TXT        Col 9"},
        {{Right, PgDn, Up}, 8, 23, " F.TXT        Col 9"},
    };
    const auto lines = linesOf(text);
    for (const Case& c : cases) {
        Viewing v(text);
        for (KeyCode k : c.keys) {
            v.t.key(k);
        }
        ASSERT_TRUE(v.run());
        for (int r = 0; r < 24; ++r) {
            const std::size_t i = c.top + static_cast<std::size_t>(r);
            const std::string line = i < lines.size() ? lines[i] : "";
            // substr throws when its start is past the end, as it would be for the empty last line
            // at column 8.
            ASSERT_EQ(v.row(r), shown(c.first < line.size() ? line.substr(c.first) : ""))
                << c.status << ", row " << r;
        }
        EXPECT_EQ(v.row(kStatusRow), c.status + legend);
        EXPECT_EQ(v.t.cell(kStatusRow, 13).attr, v.app().menuBar.menuColour) << c.status;
    }

    // Esc leaves; the next viewing starts at column 0.
    Viewing v(text);
    v.t.keys({kCtrlRight, Esc});
    // Both runs share one App, so a column kept from the first would show in the second.
    EXPECT_FALSE(v.t.run([&] { v.app().viewer.runViewer(); }));
    ASSERT_TRUE(v.run());
    EXPECT_EQ(v.row(0), shown(lines[0]));
}

TEST(ViewerSideways, AFileThatFitsMovesSidewaysToo) {
    const std::string text = "short\n" + std::string(200, 'w') + "END\n";
    Viewing v(text);
    // Five steps of 40 reach column 200, past the end of "short" and exactly where END begins.
    for (int i = 0; i < 5; ++i) {
        v.t.key(kCtrlRight);
    }
    ASSERT_TRUE(v.run());
    EXPECT_EQ(v.row(0), kBlankRow);
    EXPECT_EQ(v.row(1).substr(0, 3), "END");
    EXPECT_EQ(v.row(kStatusRow).substr(0, 19), " F.TXT      Col 201");
}

}  // namespace
}  // namespace qv::test
