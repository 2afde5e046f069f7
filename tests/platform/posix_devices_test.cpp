/*
 * Checks how PosixDosFiles treats DOS device names when the host destinations behind them are
 * plain files, FIFOs, device files or nothing at all. The fixture supplies a configuration whose
 * ports point into a temporary tree; a test adjusts it, constructs PosixDosFiles from it and
 * mostly writes through one helper that opens, writes and closes. What arrived is then read back
 * from the tree on the host side, so a port that merely reports success is caught.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/host/posix/posix_dos_files.h"
#include "platform/posix_temp_tree.h"

namespace qv {
namespace {

using test::TempTree;

class PosixDevices : public ::testing::Test {
protected:
    PosixConfig config() {
        PosixConfig c;
        c.drives = {{'C', tree.path()}};
        c.startDirectory = tree.path();
        c.lpt1 = tree / "lpt1.out";
        c.lpt2 = "";
        c.com1 = tree / "com1.out";
        return c;
    }
    // Opens for writing, writes, closes; the open's error, or the write's.
    std::uint16_t send(PosixDosFiles& files, const std::string& name, const std::string& bytes) {
        FileHandle h = kNoHandle;
        if (DosStatus status = files.open(name, OpenMode::write, h); !status) {
            return status.error;
        }
        // Names passed here must resolve to a device or be refused at the open; an ordinary file
        // would fail this check.
        EXPECT_TRUE(files.isDevice(h)) << name;
        std::size_t written = 0;
        const DosStatus status = files.write(h, bytes.data(), bytes.size(), written);
        if (!status) {
            // A failed write may still have delivered a part, so only a short count is required.
            // Callers expecting a failure need non-empty bytes.
            EXPECT_LT(written, bytes.size());
        } else {
            EXPECT_EQ(written, bytes.size());
        }
        // Closing must succeed even after a failed write, and the write's error is still the one
        // returned.
        EXPECT_TRUE(files.close(h));
        return status.error;
    }

    TempTree tree;
};

TEST_F(PosixDevices, PrinterPortsAppendUnderEveryName) {
    tree.file("lpt1.out", "old|");
    tree.dir("sub");
    PosixDosFiles files(config());
    // A port is recognised in any case, with a colon, with an extension or behind a directory.
    // Each name writes itself, so the file shows the order and any spelling that got lost.
    const std::vector<std::string> names{
        "PRN", "lpt1", "LPT1:", "prn.txt", "SUB\\Lpt1.Doc", "C:\\SUB\\PRN"};
    for (const std::string& name : names) {
        EXPECT_EQ(send(files, name, name + "|"), dos::ok) << name;
    }
    EXPECT_EQ(tree.read("lpt1.out"), "old|PRN|lpt1|LPT1:|prn.txt|SUB\\Lpt1.Doc|C:\\SUB\\PRN|");
    // The directory in front of a device name must exist, although the device does not live in it.
    EXPECT_EQ(send(files, "NOSUB\\PRN", "x"), dos::pathNotFound);

    // create on a device does not truncate it; reads answer nothing.
    FileHandle h = kNoHandle;
    ASSERT_TRUE(files.create("prn", h));
    std::size_t n = 0;
    EXPECT_TRUE(files.write(h, "+", 1, n));
    // Starts at 99 so that the 0 must come from seek: a device reports no length, however much its
    // file has grown.
    std::uint64_t position = 99;
    ASSERT_TRUE(files.seek(h, 0, SeekFrom::end, position));
    EXPECT_EQ(position, 0u);
    EXPECT_TRUE(files.close(h));
    EXPECT_EQ(tree.read("lpt1.out").substr(0, 4), "old|");
    ASSERT_TRUE(files.open("PRN", OpenMode::read, h));
    char c = 0;
    ASSERT_TRUE(files.read(h, &c, 1, n));
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(files.close(h));

    EXPECT_EQ(send(files, "aux", "serial"), dos::ok);
    EXPECT_EQ(tree.read("com1.out"), "serial");
    std::uint16_t attributes = 0xFF;
    ASSERT_TRUE(files.getAttributes("LPT1", attributes));
    EXPECT_EQ(attributes, 0);
    EXPECT_EQ(files.remove("PRN").error, dos::accessDenied);
}

TEST_F(PosixDevices, SameFileSeesAPortWrittenToTheFileBeingRead) {
    tree.file("lpt1.out", "x");
    tree.file("other.txt", "y");
    PosixDosFiles files(config());
    FileHandle port = kNoHandle;
    FileHandle input = kNoHandle;
    FileHandle other = kNoHandle;
    FileHandle nul = kNoHandle;
    ASSERT_TRUE(files.open("PRN", OpenMode::write, port));
    ASSERT_TRUE(files.open("LPT1~1.OUT", OpenMode::read, input));  // the port's file, by alias
    ASSERT_TRUE(files.open("OTHER.TXT", OpenMode::read, other));
    ASSERT_TRUE(files.open("NUL", OpenMode::write, nul));
    EXPECT_TRUE(files.sameFile(port, input));
    EXPECT_FALSE(files.sameFile(port, other));
    // NUL has no host file behind it, so it matches nothing; an unknown handle likewise answers
    // false rather than failing.
    EXPECT_FALSE(files.sameFile(nul, other));
    EXPECT_FALSE(files.sameFile(port, 999));
    for (FileHandle h : {port, input, other, nul}) {
        EXPECT_TRUE(files.close(h));
    }
}

TEST_F(PosixDevices, NulDiscardsAndAnEmptyDestinationIsNotReady) {
    PosixDosFiles files(config());
    EXPECT_EQ(send(files, "NUL", "gone"), dos::ok);
    EXPECT_EQ(send(files, "nul.txt", "gone"), dos::ok);
    // Discarding must leave no host file behind under either spelling.
    EXPECT_FALSE(tree.exists("NUL"));
    EXPECT_FALSE(tree.exists("nul.txt"));
    EXPECT_EQ(send(files, "LPT2", "x"), dos::notReady);
    FileHandle h = kNoHandle;
    EXPECT_EQ(files.open("LPT2", OpenMode::read, h).error, dos::notReady);
}

TEST_F(PosixDevices, HostDestinationsFailRatherThanHang) {
    PosixConfig c = config();
    c.portTimeoutMs = 200;
    c.lpt1 = "/dev/full";
    c.lpt2 = "/dev/qv-no-such-printer";
    const std::string fifo = tree / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    c.com1 = fifo;
    {
        PosixDosFiles files(c);
        EXPECT_EQ(send(files, "LPT1", "abc"), dos::writeFault);  // a full device fails the write
        EXPECT_EQ(send(files, "LPT2", "abc"), dos::notReady);    // nothing created under /dev
        EXPECT_EQ(send(files, "COM1", "abc"), dos::notReady);    // a FIFO nobody reads
    }
    EXPECT_FALSE(tree.exists("/dev/qv-no-such-printer"));
    struct stat st {};
    EXPECT_NE(::stat("/dev/qv-no-such-printer", &st), 0);

    // A reader that never reads: the write stalls, then fails after the timeout.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // The read end only has to stay open during the send: it lets the port open, which was refused
    // above without a reader.
    ASSERT_GE(reader, 0);
    PosixDosFiles files(c);
    // One MiB exceeds what a pipe buffers (64 KiB by default on Linux), so the write fills it and
    // then waits out the 200 ms.
    EXPECT_EQ(send(files, "COM1", std::string(1 << 20, 'x')), dos::writeFault);
    ::close(reader);
}

TEST_F(PosixDevices, MissingPortFileIsCreatedAndDeviceFilesOpenAsPorts) {
    PosixConfig c = config();
    // With C: on the host's root, /dev/null lies on a mapped drive.
    c.drives = {{'C', "/"}};
    PosixDosFiles files(c);
    EXPECT_EQ(send(files, "PRN", "new"), dos::ok);
    EXPECT_EQ(tree.read("lpt1.out"), "new");
    EXPECT_EQ(send(files, "/dev/null", "x"), dos::ok);  // a device file named as the output
    FileHandle h = kNoHandle;
    EXPECT_EQ(files.open("/dev/null", OpenMode::read, h).error, dos::accessDenied);
}

}  // namespace
}  // namespace qv
