#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "fileops/destination.h"
#include "fileops/ops_rig.h"
#include "support/require.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(std::size_t n, unsigned seed = 1) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; i += 4) {
        const auto word = static_cast<std::uint32_t>(random());
        std::memcpy(bytes.data() + i, &word, std::min<std::size_t>(4, n - i));
    }
    return bytes;
}

// Reads the host file directly, without the rig's help. A file that cannot be opened gives an
// empty string, just like an empty file, so a test of a zero-length copy must also check that the
// file is there.
std::string readHost(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. If stat
// fails, the caller gets the zeroed struct and carries on with the failure recorded.
struct stat statOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Sets access and modification time alike. It must run after the file is written, since a later
// write would move the modification time again. The ASSERT leaves this helper, not the calling
// test.
void setStamp(const fs::path& path, std::time_t seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The entries of a host directory: no scratch file is ever left behind.
std::set<std::string> entriesOf(const fs::path& dir) {
    // A set, because directory_iterator promises no order. The listing does not go into
    // subdirectories, and a stray entry of any kind makes the comparison with the expected names
    // fail.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The mask can be read through umask only by setting it, so it is set to 0 and put back at once.
// It belongs to the whole process: a file created by another thread in between would get the wrong
// mode.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

constexpr std::time_t kOldStamp = 981201722;  // 2001-02-03, with nanoseconds below
// Not a multiple of 1000, so a copy that kept only whole seconds or microseconds would be caught.
constexpr long kOldNanoseconds = 123456789;

TEST(Destination, ShapingAndTheCurrentDirectoryText) {
    constexpr int kC = 2;
    struct Shape {
        const char* typed;
        const char* path;
        bool hasDriveLetter;
        int drive;
    };
    for (const Shape& c : {Shape{"SUB", "\\SUB\\", false, kC}, Shape{"SUB\\", "\\SUB\\", false, kC},
                           Shape{"\\A\\B", "\\A\\B\\", false, kC}, Shape{"A:", "A:\\", true, 0},
                           Shape{"a:SUB", "a:SUB\\", true, 0}, Shape{"", "\\", false, kC},
                           Shape{"/tmp/x", "/tmp/x/", false, kC}}) {
        const Destination d = shapeDestination(c.typed, kC);
        EXPECT_EQ(d.path, c.path) << c.typed;
        EXPECT_EQ(d.hasDriveLetter, c.hasDriveLetter) << c.typed;
        EXPECT_EQ(d.drive, c.drive) << c.typed;
    }
    struct Same {
        const char* typed;
        const char* current;
        bool same;
    };
    for (const Same& c :
         {Same{"\\", "", true}, Same{"C:", "", true}, Same{"c:sub", "SUB", true},
          Same{"\\Sub\\", "SUB", true}, Same{"SUB\\DEEP", "SUB\\DEEP", true},
          Same{"A:\\", "", false}, Same{"\\SUB\\DEEP", "SUB", false}, Same{"SUB", "", false}}) {
        EXPECT_EQ(namesCurrentDirectory(shapeDestination(c.typed, kC), kC, c.current), c.same)
            << c.typed << " from \\" << c.current;
    }
}

// Nothing tagged, or the prompt left with Esc after a path long enough to run
// past its frame: nothing is written, nothing is said, and the screen is as
// it was (row 1's free-space figure may move meanwhile).
TEST(CopyMove, WithNothingToDoTheScreenComesBackAsItWas) {
    struct Case {
        std::string typed;
        KeyCode end;
    };
    // The first case confirms a good destination with nothing tagged; the second types 65
    // characters and leaves with Esc.
    for (const Case& c : {Case{"SUB", key::Enter}, Case{std::string(65, 'X'), key::Esc}}) {
        OpsRig r;
        r.t.makeDirectory("SUB");
        for (int i = 0; i < 114; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%03d.TXT", i);
            r.t.writeFile(name, "x");
        }
        r.build();
        r.cursorTo("F050.TXT");
        // Taken after the cursor is placed, so that moving the bar is not counted as a difference.
        CellBuffer before = r.app().screen.video().cells;
        r.t.type(c.typed);
        r.t.key(c.end);
        // Calls the operation directly, as the keys queued above include the one that ends the
        // prompt, which is Esc in the second case.
        ASSERT_EQ(r.run([&] { return r.app().copyMove.copyOrMoveTagged(MoveMode::copy); }),
                  Refresh::none);
        CellBuffer after = r.app().screen.video().cells;
        for (int col = 0; col < kScreenCols; ++col) {
            // Cells are stored row by row, so row 1 starts at index kScreenCols. Blanking it in
            // both snapshots takes the free-space figure out of the comparison.
            before[kScreenCols + col] = after[kScreenCols + col] = Cell{};
        }
        EXPECT_TRUE(before == after) << c.typed;
        EXPECT_TRUE(r.t.beeps().empty());
        EXPECT_TRUE(entriesOf(r.t.hostPath("SUB")).empty());
        EXPECT_EQ(r.app().settings.destNameFill(), 0);
    }
}

TEST(CopyMove, DestinationsReachTheirDirectories) {
    struct Case {
        const char* start;  // on C:, where F.TXT is
        const char* typed;
        const char* lands;  // below the temporary root
    };
    // "SUB" typed in \OTHER must land in \SUB, not in \OTHER\SUB. "A:" means the root of A even
    // though its current directory is \DEEP, whereas "A:SUB" starts from \DEEP. The last case
    // finds IN from lower-case text.
    for (const Case& c :
         {Case{"\\OTHER", "SUB", "c/SUB/F.TXT"}, Case{"\\", "A:", "a/F.TXT"},
          Case{"\\", "A:SUB", "a/DEEP/SUB/F.TXT"}, Case{"\\", "d:\\in", "d/IN/F.TXT"}}) {
        OpsRig r;
        for (const char* dir : {"SUB", "OTHER/SUB"}) {
            r.t.makeDirectory(dir);
        }
        fs::create_directories(r.t.drivePath('A') / "DEEP/SUB");
        fs::create_directories(r.t.drivePath('D') / "IN");
        // Turns the starting directory into a host prefix: "\OTHER" becomes "OTHER/", and "\"
        // becomes an empty string.
        const std::string here = std::string(c.start + 1) + (c.start[1] != '\0' ? "/" : "");
        r.t.writeFile(here + "F.TXT", "contents");
        ASSERT_TRUE(r.files().changeDirectory(c.start));
        ASSERT_TRUE(r.files().changeDirectory("A:\\DEEP"));  // A:'s own, C: stays current
        r.build();
        r.tag({"F.TXT"});
        ASSERT_EQ(r.copyTo(MoveMode::copy, c.typed), Refresh::none) << c.typed;
        // The drives are sibling directories named by lower-case letters, so the path starts one
        // level above the root of C.
        EXPECT_EQ(readHost(r.t.root().parent_path() / c.lands), "contents") << c.typed;
        EXPECT_FALSE(r.t.fileExists("OTHER/SUB/F.TXT")) << c.typed;
        // A file that was copied loses its tag; the tests below rely on this to tell copied files
        // from skipped ones.
        EXPECT_FALSE(r.tagged("F.TXT")) << c.typed;
        EXPECT_TRUE(r.t.beeps().empty()) << c.typed;
    }
}

// Every size around the step size: one step more than full steps (a file of
// exactly one step takes a second one that finds nothing), the bytes, the
// permission bits and the modification time to the nanosecond.
TEST(CopyMove, CopiesAreExactInBytesModeAndTime) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{10240},
                                   kCopyBufferSize, kCopyBufferSize + 1, 3 * kCopyBufferSize + 7}) {
        OpsRig r;
        r.t.makeDirectory("SUB");
        const std::string bytes = bytesOf(size);
        r.t.writeFile("F.BIN", bytes);
        fs::permissions(r.t.hostPath("F.BIN"), fs::perms(0640));
        setStamp(r.t.hostPath("F.BIN"), kOldStamp, kOldNanoseconds);
        r.build();
        r.tag({"F.BIN"});
        ASSERT_EQ(r.copyTo(MoveMode::copy, "SUB"), Refresh::none) << size;
        EXPECT_TRUE(readHost(r.t.hostPath("SUB/F.BIN")) == bytes) << size;
        const struct stat copy = statOf(r.t.hostPath("SUB/F.BIN"));
        // The source's mode passes through the process umask. With a umask of 022 the copy has
        // 0640, with 077 it has 0600.
        EXPECT_EQ(copy.st_mode & 0777, 0640 & ~currentUmask()) << size;
        EXPECT_EQ(copy.st_mtim.tv_sec, kOldStamp) << size;
        EXPECT_EQ(copy.st_mtim.tv_nsec, kOldNanoseconds) << size;
        // An empty file still takes one step, a file of exactly kCopyBufferSize takes two, and 3 *
        // kCopyBufferSize + 7 bytes take four.
        EXPECT_EQ(r.files().copySteps, static_cast<int>(size / kCopyBufferSize) + 1) << size;
        EXPECT_EQ(entriesOf(r.t.hostPath("SUB")), std::set<std::string>{"F.BIN"}) << size;
    }
}

// A file listed under an alias, or under the upper-case form of its name, is
// copied under its own host name, and the overwrite question is about that
// exact name: a README.TXT already there is another file.
TEST(CopyMove, ACopyKeepsItsSourcesHostName) {
    OpsRig r;
    r.t.writeFile("Long Name.txt", "long");
    r.t.writeFile("readme.txt", "lower");
    r.t.writeFile("SUB/README.TXT", "upper");
    r.build();
    // Entries are tagged by their listed names: LONG_N~1.TXT stands for "Long Name.txt" and
    // README.TXT for "readme.txt".
    r.tag({"LONG_N~1.TXT", "README.TXT"});
    std::vector<std::string> progress;
    // Both files fit in one step, so there is one line for each. The second line is padded: 12
    // characters of label, 5 of path and 10 of name leave 3 blanks out of 30, which also proves
    // that the longer name before it was wiped.
    r.files().onCopyStep = [&] { progress.push_back(r.t.row(2).substr(3, 30)); };
    // No answer is queued, so a question would leave copyTo without a value and fail here.
    ASSERT_EQ(r.copyTo(MoveMode::copy, "\\SUB\\"), Refresh::none);  // no question asked
    EXPECT_EQ(r.t.readFile("SUB/Long Name.txt"), "long");
    EXPECT_EQ(r.t.readFile("SUB/readme.txt"), "lower");
    EXPECT_EQ(r.t.readFile("SUB/README.TXT"), "upper");
    EXPECT_EQ(progress, (std::vector<std::string>{"Copying to: \\SUB\\Long Name.txt",
                                                  "Copying to: \\SUB\\readme.txt   "}));
}

// Row 3 of the progress strip shows how much of the file is done.
TEST(CopyMove, ProgressOfALongFileShowsOnRowThree) {
    OpsRig r;
    r.t.writeFile("BIG.BIN", bytesOf(4 * kCopyBufferSize));
    r.t.makeDirectory("SUB");
    r.build();
    r.tag({"BIG.BIN"});
    std::vector<std::string> bars;
    std::uint8_t doneAttr = 0;
    r.files().onCopyStep = [&] {
        // The strip is 76 cells wide: 74 cells of track with an end cap on either side. The first
        // cell that fills up is at column 3, where the attribute is read.
        bars.push_back(r.t.row(3).substr(2, 76));
        doneAttr = r.t.cell(3, 3).attr;
    };
    ASSERT_EQ(r.copyTo(MoveMode::copy, "SUB"), Refresh::none);
    ASSERT_EQ(bars.size(), 5u);
    const std::string track = "\xB0" + std::string(74, '\xB2') + "\xB0";
    EXPECT_EQ(bars[0], track);  // as the first step is under way
    // Builds the expected bar: the cap, then the given number of line cells, then a block marking
    // the front. At 18 the block is at index 19; at 74 it is at index 75 and takes the place of
    // the right-hand cap.
    const auto done = [&](int cells) {
        std::string bar = track;
        bar.replace(1, static_cast<std::size_t>(cells), std::string(cells, '\xC4'));
        bar[static_cast<std::size_t>(cells) + 1] = '\xDB';
        return bar;
    };
    // The hook sees what earlier steps have done, so bars[1] shows one buffer out of four: 74 / 4
    // rounds down to 18. The fifth step finds no more data and already shows a full bar.
    EXPECT_EQ(bars[1], done(18));  // a quarter of 74
    EXPECT_EQ(bars[4], done(74));
    EXPECT_EQ(doneAttr, r.app().settings.mousePointerAttr());
}

TEST(CopyMove, OverwriteQuestionAnswers) {
    {
        OpsRig r;
        r.t.writeFile("A.TXT", "new A");
        r.t.writeFile("SUB/A.TXT", "old");
        r.build();
        r.tag({"A.TXT"});
        // An empty optional means the keys ran out while the operation was still waiting, which
        // differs from a finished run returning Refresh::none.
        EXPECT_FALSE(r.copyTo(MoveMode::copy, "SUB"));  // waits for the answer
        EXPECT_EQ(r.t.row(6).substr(9, 30), " File Exist!  Overwrite? (y/n)");
    }
    struct Case {
        KeyCode answer;
        const char* content;
        bool firstTagged, secondCopied;
    };
    // Y replaces the file and clears its tag. N keeps the old file and the tag but goes on to
    // B.TXT. Esc also keeps both and ends the walk, so B.TXT stays tagged and is not copied.
    for (const Case& c :
         {Case{key::ofChar('Y'), "new A", false, true}, Case{key::ofChar('n'), "old", true, true},
          Case{key::Esc, "old", true, false}}) {
        OpsRig r;
        r.t.writeFile("A.TXT", "new A");
        r.t.writeFile("B.TXT", "new B");
        r.t.writeFile("SUB/A.TXT", "old");
        r.build();
        r.tag({"A.TXT", "B.TXT"});
        // The leading 'x' is no valid answer and must leave the question standing.
        ASSERT_EQ(r.copyTo(MoveMode::copy, "SUB", {key::ofChar('x'), c.answer}), Refresh::none);
        EXPECT_EQ(r.t.readFile("SUB/A.TXT"), c.content);
        EXPECT_EQ(r.tagged("A.TXT"), c.firstTagged);
        EXPECT_EQ(r.t.fileExists("SUB/B.TXT"), c.secondCopied);
        EXPECT_EQ(r.tagged("B.TXT"), !c.secondCopied);
    }
}

// 100,000 bytes over a 10-byte file with 50,000 bytes free: refused before a
// byte is written, and the walk goes on.
TEST(CopyMove, NoRoomForAnOverwriteLeavesTheOldFile) {
    for (const MoveMode mode : {MoveMode::copy, MoveMode::move}) {
        OpsRig r;
        r.files().freeBytes = 50000;
        r.t.writeFile("A.TXT", bytesOf(100000));
        r.t.writeFile("B.TXT", "b");
        r.t.writeFile("SUB/A.TXT", "0123456789");
        r.build();
        r.tag({"A.TXT", "B.TXT"});
        r.watchPauses(6);
        // B.TXT still fits and is moved away, so the move asks for a fresh read although A.TXT was
        // refused. A copy leaves the listed directory as it was.
        const Refresh moved = mode == MoveMode::move ? Refresh::reread : Refresh::none;
        ASSERT_EQ(r.copyTo(mode, "SUB", {key::ofChar('y')}), moved);
        EXPECT_TRUE(r.pausedWith(
            9, mode == MoveMode::copy ? "No room to copy file!" : "No room to move file!"));
        EXPECT_EQ(r.beepsOf(BeepKind::error), 1u);
        EXPECT_EQ(r.t.readFile("SUB/A.TXT"), "0123456789");
        EXPECT_TRUE(r.tagged("A.TXT"));
        EXPECT_EQ(r.t.readFile("A.TXT").size(), 100000u);
        EXPECT_EQ(r.t.readFile("SUB/B.TXT"), "b");
        EXPECT_EQ(entriesOf(r.t.hostPath("SUB")), (std::set<std::string>{"A.TXT", "B.TXT"}));
    }
}

// A write that stores fewer bytes than asked: the partial copy goes, an older
// destination stays whole, the source stays (and stays tagged).
TEST(CopyMove, AShortWriteRemovesThePartialCopy) {
    struct Case {
        MoveMode mode;
        bool existing;
    };
    // The third case shows that new bytes do not go straight into an existing file: the write
    // breaks off part way and "old" is still intact afterwards.
    for (const Case& c :
         {Case{MoveMode::copy, false}, Case{MoveMode::move, false}, Case{MoveMode::copy, true}}) {
        OpsRig r;
        const std::string bytes = bytesOf(200000);
        r.t.writeFile("A.TXT", bytes);
        r.t.makeDirectory("SUB");
        if (c.existing) {
            r.t.writeFile("SUB/A.TXT", "old");
        }
        r.build();
        r.tag({"A.TXT"});
        r.watchPauses(6);
        // Declared outside the block so that the result outlives the limit.
        std::optional<Refresh> refresh;
        {
            // Keeps files to 65,536 bytes, well below the 200,000 of the source, for the life of
            // this object. The block ends it before the checks.
            const FileSizeLimit nearlyFull(64 * 1024);
            // The 'y' is meant for the overwrite question, which can come up only in the case with
            // an existing file.
            refresh = r.copyTo(c.mode, "SUB", {key::ofChar('y')});
        }
        // Running out of space in the middle of a write is reported as diskFull, unlike a refusal
        // known beforehand, after which the walk simply continues.
        EXPECT_EQ(refresh, Refresh::diskFull);
        EXPECT_TRUE(r.pausedWith(
            9, c.mode == MoveMode::copy ? "No room to copy file!" : "No room to move file!"));
        EXPECT_EQ(r.t.readFile("A.TXT"), bytes);
        EXPECT_TRUE(r.tagged("A.TXT"));
        EXPECT_EQ(entriesOf(r.t.hostPath("SUB")),
                  c.existing ? std::set<std::string>{"A.TXT"} : std::set<std::string>{});
        if (c.existing) {
            EXPECT_EQ(r.t.readFile("SUB/A.TXT"), "old");
        }
    }
}

// A directory on a file system of its own (the tmpfs at /dev/shm), removed
// at the end: a copy into it cannot be made in the kernel and goes through
// the buffer.
class OtherFileSystem {
public:
    OtherFileSystem() {
        std::string pattern = "/dev/shm/qv-copy-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~OtherFileSystem() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    OtherFileSystem(const OtherFileSystem&) = delete;
    OtherFileSystem& operator=(const OtherFileSystem&) = delete;
    const fs::path& path() const { return path_; }
    // Made, and on another device than the given directory.
    bool apartFrom(const fs::path& dir) const {
        struct stat here {};
        struct stat there {};
        return !path_.empty() && ::stat(dir.c_str(), &here) == 0 &&
               ::stat(path_.c_str(), &there) == 0 && here.st_dev != there.st_dev;
    }

private:
    fs::path path_;
};

// A full disk met outside the kernel's copy, or reported only as the copy is
// closed, is the short write as well: "No room", the partial copy gone, the
// next file copied; the notice afterwards when the full one was the last.
TEST(CopyMove, AFullDiskIsAShortWriteOnEveryPath) {
    struct Case {
        const char* what;
        MoveMode mode;
        const char* full;  // 100,000 bytes that do not fit
        const char* fits;  // 7 bytes
        bool fullAtClose;  // the disk says so only at the close
    };
    for (const Case& c :
         {Case{"copy, the full file first", MoveMode::copy, "A.TXT", "B.TXT", false},
          Case{"move, the full file last", MoveMode::move, "B.TXT", "A.TXT", false},
          Case{"copy, full at the close", MoveMode::copy, "B.TXT", "A.TXT", true}}) {
        SCOPED_TRACE(c.what);
        OtherFileSystem other;
        OpsRig r({'A'}, [&](PosixConfig& config) { config.drives['D'] = other.path().string(); });
        if (!requireOrSkip(other.apartFrom(r.t.root()), "a tmpfs at /dev/shm apart from /tmp",
                           "mount one there")) {
            return;
        }
        const std::string bytes = bytesOf(100000);
        r.t.writeFile(c.full, bytes);
        r.t.writeFile(c.fits, "7 bytes");
        if (c.fullAtClose) {
            r.files().fullAtFinish = c.full;
        }
        r.build();
        r.tag({"A.TXT", "B.TXT"});
        r.watchPauses(6);
        std::optional<Refresh> refresh;
        {
            const FileSizeLimit nearlyFull(c.fullAtClose ? RLIM_INFINITY : 64 * 1024);
            refresh = r.copyTo(c.mode, "D:");
        }
        const bool fullLast = std::string_view(c.full) == "B.TXT";
        Refresh expected = fullLast ? Refresh::diskFull : Refresh::none;
        if (c.mode == MoveMode::move) {
            expected |= Refresh::reread;
        }
        EXPECT_EQ(refresh, expected);
        EXPECT_TRUE(r.pausedWith(
            9, c.mode == MoveMode::copy ? "No room to copy file!" : "No room to move file!"));
        EXPECT_EQ(entriesOf(other.path()), std::set<std::string>{c.fits});
        EXPECT_EQ(readHost(other.path() / c.fits), "7 bytes");
        EXPECT_EQ(r.t.readFile(c.full), bytes);
        EXPECT_TRUE(r.tagged(c.full));
    }
}

TEST(CopyMove, TheMainLoopShowsTheDiskFullNotice) {
    OpsRig r;
    r.t.writeFile("A.TXT", bytesOf(200000));
    r.t.makeDirectory("SUB");
    // SUB, then A.TXT: tag it, then File, Copy.
    for (const KeyCode k : {key::Down, key::Space, key::ofChar('f'), key::ofChar('c')}) {
        r.t.sim().mouseMove(0, 0);  // each key after the loop's flush of type-ahead
        r.t.key(k);
    }
    r.t.type("SUB");
    r.t.key(key::Enter);
    // Must come after A.TXT is written, as its 200,000 bytes would not fit under the limit either.
    const FileSizeLimit nearlyFull(64 * 1024);
    // None of the queued keys leaves the program, so the loop is stopped when input runs out, with
    // the notice still on the screen.
    EXPECT_TRUE(r.t.run([&] { r.app().mainLoop.run(); }));
    EXPECT_EQ(r.t.row(2).substr(4, 30), " DISK FULL! Save not complete.");
    EXPECT_TRUE(entriesOf(r.t.hostPath("SUB")).empty());
}

// A write that fails, or a destination that cannot be made: the message waits
// for a key and the operation ends, losing nothing.
TEST(CopyMove, WriteErrorsEndTheOperation) {
    struct Case {
        MoveMode mode;
        const char* typed;
        int failingStep;
        std::optional<KeyCode> overwrite;  // SUB\A.TXT is there
    };
    // The source needs three steps, so a failing step strikes before the copy is complete. The
    // step -1 matches none: with NOWHERE the missing directory alone must cause the error.
    for (const Case& c : {Case{MoveMode::copy, "SUB", 1, key::ofChar('y')},
                          Case{MoveMode::move, "SUB", 1, key::ofChar('y')},
                          Case{MoveMode::copy, "NOWHERE", -1, std::nullopt}}) {
        const std::string bytes = bytesOf(2 * kCopyBufferSize + 5);
        // Each case runs twice: once without a further key, to find the message waiting, and once
        // with Space, to see how the operation ends.
        for (const bool keyPressed : {false, true}) {
            OpsRig r;
            r.t.writeFile("A.TXT", bytes);
            r.t.writeFile("B.TXT", "b");
            r.t.writeFile("SUB/A.TXT", "old");
            r.files().failingCopyStep = c.failingStep;
            r.build();
            r.tag({"A.TXT", "B.TXT"});
            // Order matters: the overwrite answer is read first, and the key that dismisses the
            // error message comes after it.
            std::vector<KeyCode> then;
            if (c.overwrite) {
                then.push_back(*c.overwrite);
            }
            if (keyPressed) {
                then.push_back(key::Space);
            }
            const std::optional<Refresh> refresh = r.copyTo(c.mode, c.typed, then);
            if (!keyPressed) {
                EXPECT_FALSE(refresh) << c.typed;  // waits for a key
                EXPECT_EQ(r.t.row(2).substr(3, 29), "WRITE ERROR!  Disk in drive? ") << c.typed;
                continue;
            }
            // Even the move returns none, because no file had left the directory when the error
            // ended it.
            EXPECT_EQ(refresh, Refresh::none) << c.typed;
            EXPECT_EQ(r.t.readFile("SUB/A.TXT"), "old") << c.typed;
            EXPECT_EQ(entriesOf(r.t.hostPath("SUB")), std::set<std::string>{"A.TXT"}) << c.typed;
            EXPECT_EQ(r.t.readFile("A.TXT"), bytes) << c.typed;
            EXPECT_TRUE(r.tagged("A.TXT")) << c.typed;
            EXPECT_TRUE(r.tagged("B.TXT")) << c.typed;  // the operation ended
        }
    }
}

TEST(CopyMove, NewCopyDateOnlyOneKeepsTheTimeOfCopying) {
    for (const std::uint8_t setting : std::initializer_list<std::uint8_t>{0, 1, 2}) {
        OpsRig r;
        r.t.writeFile("A.TXT", "a");
        r.t.makeDirectory("SUB");
        setStamp(r.t.hostPath("A.TXT"), kOldStamp, kOldNanoseconds);
        r.app().settings.setNewCopyDate(setting);
        r.build();
        r.tag({"A.TXT"});
        ASSERT_EQ(r.copyTo(MoveMode::copy, "SUB"), Refresh::none);
        const struct stat copy = statOf(r.t.hostPath("SUB/A.TXT"));
        if (setting == 1) {
            EXPECT_GT(copy.st_mtim.tv_sec, kOldStamp + 3600 * 24 * 365);
        } else {
            EXPECT_EQ(copy.st_mtim.tv_sec, kOldStamp) << int{setting};
            EXPECT_EQ(copy.st_mtim.tv_nsec, kOldNanoseconds) << int{setting};
        }
    }
}

// Esc stops the file under way too, whose copy goes (an older destination
// stays as it was); pressed as a file's last bytes go, it ends the walk
// before the next file.
TEST(CopyMove, EscStopsTheFileUnderWayAndTheWalk) {
    struct Case {
        const char* what;
        int escAfterStep;  // A.TXT takes steps 1 to 3
        bool copied;
    };
    for (const Case& c : {Case{"during the file", 1, false}, Case{"at its end", 3, true}}) {
        SCOPED_TRACE(c.what);
        OpsRig r;
        const std::string bytes = bytesOf(2 * kCopyBufferSize + 3);
        r.t.writeFile("A.TXT", bytes);
        r.t.writeFile("B.TXT", "b");
        r.t.writeFile("SUB/A.TXT", "old");
        r.build();
        r.tag({"A.TXT", "B.TXT"});
        r.files().onCopyStep = [&] {
            if (r.files().copySteps == c.escAfterStep) {
                r.t.sim().typeAhead(key::Esc);
            }
        };
        ASSERT_EQ(r.copyTo(MoveMode::copy, "SUB", {key::ofChar('y')}), Refresh::none);
        EXPECT_EQ(r.t.readFile("SUB/A.TXT"), c.copied ? bytes : "old");
        EXPECT_EQ(r.tagged("A.TXT"), !c.copied);
        EXPECT_EQ(entriesOf(r.t.hostPath("SUB")), std::set<std::string>{"A.TXT"});
        EXPECT_TRUE(r.tagged("B.TXT"));
    }
}

TEST(CopyMove, AMoveTakesTheSourcesAwayAndAsksForAFreshRead) {
    OpsRig r;
    r.t.writeFile("A.TXT", "a");
    r.t.writeFile("B.TXT", "b");
    r.t.writeFile("KEEP.TXT", "k");
    r.t.makeDirectory("SUB");
    r.build();
    r.tag({"A.TXT", "B.TXT"});
    std::vector<std::string> progress;
    // A move runs through the same copy steps, so the hook sees it too. The double space in
    // "Moving  to:" makes the label as long as "Copying to:", and the path starts in the same
    // column.
    r.files().onCopyStep = [&] { progress.push_back(r.t.row(2).substr(3, 22)); };
    ASSERT_EQ(r.copyTo(MoveMode::move, "SUB"), Refresh::reread);
    EXPECT_EQ(progress,
              (std::vector<std::string>{"Moving  to: \\SUB\\A.TXT", "Moving  to: \\SUB\\B.TXT"}));
    EXPECT_EQ(entriesOf(r.t.root()), (std::set<std::string>{"KEEP.TXT", "SUB"}));
    EXPECT_EQ(r.t.readFile("SUB/A.TXT"), "a");
    EXPECT_EQ(r.t.readFile("SUB/B.TXT"), "b");
}

// The source file itself, reached under another name: refused before it is
// touched, even by a move.
TEST(CopyMove, TheSameFileUnderAnotherNameIsRefused) {
    struct Case {
        const char* how;
        const char* start;
        const char* typed;
    };
    // Points drive D at the host directory of C, so one file can be reached through two drive
    // letters.
    const auto sameDrive = [](PosixConfig& config) { config.drives['D'] = config.drives['C']; };
    // As text, \LINK and D: do not match the current directory, so those cases must be recognised
    // by the identity of the files. A move is the hardest test: a missed match could cost the only
    // copy.
    for (const Case& c :
         {Case{"symbolic link", "\\", "\\LINK"}, Case{"letter case", "\\My Files", "\\MY FILES"},
          Case{"host name of an alias", "\\My Files", "\\My Files"},
          Case{"second drive", "\\", "D:"}}) {
        OpsRig r({}, sameDrive);
        const std::string bytes = bytesOf(5000);
        r.t.writeFile("A.TXT", bytes);
        r.t.writeFile("My Files/A.TXT", bytes);
        // The link's target is ".", so it leads back to the directory that holds it, the root of
        // C.
        fs::create_directory_symlink(".", r.t.hostPath("LINK"));
        ASSERT_TRUE(r.files().changeDirectory(c.start)) << c.how;
        r.build();
        r.tag({"A.TXT"});
        r.watchPauses(2);
        ASSERT_EQ(r.copyTo(MoveMode::move, c.typed), Refresh::none) << c.how;
        EXPECT_TRUE(r.pausedWith(3, "Cannot copy file to itself!")) << c.how;
        EXPECT_EQ(r.beepsOf(BeepKind::error), 1u) << c.how;
        EXPECT_EQ(r.t.readFile(std::string(c.start + 1) + (c.start[1] ? "/" : "") + "A.TXT"), bytes)
            << c.how;
        EXPECT_TRUE(r.tagged("A.TXT")) << c.how;
        EXPECT_EQ(r.files().copySteps, 0) << c.how;
    }
}

// The current directory typed as text is refused before any file.
TEST(CopyMove, TheCurrentDirectoryAsTextIsRefusedAtOnce) {
    struct Case {
        const char* start;
        const char* typed;
    };
    // A.TXT exists in both directories, so it can be tagged from either start. The step count of 0
    // below shows that the refusal came before any copying.
    for (const Case& c :
         {Case{"\\", "\\"}, Case{"\\", "c:"}, Case{"\\SUB", "c:sub"}, Case{"\\SUB", "\\Sub\\"}}) {
        OpsRig r;
        r.t.writeFile("SUB/A.TXT", "a");
        r.t.writeFile("A.TXT", "a");
        ASSERT_TRUE(r.files().changeDirectory(c.start));
        r.build();
        r.tag({"A.TXT"});
        r.watchPauses(2);
        ASSERT_EQ(r.copyTo(MoveMode::copy, c.typed), Refresh::none) << c.typed;
        EXPECT_TRUE(r.pausedWith(3, "Cannot copy file to itself!")) << c.typed;
        EXPECT_TRUE(r.tagged("A.TXT")) << c.typed;
        EXPECT_EQ(r.files().copySteps, 0) << c.typed;
    }
}

// A source gone since it was listed: N goes on with the next file, Q or Esc
// end the operation; other keys are ignored.
TEST(CopyMove, ASourceThatCannotBeOpenedAsksWhatNext) {
    struct Case {
        std::optional<KeyCode> answer;
        bool nextCopied;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{key::ofChar('n'), true},
                          Case{key::ofChar('Q'), false}, Case{key::Esc, false}}) {
        OpsRig r;
        r.t.writeFile("A.TXT", "a");
        r.t.writeFile("B.TXT", "b");
        r.t.makeDirectory("SUB");
        r.build();
        r.tag({"A.TXT", "B.TXT"});
        // Removed after build(), so the list still shows the entry and its tag while the host no
        // longer has the file.
        fs::remove(r.t.hostPath("A.TXT"));
        if (!c.answer) {
            EXPECT_FALSE(r.copyTo(MoveMode::copy, "SUB", {key::ofChar('x')}));
            EXPECT_EQ(r.t.row(2).substr(3, 37), "Can't find file! [N]ext file   [Q]uit");
            continue;
        }
        EXPECT_EQ(r.copyTo(MoveMode::copy, "SUB", {key::ofChar('x'), *c.answer}), Refresh::none);
        EXPECT_EQ(r.t.fileExists("SUB/B.TXT"), c.nextCopied);
        EXPECT_EQ(r.tagged("B.TXT"), !c.nextCopied);
    }
}

// Afterwards: the strip's rows as before, the slots in the colours of their
// marks (a skipped file still tagged) and the cursor bar where it was.
TEST(CopyMove, TheListIsShownAgainAsItWasLessTheTags) {
    OpsRig r;
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
        r.t.writeFile(name, name, FileStamp{});  // not today's: plain slots
    }
    r.t.writeFile("SUB/B.TXT", "old");
    r.build();
    r.tag({"A.TXT", "B.TXT", "C.TXT"});
    r.cursorTo("C.TXT");
    // Taken with tags and cursor already in place, so that only the operation can account for a
    // difference. Only the text of the strip is compared; the colours are checked on the slots.
    std::vector<std::string> before;
    for (int row = 2; row <= 4; ++row) {
        before.push_back(r.t.row(row));
    }
    // B.TXT is the one name already in SUB, so the single 'n' answers the only question.
    ASSERT_EQ(r.copyTo(MoveMode::copy, "SUB", {key::ofChar('n')}), Refresh::none);
    for (int row = 2; row <= 4; ++row) {
        EXPECT_EQ(r.t.row(row), before[static_cast<std::size_t>(row - 2)]) << row;
    }
    const SettingsRecord& s = r.app().settings;
    // Three outcomes side by side: A.TXT was copied and is plain again, B.TXT was skipped and
    // keeps its mark colour, and C.TXT has the cursor bar.
    EXPECT_EQ(r.t.cell(r.slotOf("A.TXT").row, 1).attr, s.normal());
    EXPECT_EQ(r.t.cell(r.slotOf("B.TXT").row, 1).attr, s.mark());
    EXPECT_EQ(r.t.cell(r.slotOf("C.TXT").row, 1).attr, s.cursor());
    EXPECT_EQ(r.app().listPage.cursor, r.slotOf("C.TXT"));
    EXPECT_EQ(r.t.row(0).substr(1, 16), " QUENVARIL V6.3 ");
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Permissions that root passes through; ctest runs this suite as an ordinary user.
class CopyMoveAsUser : public ::testing::Test {
protected:
    // Looks at the effective user, whose rights decide file access. Ending the test here, in
    // SetUp, keeps its body from running as root, where the expected refusals would not occur.
    void SetUp() override {
        (void)requireOrSkip(::geteuid() != 0, "an ordinary user, as root may write every file",
                            "run it through ctest's AsUser entry");
    }
};

TEST_F(CopyMoveAsUser, FailuresOfAccessSayWhichSide) {
    struct Case {
        const char* what;
        const char* locked;  // its permissions taken away before the copy
        fs::perms left;
        const char* shown;  // at (2,3)
    };
    // The destination case locks the file but leaves SUB writable, so the host would allow the
    // name to be replaced. The refusal must come from the mode of the file itself.
    for (const Case& c : {Case{"unreadable source", "A.TXT", fs::perms::none,
                               "Path not found [N]ext file   [Q]uit"},
                          Case{"read-only destination", "SUB/A.TXT", fs::perms(0444),
                               "WRITE PROTECT ON / Too many Files"}}) {
        OpsRig r;
        r.t.writeFile("A.TXT", "new");
        r.t.writeFile("SUB/A.TXT", "old");
        // Done after both files are written, since a locked file could not be filled, and before
        // build() reads the directory.
        fs::permissions(r.t.hostPath(c.locked), c.left);
        r.build();
        r.tag({"A.TXT"});
        EXPECT_FALSE(r.copyTo(MoveMode::copy, "SUB", {key::ofChar('y')})) << c.what;
        EXPECT_EQ(r.t.row(2).substr(3, std::string_view(c.shown).size()), c.shown) << c.what;
        EXPECT_EQ(r.t.readFile("SUB/A.TXT"), "old") << c.what;
    }
}

// A moved source that cannot be deleted stays beside its copy, without a word.
TEST_F(CopyMoveAsUser, AReadOnlySourceOfAMoveStays) {
    OpsRig r;
    r.t.writeFile("A.TXT", "a");
    r.t.makeDirectory("SUB");
    fs::permissions(r.t.hostPath("A.TXT"), fs::perms(0444));
    r.build();
    r.tag({"A.TXT"});
    // The copy was completed, so the move reports a fresh read as usual even though the source is
    // still there. Its directory is writable; it is the file's own read-only mode that keeps it.
    EXPECT_EQ(r.copyTo(MoveMode::move, "SUB"), Refresh::reread);
    EXPECT_EQ(r.t.readFile("SUB/A.TXT"), "a");
    EXPECT_EQ(r.t.readFile("A.TXT"), "a");
    EXPECT_TRUE(r.t.beeps().empty());
}

}  // namespace
}  // namespace qv::test
