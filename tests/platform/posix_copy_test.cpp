/*
 * Checks how a file copy made through the DOS file services behaves on a POSIX host: what lies on
 * disk while it runs, what is left afterwards, and which error a refused destination gives. The
 * copy tests share a fixture that maps drive C to a temporary tree, so a result can be checked
 * from the host side as well as through DOS handles. The calls follow one order: open the source,
 * createCopy, copyData in steps, copyFileTime if wanted, finishCopy to keep or drop the result,
 * then close the source. Renaming without replacing is tested apart, without the fixture.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/host/posix/no_replace.h"
#include "platform/host/posix/posix_dos_files.h"
#include "platform/host/terminal/terminal_backend.h"
#include "platform/posix_temp_tree.h"
#include "support/child_process.h"
#include "support/file_size_limit.h"
#include "support/require.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

// Members are destroyed in reverse order, so files goes before tree: handles a test leaves open
// are given up while the directory still exists. Keep tree declared first, as the constructor body
// also needs it ready.
class PosixCopy : public ::testing::Test {
protected:
    PosixCopy() {
        PosixConfig config;
        config.drives = {{'C', tree.path()}};
        config.startDirectory = tree.path();
        config.lpt1 = tree / "lpt1.out";
        files = std::make_unique<PosixDosFiles>(config);
    }
    // Uses EXPECT because googletest's ASSERT macros cannot be used in a function that returns a
    // value. A failed open is reported and the test carries on.
    FileHandle openRead(const std::string& path) {
        FileHandle h = kNoHandle;
        EXPECT_TRUE(files->open(path, OpenMode::read, h)) << path;
        return h;
    }
    // Copies source into directory under name in steps of `step` bytes; the
    // sizes of the steps.
    std::vector<std::size_t> copyInto(const std::string& source, const std::string& directory,
                                      const std::string& name, std::size_t step, bool keep) {
        const FileHandle from = openRead(source);
        FileHandle to = kNoHandle;
        EXPECT_TRUE(files->createCopy({directory, name}, from, to));
        std::vector<std::uint8_t> buffer(step);
        std::vector<std::size_t> steps;
        // The first pass runs unconditionally; after it, a step shorter than asked for ends the
        // loop. Ten bytes in steps of 4 give 4, 4, 2, while a step of 10 gives 10 and then 0,
        // since a full step does not yet show the end.
        for (CopyStep s; steps.empty() || s.copied == step;) {
            EXPECT_TRUE(files->copyData(from, to, buffer, s));
            steps.push_back(s.copied);
        }
        // finishCopy is the last call on the destination handle; only the source is closed after
        // it.
        EXPECT_TRUE(files->finishCopy(to, keep));
        EXPECT_TRUE(files->close(from));
        return steps;
    }
    // What a directory holds: a copy leaves no scratch file behind.
    std::set<std::string> entries(const std::string& relative) {
        // Names are compared as a set because directory_iterator promises no order. It does not
        // descend into subdirectories.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(tree / relative)) {
            names.insert(e.path().filename().string());
        }
        return names;
    }

    TempTree tree;
    std::unique_ptr<PosixDosFiles> files;
};

// The copy is written beside its destination and takes its place only when
// kept; until then, and when it is dropped, an existing file stays whole.
TEST_F(PosixCopy, ACopyTakesItsPlaceOnlyWhenKept) {
    tree.file("Long Name.txt", "0123456789");
    tree.file("dest/old.txt", "old");
    std::string host;
    ASSERT_TRUE(files->hostName("LONG_N~1.TXT", host));
    EXPECT_EQ(host, "Long Name.txt");

    const FileHandle from = openRead("LONG_N~1.TXT");
    FileHandle to = kNoHandle;
    // The directory is a DOS path, matched here in another case and with a trailing backslash,
    // while the name is a host name used as it stands.
    ASSERT_TRUE(files->createCopy({"\\DEST\\", "old.txt"}, from, to));
    std::vector<std::uint8_t> buffer(4);
    CopyStep step;
    ASSERT_TRUE(files->copyData(from, to, buffer, step));
    EXPECT_EQ(step.copied, 4u);
    EXPECT_EQ(entries("dest").size(), 2u);  // the scratch file beside it
    EXPECT_EQ(tree.read("dest/old.txt"), "old");
    ASSERT_TRUE(files->finishCopy(to, false));
    EXPECT_EQ(entries("dest"), std::set<std::string>{"old.txt"});
    EXPECT_EQ(tree.read("dest/old.txt"), "old");
    ASSERT_TRUE(files->close(from));

    // host holds the long name found from the short one, so the copy lands as "Long Name.txt" and
    // not under its DOS alias.
    EXPECT_EQ(copyInto("LONG_N~1.TXT", "DEST", host, 4, true), (std::vector<std::size_t>{4, 4, 2}));
    EXPECT_EQ(tree.read("dest/Long Name.txt"), "0123456789");
    // The source length is an exact multiple of the step, so the end only shows in an extra step
    // of 0 bytes.
    EXPECT_EQ(copyInto("LONG_N~1.TXT", "DEST", "old.txt", 10, true),
              (std::vector<std::size_t>{10, 0}));
    EXPECT_EQ(tree.read("dest/old.txt"), "0123456789");
    EXPECT_EQ(entries("dest"), (std::set<std::string>{"Long Name.txt", "old.txt"}));

    // A copy closed as a plain handle, or left open at the end, is dropped too.
    FileHandle closed = kNoHandle;
    const FileHandle again = openRead("LONG_N~1.TXT");
    ASSERT_TRUE(files->createCopy({"DEST", "late.txt"}, again, closed));
    ASSERT_TRUE(files->close(closed));
    FileHandle open = kNoHandle;
    ASSERT_TRUE(files->createCopy({"DEST", "later.txt"}, again, open));
    // Destroys the services with both the source and the copy to later.txt still open. The listing
    // below must show neither late.txt nor later.txt, nor a scratch file.
    files.reset();
    EXPECT_EQ(entries("dest"), (std::set<std::string>{"Long Name.txt", "old.txt"}));
}

// A copy over an existing file gets the bits both files allow, so neither
// file's readers gain anyone.
TEST_F(PosixCopy, AReplacedFileKeepsTheStricterBits) {
    struct Case {
        mode_t source, destination, result;
    };
    // Each result is the bitwise AND of the two modes. In the third case neither mode contains the
    // other: 0640 lets the group read and 0604 lets others read, so both bits fall away and 0600
    // is left.
    for (const Case& c : {Case{0754, 0600, 0600}, Case{0600, 0644, 0600}, Case{0640, 0604, 0600},
                          Case{0644, 0644, 0644}}) {
        // The modes are set by chmod after the files are written, as chmod is not cut by the umask
        // and so gives exactly the bits in the table.
        tree.file("src.txt", "new");
        tree.file("dest/old.txt", "old");
        ::chmod((tree / "src.txt").c_str(), c.source);
        ::chmod((tree / "dest/old.txt").c_str(), c.destination);
        copyInto("SRC.TXT", "DEST", "old.txt", 64, true);
        struct stat st {};
        ASSERT_EQ(::stat((tree / "dest/old.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.result) << std::oct << c.source << " over " << c.destination;
    }
}

// An existing destination is replaced where it really is (a link stays a
// link); a new copy takes its source's bits.
TEST_F(PosixCopy, WhatACopyReplacesAndWhatItRefuses) {
    tree.file("src.txt", "new");
    ::chmod((tree / "src.txt").c_str(), 0754);
    tree.file("dest/real.txt", "old");
    ::chmod((tree / "dest/real.txt").c_str(), 0600);
    ASSERT_EQ(::symlink("real.txt", (tree / "dest/link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere.txt", (tree / "dest/dangling.txt").c_str()), 0);
    tree.dir("dest/adir");

    copyInto("SRC.TXT", "DEST", "link.txt", 64, true);
    EXPECT_TRUE(fs::is_symlink(tree / "dest/link.txt"));
    EXPECT_EQ(tree.read("dest/real.txt"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((tree / "dest/real.txt").c_str(), &st), 0);
    // The mode follows the link's target as well: 0754 and 0600 have only 0600 in common.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    copyInto("SRC.TXT", "DEST", "fresh.txt", 64, true);
    ASSERT_EQ(::stat((tree / "dest/fresh.txt").c_str(), &st), 0);
    // umask can only be read by setting it, so it is set to 0 and put straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 027, for example, 0754 becomes 0750.
    EXPECT_EQ(st.st_mode & 0777, 0754u & ~mask);

    const FileHandle from = openRead("SRC.TXT");
    FileHandle to = kNoHandle;
    // A refused createCopy leaves nothing to finish, so the same handle variable serves all four
    // calls. The dangling link must be refused without creating the file it points to, which the
    // check on nowhere.txt confirms.
    EXPECT_EQ(files->createCopy({"DEST", "adir"}, from, to).error, dos::fileExists);
    EXPECT_EQ(files->createCopy({"DEST", "dangling.txt"}, from, to).error, dos::accessDenied);
    EXPECT_FALSE(tree.exists("dest/nowhere.txt"));
    EXPECT_EQ(files->createCopy({"NODIR", "x.txt"}, from, to).error, dos::pathNotFound);
    EXPECT_EQ(files->createCopy({"DEST", ".."}, from, to).error, dos::pathNotFound);
    EXPECT_TRUE(files->close(from));
}

// The destination as the file services find it: the exact host name only, and
// whether it is the very file open on the source.
TEST_F(PosixCopy, FindCopyTargetKnowsTheSourceUnderAnyName) {
    tree.file("a.txt", "12345");
    tree.file("other/a.txt", "xy");
    tree.file("other/A.TXT", "upper");
    // Two ways to reach the same file under another path: a directory link back to the tree's
    // root, and below it a hard link, which shares the inode. Comparing path strings would miss
    // both.
    ASSERT_EQ(::symlink(tree.path().c_str(), (tree / "link").c_str()), 0);
    tree.dir("hard");
    ASSERT_EQ(::link((tree / "a.txt").c_str(), (tree / "hard/a.txt").c_str()), 0);
    const FileHandle source = openRead("A.TXT");
    struct Case {
        const char* directory;
        const char* name;
        bool isSource;
        std::uint64_t size;
    };
    // The last two cases differ only in the letter case of the name and must find different files,
    // which needs a case-sensitive file system under the tree. The final one has the source's
    // size, 5, yet is not the source, so size alone cannot decide.
    for (const Case& c : {Case{"\\LINK", "a.txt", true, 5}, Case{"HARD", "a.txt", true, 5},
                          Case{"OTHER", "a.txt", false, 2}, Case{"OTHER", "A.TXT", false, 5}}) {
        CopyTargetState state;
        ASSERT_TRUE(files->findCopyTarget({c.directory, c.name}, source, state)) << c.directory;
        EXPECT_EQ(state.isSource, c.isSource) << c.directory;
        EXPECT_EQ(state.size, c.size) << c.directory;
    }
    CopyTargetState state;
    EXPECT_EQ(files->findCopyTarget({"OTHER", "b.txt"}, source, state).error, dos::fileNotFound);
    EXPECT_TRUE(files->close(source));
}

// Inside the kernel between files, through the buffer to a port; a full
// destination is told apart from the source's end.
TEST_F(PosixCopy, CopyDataEndsAtTheSourcesEndOrAFullDestination) {
    std::string bytes(10000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The cast wraps at 256 and 7 is odd, so the data runs through every byte value, NUL
        // included.
        bytes[i] = static_cast<char>(i * 7);
    }
    tree.file("src.bin", bytes);
    tree.dir("dest");
    EXPECT_EQ(copyInto("SRC.BIN", "DEST", "copy.bin", 4096, true),
              (std::vector<std::size_t>{4096, 4096, 1808}));
    EXPECT_TRUE(tree.read("dest/copy.bin") == bytes);

    const FileHandle from = openRead("SRC.BIN");
    FileHandle port = kNoHandle;
    ASSERT_TRUE(files->open("LPT1", OpenMode::write, port));
    // The buffer's size sets the step: 10000 bytes go to the port as 6000 and then 4000.
    std::vector<std::uint8_t> buffer(6000);
    CopyStep step;
    ASSERT_TRUE(files->copyData(from, port, buffer, step));
    ASSERT_TRUE(files->copyData(from, port, buffer, step));
    EXPECT_EQ(step.copied, 4000u);
    ASSERT_TRUE(files->close(port));
    EXPECT_TRUE(tree.read("lpt1.out") == bytes);

    std::uint64_t start = 0;
    // The port copy left the source at its end, so it is rewound before it is copied again.
    ASSERT_TRUE(files->seek(from, 0, SeekFrom::start, start));
    FileHandle to = kNoHandle;
    ASSERT_TRUE(files->createCopy({"DEST", "full.bin"}, from, to));
    {
        // The limit lies inside a single 6000-byte step: 3000 bytes fit and the rest do not.
        // copyData still succeeds, and destinationFull is what tells this short step from the end
        // of the source. The block confines the limit to this one call.
        const test::FileSizeLimit nearlyFull(3000);
        ASSERT_TRUE(files->copyData(from, to, buffer, step));
    }
    EXPECT_TRUE(step.destinationFull);
    EXPECT_EQ(step.copied, 3000u);
    ASSERT_TRUE(files->finishCopy(to, false));
    EXPECT_FALSE(tree.exists("dest/full.bin"));
    EXPECT_TRUE(files->close(from));
}

TEST_F(PosixCopy, CopyFileTimeToTheNanosecond) {
    tree.file("src.txt", "s");
    // utimensat takes the access time first and the modification time second. They differ only in
    // nanoseconds, so mistaking one for the other shows up below.
    const timespec times[2] = {{981201722, 5}, {981201722, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (tree / "src.txt").c_str(), times, 0), 0);
    const FileHandle from = openRead("SRC.TXT");
    FileHandle to = kNoHandle;
    ASSERT_TRUE(files->createCopy({"\\", "copy.txt"}, from, to));
    std::vector<std::uint8_t> buffer(16);
    CopyStep step;
    ASSERT_TRUE(files->copyData(from, to, buffer, step));
    // The time is set after the data, because writing would move the modification time again, and
    // before finishCopy, while the handle is still in use.
    ASSERT_TRUE(files->copyFileTime(from, to));
    ASSERT_TRUE(files->finishCopy(to, true));
    EXPECT_TRUE(files->close(from));
    struct stat st {};
    ASSERT_EQ(::stat((tree / "copy.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 981201722);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
}

// An end signal while a copy is open ends the program by that signal at its
// next input pump, the terminal restored and the scratch file gone.
TEST_F(PosixCopy, AnEndSignalDuringACopyLeavesNoScratchFile) {
    using namespace std::chrono_literals;
    tree.file("src.bin", std::string(100000, 's'));
    tree.dir("dest");
    PosixConfig config;
    config.drives = {{'C', tree.path()}};
    config.startDirectory = tree.path();
    // The fixture's services are dropped first; each child opens its own on the same tree.
    files.reset();
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        const test::ChildTerminal tty;
        // The settings are saved before the child starts the backend on this terminal, to be
        // compared once it has died.
        termios before{};
        ASSERT_EQ(::tcgetattr(tty.slaveFd(), &before), 0);
        test::ChildProcess child([&](test::ChildProcess& self) {
            term::TerminalBackend backend;
            if (!tty.start(backend))
                return;
            PosixDosFiles view(config);
            FileHandle from = kNoHandle;
            FileHandle to = kNoHandle;
            std::vector<std::uint8_t> buffer(4096);
            CopyStep step;
            if (!view.open("SRC.BIN", OpenMode::read, from) ||
                !view.createCopy({"DEST", "copy.bin"}, from, to) ||
                !view.copyData(from, to, buffer, step))
                return;
            // Said only once the scratch file exists and holds data, so the parent cannot send the
            // signal too early. If a step above fails, the child returns silently and the parent's
            // wait for this word fails.
            self.say("copying ");
            // Nothing in this loop ends it; the signal has to take effect inside waitForInput.
            for (;;)
                backend.waitForInput();
        });
        ASSERT_EQ(child.heard(10s, "copying "), "copying ");
        // dest starts empty, so the count also relies on the previous signal's round having
        // cleaned up.
        ASSERT_EQ(entries("dest").size(), 1u);  // the scratch file
        ::kill(child.pid(), sig);
        const std::optional<int> status = child.wait(10s);
        ASSERT_TRUE(status.has_value());
        // The child must die of the signal itself; a normal exit with some error code does not
        // count.
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << *status;
        EXPECT_TRUE(entries("dest").empty());
        termios after{};
        ASSERT_EQ(::tcgetattr(tty.slaveFd(), &after), 0);
        // These flags include echo and line editing, and below them the translation of input
        // characters.
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
    }
}

// Both ways of renaming without replacing: a taken name is refused and both
// entries stay; the way for file systems without RENAME_NOREPLACE claims the
// name first.
TEST(PosixNoReplace, ATakenNameIsNeverReplaced) {
    for (const auto renameTo : {&renameNoReplace, &renameByClaiming}) {
        // The successful renames at the end use up the entries, so each function gets a tree of
        // its own.
        TempTree tree;
        tree.file("a.txt", "A");
        tree.file("b.txt", "B");
        tree.file("d/in.txt", "in");
        tree.file("e/in.txt", "e");
        tree.dir("empty");
        EXPECT_EQ(renameTo(tree / "a.txt", tree / "b.txt"), EEXIST);
        EXPECT_EQ(renameTo(tree / "d", tree / "e"), EEXIST);
        // A plain rename would replace an empty directory with another directory, so this case
        // needs a refusal of its own.
        EXPECT_EQ(renameTo(tree / "d", tree / "empty"), EEXIST);
        EXPECT_EQ(renameTo(tree / "a.txt", tree / "empty"), EEXIST);
        EXPECT_EQ(tree.read("a.txt"), "A");
        EXPECT_EQ(tree.read("b.txt"), "B");
        EXPECT_EQ(tree.read("d/in.txt"), "in");
        EXPECT_EQ(tree.read("e/in.txt"), "e");
        // The functions return 0 or an errno value. The free names come last, which also shows
        // that the refusals left both sources able to move.
        EXPECT_EQ(renameTo(tree / "a.txt", tree / "c.txt"), 0);
        EXPECT_EQ(renameTo(tree / "d", tree / "f"), 0);
        EXPECT_EQ(tree.read("c.txt"), "A");
        EXPECT_EQ(tree.read("f/in.txt"), "in");
        EXPECT_FALSE(tree.exists("a.txt"));
        EXPECT_FALSE(tree.exists("d"));
    }
}

// Permission bits only refuse a process without root's privileges, so these tests need an ordinary
// user.
class PosixCopyAsUser : public PosixCopy {
protected:
    void SetUp() override {
        (void)test::requireOrSkip(::geteuid() != 0,
                                  "an ordinary user, as root may write every file",
                                  "run it through ctest's AsUser entry");
    }
};

// As a create of the destination would: a read-only file or directory refuses.
TEST_F(PosixCopyAsUser, ReadOnlyDestinationsRefuseTheCopy) {
    tree.file("src.txt", "new");
    // dest itself stays writable, and a rename over ro.txt needs write permission on the directory
    // only. The refusal therefore has to come from looking at the file's own permissions.
    tree.file("dest/ro.txt", "old");
    ::chmod((tree / "dest/ro.txt").c_str(), 0444);
    // Here the directory refuses new entries, so not even a scratch file can be made in it.
    tree.dir("locked");
    ::chmod((tree / "locked").c_str(), 0555);
    const FileHandle from = openRead("SRC.TXT");
    FileHandle to = kNoHandle;
    EXPECT_EQ(files->createCopy({"DEST", "ro.txt"}, from, to).error, dos::accessDenied);
    EXPECT_EQ(files->createCopy({"LOCKED", "x.txt"}, from, to).error, dos::accessDenied);
    EXPECT_EQ(tree.read("dest/ro.txt"), "old");
    EXPECT_TRUE(files->close(from));
}

}  // namespace
}  // namespace qv
