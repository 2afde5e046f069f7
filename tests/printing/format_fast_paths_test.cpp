// The formatter's fast paths against its byte-by-byte path: random settings,
// random text, random stop keys and block sizes must give the same bytes,
// pages, stop questions and state.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "printing/format_fixture.h"
#include "screen/keys.h"

namespace qv::test {
namespace {

// Formats the same random text twice per seed, with the fast paths on and off, and demands equal
// results from both runs. One generator, seeded anew for each run, feeds the settings, the job,
// the scripted keys and the text in turn, so both runs see the same input as long as no draw
// depends on the fast path switch. What a run leaves behind is copied into a plain record that
// outlives its rig. A second test holds both paths to fixed text where the line counter runs over.
template <typename T, std::size_t N>
T pick(std::mt19937& random, const T (&choices)[N]) {
    return choices[random() % N];
}

void randomSettings(SettingsRecord& s, std::mt19937& random) {
    // The draw reaches 4, one above the highest mode, which has to act as mode 3 on both paths.
    s.setPmode(static_cast<std::uint8_t>(random() % 5));
    // Repeated zeros weight the draw: three of the seven choices leave the left margin off.
    s.setLeftMargin(pick<std::uint16_t>(random, {0, 0, 0, 1, 4, 10, 30}));
    s.setRightMargin(pick<std::uint16_t>(random, {0, 0, 0, 1, 7, 19, 20, 21, 40, 54, 60, 80, 200}));
    s.setCompressOn(random() % 4 == 0);
    s.setCompressLeftMargin(pick<std::uint16_t>(random, {0, 2, 8}));
    s.setCompressRightMargin(pick<std::uint16_t>(random, {0, 30, 132}));
    s.setLineNumbers(random() % 3 == 0);
    s.setFilterControlChars(random() % 2);
    s.setBoxTranslation(random() % 4 == 0);
    for (std::uint8_t& c : s.userBoxChars())
        c = static_cast<std::uint8_t>(random());
    s.setSmartMode(random() % 3 == 0);
    s.setLinefeedStrip(random() % 5 == 0);
    s.setTrimLeadingSpaces(random() % 4 == 0);
    s.setDeleteLeftMargin(random() % 5 == 0);
    s.setPageLength(pick<std::uint16_t>(random, {0, 1, 5, 66, 1000}));
    s.setLinesPerPage(pick<std::uint16_t>(random, {0, 1, 3, 60, 66}));
}

// A text of words, blanks, line ends and odd bytes; one in four opens with a
// byte and blanks, which the file's first line end may skip.
std::string randomText(std::mt19937& random) {
    static const char* const kPieces[] = {" ",  "  ", "   ", "\t", "\n", "\n", "\r\n",     "\r",
                                          "\f", ",",  ".",   "-",  "_",  "{",  "\xb3\xc4", "\x01"};
    // The opening is kept even when the drawn size is smaller, and the last piece may run past the
    // size, by up to 238 characters after a long word.
    std::string text = random() % 4 == 0 ? "a \t " : "";
    const std::size_t size = random() % 12000;
    while (text.size() < size) {
        switch (random() % 8) {
            case 0:
            case 1:
            case 2:  // a word
                // The length is drawn once, when the loop starts; the draws in the body pick
                // letters.
                for (std::size_t n = 1 + random() % 12; n > 0; --n)
                    text += static_cast<char>('a' + random() % 26);
                break;
            case 3:  // a long one
                text.append(40 + random() % 200, static_cast<char>('A' + random() % 26));
                break;
            case 4:  // any byte
                text += static_cast<char>(random());
                break;
            default:
                text += kPieces[random() % std::size(kPieces)];
                break;
        }
    }
    return text;
}

struct Formatted {
    std::string written;
    std::vector<std::uint16_t> pages;
    int stopKeys;
    std::vector<long> state;
};

// Both calls for a seed must draw the same values in the same order, so a new draw belongs outside
// any branch on fastPaths.
Formatted formatWith(bool fastPaths, std::uint32_t seed) {
    std::mt19937 random(seed);
    FormatterRig rig;
    rig.formatter.setFastPaths(fastPaths);
    randomSettings(rig.settings, random);
    rig.job.inspection.marginFound = random() % 2 == 0;
    rig.job.inspection.foundMargin = static_cast<std::uint16_t>(random() % 12);
    rig.keys.interval = pick(random, {1u, 7u, 1024u});
    for (int i = static_cast<int>(random() % 4); i > 0; --i)
        rig.keys.keys.push_back(key::Esc);
    // The delay counts questions to the keyboard, not characters. A path that asks once too often
    // or too rarely sees Esc at another place, and its output or stop count differs.
    rig.keys.delay = static_cast<long>(random() % 6000);
    rig.onKey = pick(random, {StopRequest::none, StopRequest::none, StopRequest::skipFile});
    const std::string text = randomText(random);
    // One run in three gets a random block size; the 1 added keeps it above zero, without which
    // the feeding loop would not move on.
    const std::size_t blockSize = random() % 3 == 0 ? 1 + random() % kBlockSize : kBlockSize;
    rig.startFile();
    rig.job.rangeActive = random() % 4 == 0;
    rig.job.rangeFirst = static_cast<std::uint16_t>(1 + random() % 3);
    rig.job.rangeLast = static_cast<std::uint16_t>(rig.job.rangeFirst + random() % 3);
    // With a first page of 2 or 3 the job starts before its range, and the rig holds back the
    // output of blocks until that flag is cleared.
    rig.job.beforeRange = rig.job.rangeActive && rig.job.rangeFirst > 1;
    rig.written.clear();
    for (std::size_t at = 0; at < text.size(); at += blockSize) {
        const std::size_t n = std::min(blockSize, text.size() - at);
        std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), n, rig.job.block.begin());
        rig.formatter.formatBlock(n);
        if (rig.job.stopRequest != StopRequest::none || rig.job.pastRange)
            break;
    }
    const PrintJob& j = rig.job;
    return {rig.written,
            rig.pages,
            rig.stopKeys,
            {static_cast<long>(j.column), static_cast<long>(j.lineOnPage), j.lineNumber, j.lastChar,
             j.pageBlank, j.blankRun, j.joinedLineFeed, j.wrappedLine,
             static_cast<long>(j.skipLeft), j.pageNumber, j.pastRange, j.beforeRange}};
}

TEST(FormatFastPaths, GiveWhatTheByteByBytePathGives) {
    for (std::uint32_t seed = 1; seed <= 4000; ++seed) {
        const Formatted fast = formatWith(true, seed);
        const Formatted reference = formatWith(false, seed);
        // Comparing inside ASSERT_TRUE keeps thousands of bytes out of the failure message; the
        // seed is enough to repeat the run.
        ASSERT_TRUE(fast.written == reference.written) << "seed " << seed;
        ASSERT_EQ(fast.pages, reference.pages) << "seed " << seed;
        ASSERT_EQ(fast.stopKeys, reference.stopKeys) << "seed " << seed;
        ASSERT_EQ(fast.state, reference.state) << "seed " << seed;
    }
}

// Numbers count on by their last digit; past 65,535 they start again with a
// blank field.
TEST(FormatFastPaths, LineNumbersCountOnAcrossTheLastOne) {
    for (const bool fastPaths : {true, false}) {
        FormatterRig rig;
        rig.formatter.setFastPaths(fastPaths);
        rig.settings.setLineNumbers(1);
        rig.settings.setLinesPerPage(0);
        rig.startFile();
        // The letters a to g take 65529 to 65535, h gets the blank field of the wrapped counter,
        // and i goes on with 1.
        rig.job.lineNumber = 65529;
        const std::string text = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n";
        std::copy(text.begin(), text.end(), rig.job.block.begin());
        rig.formatter.formatBlock(text.size());
        EXPECT_EQ(linesOf(rig.written),
                  (std::vector<std::string>{"", "65529 a", "65530 b", "65531 c", "65532 d",
                                            "65533 e", "65534 f", "65535 g", "      h", "    1 i",
                                            "    2 j", "    3 "}))
            << fastPaths;
    }
}

}  // namespace
}  // namespace qv::test
