// The DOS file calls read ahead and write behind in large pieces, the full
// pieces written by a thread of their own: every sequence of calls answers as
// plain host calls on a twin file do, and a write that fails late is reported
// by a later write or by the close.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "platform/host/posix/dos_stamp.h"
#include "platform/host/posix/posix_dos_files.h"
#include "platform/posix_temp_tree.h"
#include "support/file_size_limit.h"

namespace qv {
namespace {

using test::FileSizeLimit;
using test::TempTree;

enum class Op {
    openRead,
    openWrite,
    create,
    read,
    write,
    seekStart,
    seekCurrent,
    seekEnd,
    commit,
    close,
    listedSize
};

struct Step {
    Op op;
    int slot = 0;        // which of two handles
    std::int64_t n = 0;  // bytes, or the seek's offset
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

constexpr std::int64_t kPiece = static_cast<std::int64_t>(kHostIoPiece);
constexpr std::size_t kFileSize = 3 * kHostIoPiece + 3000;  // three pieces and more
constexpr std::int64_t kBlock = 2560;                       // what a print run reads and writes
constexpr int kBlocksPastAPiece = static_cast<int>(kPiece / kBlock) + 5;

std::string patterned(std::size_t size, unsigned seed) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>((i * 131 + seed * 17 + i / 251) & 0xFF);
    }
    return text;
}

// The same calls as plain host calls: what the DOS view must answer.
class HostTwin {
public:
    explicit HostTwin(std::string path) : path_(std::move(path)) {}
    ~HostTwin() {
        for (int fd : fds_) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    // Success, with the count or position, and the bytes read.
    struct Answer {
        bool ok = false;
        std::uint64_t value = 0;
        std::string bytes;
        bool operator==(const Answer&) const = default;
    };

    Answer apply(const Step& step, const std::string& data) {
        int& fd = fds_[static_cast<std::size_t>(step.slot)];
        Answer a;
        switch (step.op) {
            case Op::openRead:
            case Op::openWrite:
            case Op::create: {
                const int flags = step.op == Op::openRead    ? O_RDONLY
                                  : step.op == Op::openWrite ? O_WRONLY
                                                             : O_WRONLY | O_TRUNC;
                fd = ::open(path_.c_str(), flags);
                a.ok = fd >= 0;
                break;
            }
            case Op::read: {
                a.bytes.resize(static_cast<std::size_t>(step.n));
                std::size_t got = 0;
                ssize_t n = 1;
                while (got < a.bytes.size() && n > 0) {
                    n = ::read(fd, a.bytes.data() + got, a.bytes.size() - got);
                    got += n > 0 ? static_cast<std::size_t>(n) : 0;
                }
                a.ok = n >= 0;
                a.bytes.resize(got);
                a.value = got;
                break;
            }
            case Op::write:
                a.ok = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
                a.value = data.size();
                break;
            case Op::seekStart:
            case Op::seekCurrent:
            case Op::seekEnd: {
                const int whence = step.op == Op::seekStart     ? SEEK_SET
                                   : step.op == Op::seekCurrent ? SEEK_CUR
                                                                : SEEK_END;
                const off_t at = ::lseek(fd, static_cast<off_t>(step.n), whence);
                a.ok = at >= 0;
                a.value = a.ok ? static_cast<std::uint64_t>(at) : 0;
                break;
            }
            case Op::commit:
                a.ok = ::fsync(fd) == 0;
                break;
            case Op::close:
                a.ok = ::close(fd) == 0;
                fd = -1;
                break;
            case Op::listedSize: {
                struct stat st {};
                a.ok = ::stat(path_.c_str(), &st) == 0;
                a.value = static_cast<std::uint64_t>(st.st_size);
                break;
            }
        }
        return a;
    }

private:
    std::string path_;
    std::array<int, 2> fds_{-1, -1};
};

HostTwin::Answer applyDos(PosixDosFiles& files, std::array<FileHandle, 2>& handles,
                          const Step& step, const std::string& data) {
    FileHandle& h = handles[static_cast<std::size_t>(step.slot)];
    HostTwin::Answer a;
    std::size_t count = 0;
    std::uint64_t position = 0;
    switch (step.op) {
        case Op::openRead:
        case Op::openWrite:
            a.ok = static_cast<bool>(files.open(
                "DATA.BIN", step.op == Op::openRead ? OpenMode::read : OpenMode::write, h));
            break;
        case Op::create:
            a.ok = static_cast<bool>(files.create("DATA.BIN", h));
            break;
        case Op::read:
            a.bytes.resize(static_cast<std::size_t>(step.n));
            a.ok = static_cast<bool>(files.read(h, a.bytes.data(), a.bytes.size(), count));
            a.bytes.resize(count);
            a.value = count;
            break;
        case Op::write:
            a.ok = static_cast<bool>(files.write(h, data.data(), data.size(), count)) &&
                   count == data.size();
            a.value = count;
            break;
        case Op::seekStart:
        case Op::seekCurrent:
        case Op::seekEnd: {
            const SeekFrom from = step.op == Op::seekStart     ? SeekFrom::start
                                  : step.op == Op::seekCurrent ? SeekFrom::current
                                                               : SeekFrom::end;
            a.ok = static_cast<bool>(files.seek(h, step.n, from, position));
            a.value = a.ok ? position : 0;
            break;
        }
        case Op::commit:
            a.ok = static_cast<bool>(files.commit(h));
            break;
        case Op::close:
            a.ok = static_cast<bool>(files.close(h));
            break;
        case Op::listedSize: {
            FindData found;
            a.ok = static_cast<bool>(files.findFirst("DATA.BIN", 0, found));
            a.value = found.size;
            files.findClose(found);
            break;
        }
    }
    return a;
}

std::vector<Step> repeated(Step step, int times) {
    return std::vector<Step>(static_cast<std::size_t>(times), step);
}

std::vector<Step> joined(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(PosixBufferedIo, EverySequenceAnswersAsPlainHostCalls) {
    const std::vector<Sequence> sequences = {
        {"reads of every size across the pieces",
         joined({{{Op::openRead}, {Op::read, 0, 1}},
                 repeated({Op::read, 0, kBlock}, kBlocksPastAPiece),
                 {{Op::read, 0, kPiece + 4000},
                  {Op::read, 0, kPiece + 30000},
                  {Op::read, 0, 10},
                  {Op::close}}})},
        {"seeks into and out of the bytes read ahead",
         {{Op::openRead},
          {Op::read, 0, 3000},
          {Op::seekCurrent, 0, -2000},
          {Op::read, 0, 10},
          {Op::seekStart, 0, kPiece - 6},
          {Op::read, 0, 20},
          {Op::seekCurrent, 0, 0},
          {Op::seekEnd, 0, -5},
          {Op::read, 0, 100},
          {Op::seekCurrent, 0, -2 * static_cast<std::int64_t>(kFileSize)},
          {Op::read, 0, 5},
          {Op::seekStart, 0, static_cast<std::int64_t>(kFileSize) + 100000},
          {Op::read, 0, 5},
          {Op::close}}},
        {"writes held back and written behind, a seek and writes over them",
         joined({{{Op::openWrite}, {Op::write, 0, 100}},
                 repeated({Op::write, 0, kBlock}, 2 * kBlocksPastAPiece),
                 {{Op::seekCurrent, 0, 0},
                  {Op::seekStart, 0, 50},
                  {Op::write, 0, 10},
                  {Op::write, 0, kPiece + 4000},
                  {Op::seekEnd, 0, 0},
                  {Op::write, 0, 5},
                  {Op::commit},
                  {Op::write, 0, 7},
                  {Op::close}}})},
        {"a file created and written, listed on the way",
         joined({{{Op::create}, {Op::write, 0, 1000}, {Op::listedSize}},
                 repeated({Op::write, 0, kBlock}, kBlocksPastAPiece),
                 {{Op::listedSize},
                  {Op::write, 0, 3000},
                  {Op::seekEnd, 0, 0},
                  {Op::close},
                  {Op::listedSize}}})},
        {"a reader, then a writer on its file",
         {{Op::openRead, 0},
          {Op::read, 0, 2560},
          {Op::openWrite, 1},
          {Op::seekStart, 1, 2560},
          {Op::write, 1, 5000},
          {Op::read, 0, 5000},
          {Op::close, 1},
          {Op::read, 0, 10},
          {Op::close, 0}}},
        {"a writer, then its file created afresh",
         {{Op::openWrite, 0},
          {Op::write, 0, 3000},
          {Op::create, 1},
          {Op::write, 1, 100},
          {Op::close, 0},
          {Op::close, 1}}},
        {"a writer, then a reader on its file",
         {{Op::create, 0},
          {Op::write, 0, 3000},
          {Op::openRead, 1},
          {Op::read, 1, 5000},
          {Op::write, 0, 200},
          {Op::read, 1, 300},
          {Op::close, 0},
          {Op::close, 1}}},
    };
    for (const Sequence& sequence : sequences) {
        TempTree dosTree;
        TempTree hostTree;
        const std::string initial = patterned(kFileSize, 0);
        dosTree.file("DATA.BIN", initial);
        hostTree.file("DATA.BIN", initial);
        PosixConfig config;
        config.drives = {{'C', dosTree.path()}};
        config.startDirectory = dosTree.path();
        {
            PosixDosFiles files(config);
            HostTwin twin(hostTree / "DATA.BIN");
            std::array<FileHandle, 2> handles{kNoHandle, kNoHandle};
            for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
                const Step& step = sequence.steps[i];
                const std::string data =
                    step.op == Op::write
                        ? patterned(static_cast<std::size_t>(step.n), static_cast<unsigned>(i + 1))
                        : std::string();
                const HostTwin::Answer want = twin.apply(step, data);
                const HostTwin::Answer got = applyDos(files, handles, step, data);
                ASSERT_EQ(got.ok, want.ok) << sequence.name << ", step " << i;
                ASSERT_EQ(got.value, want.value) << sequence.name << ", step " << i;
                ASSERT_TRUE(got.bytes == want.bytes) << sequence.name << ", step " << i;
            }
        }
        EXPECT_TRUE(dosTree.read("DATA.BIN") == hostTree.read("DATA.BIN")) << sequence.name;
    }
}

class PosixHeldWrites : public ::testing::Test {
protected:
    PosixConfig config() {
        PosixConfig c;
        c.drives = {{'C', tree.path()}};
        c.startDirectory = tree.path();
        c.lpt1 = tree / "lpt1.out";
        return c;
    }
    TempTree tree;
};

// What a disk that fills up shows: as DOS, the write that finds it full is
// written short; held bytes find it full later, at the next write or the close.
TEST_F(PosixHeldWrites, AWriteThatFailsWhenFlushedIsReportedByTheNextWriteOrTheClose) {
    const std::string block(600, 'b');
    const std::string big(kHostIoPiece, 'g');
    PosixDosFiles files(config());
    {
        const test::FileSizeLimit limit(1000);
        struct Case {
            const char* name;
            bool laterWrite;
        };
        for (const Case c : {Case{"by the close", false}, Case{"by the next write", true}}) {
            FileHandle h = kNoHandle;
            ASSERT_TRUE(files.create("FULL.BIN", h));
            std::size_t written = 0;
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(files.write(h, block.data(), block.size(), written));
                EXPECT_EQ(written, block.size()) << c.name;  // held: the disk is not asked
            }
            if (c.laterWrite) {
                EXPECT_TRUE(files.write(h, big.data(), big.size(), written));
                EXPECT_EQ(written, 0u) << "the next write is written short";
                EXPECT_TRUE(files.close(h)) << "reported once";
            } else {
                EXPECT_EQ(files.close(h).error, dos::diskFull);
            }
        }
        // A port written to a file: the late failure is a failed close.
        FileHandle port = kNoHandle;
        ASSERT_TRUE(files.open("LPT1", OpenMode::write, port));
        std::size_t written = 0;
        ASSERT_TRUE(files.write(port, big.data(), 2000, written));
        EXPECT_EQ(files.close(port).error, dos::writeFault);
    }
    EXPECT_EQ(tree.read("FULL.BIN"), std::string(1000, 'b'));
}

// Writes text block by block, as a print run does; false at the first write
// that fails or comes back short.
bool writeInBlocks(PosixDosFiles& files, FileHandle h, const std::string& text) {
    for (std::size_t at = 0; at < text.size(); at += kBlock) {
        const std::size_t n = std::min<std::size_t>(kBlock, text.size() - at);
        std::size_t written = 0;
        if (!files.write(h, text.data() + at, n, written) || written != n) {
            return false;
        }
    }
    return true;
}

// Full pieces go out in the background while more are held: a piece that the
// disk takes only part of is reported once, by the write that hands on the
// next piece or by the close, and nothing written after it reaches the file.
// A port written to a file reports it as a failed write.
TEST_F(PosixHeldWrites, APieceWrittenInTheBackgroundFailsAtALaterWriteOrTheClose) {
    const std::size_t limit = kHostIoPiece + 1000;  // inside the second piece
    struct Case {
        const char* name;
        bool port;
        std::size_t pieces;  // written, in blocks
        bool reportedByWrite;
        std::uint16_t closeError;  // 0: the close succeeds
    };
    const Case cases[] = {
        {"a file, by the close", false, 2, false, dos::diskFull},
        {"a file, by a later write", false, 4, true, 0},
        {"a port, by the close", true, 2, false, dos::writeFault},
        {"a port, by a later write", true, 4, true, 0},
    };
    const std::string text = patterned(4 * kHostIoPiece, 3);
    for (const Case& c : cases) {
        TempTree written;
        PosixConfig config = this->config();
        config.lpt1 = written / "printed.txt";
        PosixDosFiles files(config);
        {
            const FileSizeLimit nearlyFull(limit);
            FileHandle h = kNoHandle;
            ASSERT_TRUE(c.port ? files.open("LPT1", OpenMode::write, h)
                               : files.create("FULL.BIN", h));
            const std::string part = text.substr(0, c.pieces * kHostIoPiece - 1000);
            EXPECT_EQ(writeInBlocks(files, h, part), !c.reportedByWrite) << c.name;
            EXPECT_EQ(files.close(h).error, c.closeError) << c.name;
        }
        const std::string got = c.port ? written.read("printed.txt") : tree.read("FULL.BIN");
        EXPECT_TRUE(got == text.substr(0, limit)) << c.name << ": " << got.size() << " bytes";
    }
}

// A port written to a file holds its bytes back like a file, pieces of them
// on their way in the background; whatever looks at the file next, a listing
// or a handle, finds them there.
TEST_F(PosixHeldWrites, HeldBytesReachTheFileBeforeItIsListedOrOpened) {
    PosixConfig c = config();
    c.lpt1 = tree / "printed.txt";  // a name of its own: LPT1.* would name the port
    PosixDosFiles files(c);
    FileHandle port = kNoHandle;
    ASSERT_TRUE(files.open("LPT1", OpenMode::write, port));
    const std::string text = patterned(2 * kHostIoPiece + 3000, 7);
    ASSERT_TRUE(writeInBlocks(files, port, text));
    FindData found;
    ASSERT_TRUE(files.findFirst("PRINTED.TXT", 0, found));
    EXPECT_EQ(found.size, text.size());
    files.findClose(found);
    ASSERT_TRUE(writeInBlocks(files, port, text));
    FileHandle h = kNoHandle;
    ASSERT_TRUE(files.open("PRINTED.TXT", OpenMode::read, h));
    std::string back(3 * text.size(), '\0');
    std::size_t count = 0;
    ASSERT_TRUE(files.read(h, back.data(), back.size(), count));
    back.resize(count);
    EXPECT_TRUE(back == text + text);
    EXPECT_TRUE(files.close(h));
    EXPECT_TRUE(files.close(port));
}

// A device keeps its own pace: nothing is held back before it, so the write
// itself reports a full device.
TEST_F(PosixHeldWrites, DevFullAsAPortFailsAtTheWrite) {
    PosixConfig c = config();
    c.lpt1 = "/dev/full";
    PosixDosFiles files(c);
    FileHandle h = kNoHandle;
    ASSERT_TRUE(files.open("LPT1", OpenMode::write, h));
    std::size_t written = 0;
    EXPECT_EQ(files.write(h, "abc", 3, written).error, dos::writeFault);
    EXPECT_TRUE(files.close(h));
}

// A copy stamps its target before closing it: held bytes written later must
// not give the file the time of the close instead.
TEST_F(PosixHeldWrites, TimeSetOverHeldBytesStays) {
    PosixDosFiles files(config());
    FileHandle h = kNoHandle;
    ASSERT_TRUE(files.create("STAMPED.TXT", h));
    std::size_t written = 0;
    ASSERT_TRUE(files.write(h, "before", 6, written));
    const DosStamp stamp = dosStampOf(946684800);  // 1 January 2000
    ASSERT_TRUE(files.setFileTime(h, stamp.date, stamp.time));
    std::uint16_t date = 0, time = 0;
    ASSERT_TRUE(files.getFileTime(h, date, time));
    EXPECT_EQ(date, stamp.date);
    ASSERT_TRUE(files.write(h, "after", 5, written));
    ASSERT_TRUE(files.close(h));
    EXPECT_EQ(tree.read("STAMPED.TXT"), "beforeafter");
    struct stat st {};
    ASSERT_EQ(::stat((tree / "STAMPED.TXT").c_str(), &st), 0);
    EXPECT_EQ(dosStampOf(st.st_mtim.tv_sec).date, stamp.date);
}

}  // namespace
}  // namespace qv
