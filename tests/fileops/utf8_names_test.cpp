// Host names in UTF-8 list in code page 437, and every operation on the
// listed name reaches the host file; names typed in code page 437 reach the
// host in UTF-8.
#include "fileops/ops_rig.h"
#include "printing/run_rig.h"

namespace qv::test {
namespace {

constexpr const char* kMull = "M\xC3\xBCll.txt";
constexpr const char* kTransfer =
    "\xC3\x9C"
    "berweisung 2026.txt";
constexpr const char* kMullDos = "M\x9ALL.TXT";
constexpr const char* kTransferDos =
    "\x9A"
    "BERWE~1.TXT";

TEST(Utf8Names, TheListedNamesReachTheirFiles) {
    OpsRig r;
    r.t.writeFile(kMull, "one");
    r.t.writeFile(kTransfer, "three");
    r.t.makeDirectory("SUB");
    r.build();
    for (const auto& [dos, size] : {std::pair{kMullDos, 3u}, std::pair{kTransferDos, 5u}}) {
        r.cursorTo(dos);
        ASSERT_EQ(r.app().fileInfo.showFileInfo(), EntryKind::file) << dos;
        EXPECT_EQ(r.app().fileInfo.entrySize, size) << dos;
    }

    r.tag({kMullDos, kTransferDos});
    std::vector<std::string> progress;
    r.files().onCopyStep = [&] { progress.push_back(r.t.row(2).substr(3, 25)); };
    ASSERT_EQ(r.copyTo(MoveMode::copy, "SUB"), Refresh::none);
    EXPECT_EQ(r.t.readFile(std::string("SUB/") + kMull), "one");
    EXPECT_EQ(r.t.readFile(std::string("SUB/") + kTransfer), "three");
    EXPECT_EQ(progress.front(), "Copying to: \\SUB\\M\x81ll.txt");

    r.build();
    r.tag({kMullDos});
    r.t.key(key::ofChar('y'));
    ASSERT_TRUE(r.run([&] { return r.app().deleteRename.deleteTagged(); }));
    EXPECT_FALSE(r.t.fileExists(kMull));
    EXPECT_TRUE(r.t.fileExists(kTransfer));
}

// A rename to a name typed with ü gives the host name in UTF-8; a move keeps
// the host name it had.
TEST(Utf8Names, RenameAndMoveReachTheHostNames) {
    OpsRig r;
    r.t.writeFile(kMull, "one");
    r.t.writeFile(kTransfer, "three");
    r.t.makeDirectory("SUB");
    r.build();
    r.cursorTo(kMullDos);
    r.t.type("gr\x81n.txt");
    r.t.key(key::Enter);
    ASSERT_EQ(r.run([&] { return r.app().deleteRename.renameUnderCursor(); }), Refresh::reread);
    EXPECT_EQ(r.t.readFile("gr\xC3\xBCn.txt"), "one");
    EXPECT_FALSE(r.t.fileExists(kMull));

    r.build();
    r.tag({kTransferDos});
    ASSERT_EQ(r.copyTo(MoveMode::move, "SUB"), Refresh::reread);
    EXPECT_EQ(r.t.readFile(std::string("SUB/") + kTransfer), "three");
    EXPECT_FALSE(r.t.fileExists(kTransfer));
}

// A redirect into a name typed with ü creates the file in UTF-8, and the list
// shows it upper-cased by code page 437's pairs.
TEST(Utf8Names, ATypedNameReachesTheHostInUtf8) {
    RunRig r;
    r.sim.writeFile("A.TXT", "text\n");
    r.sim.type("m\x81ll.prn");
    r.sim.key(key::Enter);
    ASSERT_TRUE(r.redirect());
    EXPECT_EQ(r.sim.readFile("m\xC3\xBCll.prn"), "text\r\n");
    std::uint16_t attributes = 0;
    EXPECT_TRUE(r.sim.app().platform.files.getAttributes("M\x9ALL.PRN", attributes));
}

}  // namespace
}  // namespace qv::test
