#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "viewer/viewing.h"

namespace qv::test {
namespace {

constexpr std::uint64_t kGigabyte = 1ull << 30;
constexpr std::uint64_t kBytesPerHundredth = 1 << 20;    // reads at 100 MB a second
constexpr std::uint64_t kBoxBound = 30, kEscBound = 20;  // hundredths

// F.TXT anew: `before`, then a line of each size in `holes` (sparse:
// nothing of it is written) ended by a line feed, then `after`.
void writeSparse(Viewing& v, const std::string& before, const std::vector<std::uint64_t>& holes,
                 const std::string& after) {
    const auto path = v.t.hostPath("F.TXT");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << before;
    }
    for (const std::uint64_t size : holes) {
        std::filesystem::resize_file(path, std::filesystem::file_size(path) + size);
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << '\n';
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << after;
}

// One long piece of work watched on the virtual clock, which the file's
// reads move on: when it began (the first read once `keysBefore` keys were
// taken), when a frame first showed the busy box, when Esc was typed
// (`escAfter` hundredths into the work, followed by the keys `then`) and
// when the last read came.
struct LongWork {
    std::uint64_t began = UINT64_MAX;
    std::optional<std::uint64_t> boxShown;
    std::optional<std::uint64_t> escTyped;
    std::uint64_t lastRead = 0;
    std::vector<std::string> boxTexts;  // the inside of row 8 of each frame with the box

    LongWork(Viewing& v, int keysBefore, std::uint64_t escAfter, std::vector<KeyCode> then = {}) {
        SimPlatform& sim = v.t.sim();
        v.readsTake(kBytesPerHundredth, [this, &sim, keysBefore, escAfter, then] {
            const std::uint64_t now = sim.clock.elapsed();
            if (began == UINT64_MAX && sim.keyboard.keysTaken == keysBefore) {
                began = now;
            }
            lastRead = now;
            if (began != UINT64_MAX && !escTyped && now >= began + escAfter) {
                sim.typeAhead(key::Esc);
                for (KeyCode k : then) {
                    sim.key(k);
                }
                escTyped = now;
            }
        });
        sim.wait.onFrame = [this, &v, &sim] {
            if (v.t.cell(7, 30).ch == 201 && v.t.cell(9, 50).ch == 188) {
                boxShown = boxShown.value_or(sim.clock.elapsed());
                boxTexts.push_back(v.row(8).substr(31, 19));
            }
        };
    }
    void expectWithinBounds(const std::string& what) const {
        ASSERT_NE(began, UINT64_MAX) << what;
        ASSERT_TRUE(escTyped) << what;
        EXPECT_LE(lastRead - *escTyped, kEscBound) << what;
        if (*escTyped - began > kBoxBound) {
            ASSERT_TRUE(boxShown) << what;
            EXPECT_LE(*boxShown - began, kBoxBound + 1) << what;
        }
    }
};

const std::string kHead = numberedLines(30);
const std::string kBusyRow = " Reading file ...  ";

TEST(ViewerLongWork, EscDuringEndOverATwoGigabyteLineKeepsThePage) {
    Viewing v(kHead);
    writeSparse(v, kHead, {2 * kGigabyte}, "post 1\npost 2\n");
    LongWork end(v, 1, 50);
    ASSERT_TRUE(v.run({key::End}));
    end.expectWithinBounds("End");
    EXPECT_EQ(end.boxTexts.at(0), kBusyRow);
    v.expectPage(linesOf(kHead), 0, "the page before End");
    EXPECT_EQ(v.row(kStatusRow).substr(0, 7), " F.TXT ");

    // Nothing else changed: Down moves on from the first page.
    Viewing down(kHead);
    writeSparse(down, kHead, {2 * kGigabyte}, "post 1\n");
    LongWork endThenDown(down, 1, 50, {key::Down});
    ASSERT_TRUE(down.run({key::End}));
    down.expectPage(linesOf(kHead), 1, "Down after the Esc");
}

TEST(ViewerLongWork, PgDnOntoAGigabyteLineAnswersEscBeforeTheBox) {
    Viewing v(kHead);
    writeSparse(v, kHead, {kGigabyte}, "post 1\n");
    LongWork pgDn(v, 1, 15);
    ASSERT_TRUE(v.run({key::PgDn}));
    pgDn.expectWithinBounds("PgDn");
    EXPECT_FALSE(pgDn.boxShown);
    v.expectPage(linesOf(kHead), 0, "the page before PgDn");
}

TEST(ViewerLongWork, EscDuringTheFirstPageOfGigabyteLinesGoesBackToTheList) {
    Viewing v("");
    writeSparse(v, "", {kGigabyte, kGigabyte}, "last\n");
    const std::string listRow = v.row(3);
    LongWork first(v, 0, 40);
    EXPECT_FALSE(v.run());
    first.expectWithinBounds("the first page");
    EXPECT_EQ(v.row(3), listRow);
    EXPECT_TRUE(v.app().screen.windowStack().empty());
}

TEST(ViewerLongWork, SearchShowsItsShareDoneAndEscKeepsThePage) {
    Viewing v(kHead);
    writeSparse(v, kHead, {kGigabyte}, "post 1\n");
    LongWork search(v, 8, 50);
    v.t.keys({key::ofChar('/')});
    v.t.type("absent");
    ASSERT_TRUE(v.run({key::Enter}));
    search.expectWithinBounds("the search");
    ASSERT_FALSE(search.boxTexts.empty());
    EXPECT_EQ(search.boxTexts.front().substr(0, 15), " Searching ... ");
    const int percent = std::stoi(search.boxTexts.back().substr(15, 3));
    EXPECT_GT(percent, 0);
    EXPECT_LT(percent, 10);
    EXPECT_EQ(search.boxTexts.back().substr(18), "%");
    v.expectPage(linesOf(kHead), 0, "the page before the search");
    EXPECT_TRUE(v.t.beeps().empty());
    EXPECT_EQ(v.row(kStatusRow).substr(0, 7), " F.TXT ");
}

}  // namespace
}  // namespace qv::test
