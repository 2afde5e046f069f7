#include "viewer/view_window.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/sim_app.h"

namespace qv::test {
namespace {

// One move of the window, picked at random, and the same move of the model's
// reading position pos.
void moveAtRandom(ViewWindow& w, const std::string& bytes, std::uint64_t& pos, std::mt19937& random,
                  const std::string& where) {
    const std::size_t size = bytes.size();
    std::uint8_t b = 0;
    switch (random() % 16) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: {
            const bool got = w.nextByte(b);
            ASSERT_EQ(got, pos < size) << where;
            if (got) {
                ASSERT_EQ(b, static_cast<std::uint8_t>(bytes[pos++])) << where;
            }
            break;
        }
        case 5:
        case 6:
        case 7:
        case 8:
        case 9: {
            const bool got = w.prevByte(b);
            ASSERT_EQ(got, pos > 0) << where;
            if (got) {
                ASSERT_EQ(b, static_cast<std::uint8_t>(bytes[--pos])) << where;
            }
            break;
        }
        case 10: {
            const std::size_t lf = bytes.find('\n', pos);
            ASSERT_EQ(w.skipPastLineFeed(), lf != std::string::npos) << where;
            pos = lf == std::string::npos ? size : lf + 1;
            break;
        }
        case 11: {
            const std::size_t lf = pos == 0 ? std::string::npos : bytes.rfind('\n', pos - 1);
            ASSERT_EQ(w.backToLineFeed(), lf != std::string::npos) << where;
            pos = lf == std::string::npos ? 0 : lf;
            break;
        }
        case 12:
        case 13: {
            const std::uint64_t to = random() % (size + 100);
            w.seek(to);
            pos = std::min<std::uint64_t>(to, size);
            break;
        }
        case 14:
            w.seekNearEnd();
            ASSERT_LE(w.position(), size) << where;
            ASSERT_GE(w.position() + ViewWindow::kSize, size) << where;
            pos = w.position();
            break;
        default:
            w.rewind();
            pos = 0;
            break;
    }
}

// Every move of the window, at random, against the file's bytes: whatever
// slides and reloads happen, each byte delivered is the file's byte at that
// offset and each end and start comes where the file has them.
TEST(ViewWindow, RandomWalkReadsTheFileExactly) {
    std::mt19937 random(7);
    for (std::size_t size : {1u, 5119u, 5120u, 5121u, 10240u, 10241u, 33333u}) {
        SimApp t;
        std::string bytes(size, '\0');
        for (char& b : bytes) {
            const unsigned r = random() % 64;
            b = r < 6 ? '\n' : static_cast<char>('a' + r % 26);
        }
        t.writeFile("W.BIN", bytes);
        FileHandle h = kNoHandle;
        ASSERT_TRUE(t.files().open("W.BIN", OpenMode::read, h));
        ViewWindow w(t.files());
        w.attach(h);
        w.rewind();
        std::uint64_t pos = 0;  // the model's reading position
        for (int step = 0; step < 20000; ++step) {
            const std::string where = "size " + std::to_string(size) + ", step " +
                                      std::to_string(step) + ", at " + std::to_string(pos);
            ASSERT_NO_FATAL_FAILURE(moveAtRandom(w, bytes, pos, random, where));
            ASSERT_EQ(w.position(), pos) << where;
        }
        ASSERT_TRUE(t.files().close(h));
    }
}

}  // namespace
}  // namespace qv::test
