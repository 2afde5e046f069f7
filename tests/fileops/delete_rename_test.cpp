/*
 * Tests the tagged delete, Alt-D on the entry under the cursor, and renaming. The helpers
 * deleteTagged, altD and altR queue their keys first and then run the operation, returning an
 * empty optional if it is still waiting when the keys are used up. Before that a test writes its
 * files, calls build(), and tags entries or places the cursor. A tagged delete ends with a fresh
 * read of the directory, while Alt-D leaves the list standing and marks the slot as deleted, so
 * its tests also look at the slot's mark and colour.
 */
#include <unistd.h>

#include <filesystem>

#include "fileops/ops_rig.h"
#include "support/require.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// A text-mode attribute: the high digit 4 is the red background, the low digit E the yellow text.
constexpr std::uint8_t kDeleteRowAttr = 0x4E;

// Files of 1991, so no slot shows as today's.
void writeOld(OpsRig& r, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        // The content is the file's own name, so a later read shows whether an entry was replaced
        // by another.
        r.t.writeFile(name, name, FileStamp{});
    }
}

std::optional<Refresh> deleteTagged(OpsRig& r, std::initializer_list<KeyCode> keys) {
    r.t.keys(keys);
    return r.run([&] { return r.app().deleteRename.deleteTagged(); });
}

// ---------------------------------------------------------------- tagged delete

TEST(DeleteTagged, AsksWithTwoBeepsInAFramedBox) {
    OpsRig r;
    writeOld(r, {"A.TXT"});
    r.build();
    r.tag({"A.TXT"});
    // With just an ignored key queued, the question stays open and its box can be examined on the
    // screen.
    EXPECT_FALSE(deleteTagged(r, {key::ofChar('x')}));  // other keys are ignored
    EXPECT_EQ(r.t.row(3).substr(3, 37), "DELETE ALL OF THE MARK FILES !! (y/n)");
    EXPECT_EQ(r.t.cell(3, 3).attr, r.app().settings.highlite());
    // The upper left corner of a double-line frame in the PC character set.
    EXPECT_EQ(r.t.cell(1, 1).ch, 0xC9);
    EXPECT_EQ(r.t.cell(1, 1).attr, r.app().settings.cursor());
    EXPECT_EQ(r.beepsOf(BeepKind::error), 2u);
}

TEST(DeleteTagged, RemovesTheTaggedFilesAndCountsThem) {
    struct Case {
        std::initializer_list<const char*> tagged;
        const char* summary;
    };
    // With nothing tagged the question is still asked, and after Y a count of 0 is shown.
    for (const Case& c : {Case{{}, "  0 File(s) Deleted."},
                          Case{{"A.TXT", "C.TXT", "D.TXT"}, "  3 File(s) Deleted."}}) {
        OpsRig r;
        writeOld(r, {"A.TXT", "B.TXT", "C.TXT", "D.TXT"});
        r.build();
        for (const char* name : c.tagged) {
            r.tag({name});
        }
        std::vector<std::string> progress;
        // The hook runs once for a tagged file and records the progress line of that moment. The
        // 44 columns hold 18 characters of label, 5 of name and 21 of the Esc hint.
        r.files().onRemove = [&] { progress.push_back(r.t.row(2).substr(6, 44)); };
        r.watchPauses(3);
        EXPECT_EQ(deleteTagged(r, {key::ofChar('y')}), Refresh::reread | Refresh::keepMouse);
        EXPECT_TRUE(r.pausedWith(6, c.summary)) << c.summary;
        EXPECT_EQ(progress.size(), c.tagged.size());
        if (!progress.empty()) {
            EXPECT_EQ(progress[0], " DELETING FILE ...A.TXT Press [Esc] to abort");
        }
        const std::set<std::string> gone(c.tagged.begin(), c.tagged.end());
        // B.TXT is untagged in both cases and must survive even when its neighbours on both sides
        // go.
        for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) {
            EXPECT_EQ(r.t.fileExists(name), gone.count(name) == 0) << name;
        }
    }
}

TEST(DeleteTagged, NoOrEscDeletesNothing) {
    for (const KeyCode answer : {key::ofChar('n'), key::Esc}) {
        OpsRig r;
        writeOld(r, {"A.TXT"});
        r.build();
        r.tag({"A.TXT"});
        r.watchPauses(3);
        EXPECT_EQ(deleteTagged(r, {answer}), Refresh::reread | Refresh::keepMouse);
        EXPECT_TRUE(r.t.fileExists("A.TXT"));
        // The count takes three columns from column 6, so the fixed text starts at 9. Looking for
        // it there rules out a summary with any number, even 0. The Refresh is the same as after a
        // real delete.
        EXPECT_FALSE(r.pausedWith(9, " File(s) Deleted."));
    }
}

// Esc while a file is deleted stops the walk before the next one; the files
// already deleted are counted.
TEST(DeleteTagged, EscStopsBeforeTheNextFile) {
    OpsRig r;
    writeOld(r, {"A.TXT", "B.TXT", "C.TXT"});
    r.build();
    r.tag({"A.TXT", "B.TXT", "C.TXT"});
    r.files().onRemove = [&] {
        // True just after A.TXT has gone, so Esc is waiting before B.TXT gets its turn. Had the
        // hook run before the removal, B.TXT would be lost too and the count would be 2.
        if (!r.t.fileExists("A.TXT") && r.t.fileExists("B.TXT")) {
            r.t.sim().typeAhead(key::Esc);
        }
    };
    r.watchPauses(3);
    EXPECT_EQ(deleteTagged(r, {key::ofChar('Y')}), Refresh::reread | Refresh::keepMouse);
    EXPECT_TRUE(r.pausedWith(6, "  1 File(s) Deleted."));
    EXPECT_FALSE(r.t.fileExists("A.TXT"));
    EXPECT_TRUE(r.t.fileExists("B.TXT"));
    EXPECT_TRUE(r.t.fileExists("C.TXT"));
}

// Permissions that root passes through; ctest runs this suite as an ordinary user.
class DeleteTaggedAsUser : public ::testing::Test {
protected:
    // Without this check a run as root would delete the read-only file and the count of 2 would be
    // wrong.
    void SetUp() override {
        (void)requireOrSkip(::geteuid() != 0, "an ordinary user, as root may delete every file",
                            "run it through ctest's AsUser entry");
    }
};

TEST_F(DeleteTaggedAsUser, AReadOnlyFileIsPassedOverAndNotCounted) {
    OpsRig r;
    writeOld(r, {"A.TXT", "B.TXT", "C.TXT"});
    // The directory stays writable, so the host itself would allow the removal; the file is spared
    // for its own mode. The walk goes on to C.TXT, which gives the count of 2.
    fs::permissions(r.t.hostPath("B.TXT"), fs::perms(0444));
    r.build();
    r.tag({"A.TXT", "B.TXT", "C.TXT"});
    r.watchPauses(3);
    EXPECT_EQ(deleteTagged(r, {key::ofChar('y')}), Refresh::reread | Refresh::keepMouse);
    EXPECT_TRUE(r.pausedWith(6, "  2 File(s) Deleted."));
    EXPECT_TRUE(r.t.fileExists("B.TXT"));
    EXPECT_FALSE(r.t.fileExists("A.TXT"));
    EXPECT_FALSE(r.t.fileExists("C.TXT"));
}

// ---------------------------------------------------------------- Alt-D

// Alt-D in the list, with its error beep, then the keys given.
std::optional<Refresh> altD(OpsRig& r, std::initializer_list<KeyCode> keys) {
    // Goes through the list's key handling, unlike the other two helpers. Handling Alt-D makes
    // that loop return, so a complete answer gives a value here.
    r.t.key(key::alt('d'));
    r.t.keys(keys);
    return r.run([&] { return r.app().listKeys.run(); });
}

TEST(DeleteUnderCursor, AsksOnRowOneInYellowOnRed) {
    OpsRig r;
    writeOld(r, {"A.TXT"});
    r.build();
    r.cursorTo("A.TXT");
    EXPECT_FALSE(altD(r, {key::ofChar('x')}));
    EXPECT_EQ(r.t.row(1).substr(8, 22), " DELETE  FILE?  (y/n) ");
    EXPECT_EQ(r.t.row(1).substr(51, 5), "A.TXT");
    // The columns sample the row from edge to edge, including the question and the name, as the
    // whole row changes colour.
    for (const int col : {1, 8, 51, 78}) {
        EXPECT_EQ(r.t.cell(1, col).attr, kDeleteRowAttr) << col;
    }
    EXPECT_EQ(r.beepsOf(BeepKind::error), 1u);
}

TEST(DeleteUnderCursor, FilesAndEmptyDirectoriesGoOthersSaySo) {
    struct Case {
        const char* name;
        KeyCode answer;
        bool removed;
    };
    // A directory goes only when it is empty: FULL holds a file, so even 'y' leaves it in place.
    for (const Case& c :
         {Case{"A.TXT", key::ofChar('y'), true}, Case{"A.TXT", key::ofChar('n'), false},
          Case{"EMPTY", key::ofChar('Y'), true}, Case{"FULL", key::ofChar('y'), false}}) {
        OpsRig r;
        writeOld(r, {"A.TXT", "FULL/INSIDE.TXT"});
        r.t.makeDirectory("EMPTY");
        r.build();
        r.cursorTo(c.name);
        r.watchPauses(1);
        // No fresh read is asked for even after a removal, which is why the slot has to carry the
        // deleted mark.
        EXPECT_EQ(altD(r, {c.answer}), Refresh::none) << c.name;
        EXPECT_EQ(r.t.fileExists(c.name), !c.removed) << c.name;
        const SlotPos slot = r.slotOf(c.name);
        // The mark sits in the cell right after the name.
        const std::uint8_t mark = r.t.cell(slot.row, slot.col + kNameCells).ch;
        EXPECT_EQ(mark == static_cast<std::uint8_t>(SlotMark::deleted), c.removed) << c.name;
        EXPECT_EQ(r.t.row(1).substr(1, 78), std::string(78, ' ')) << c.name;
        EXPECT_EQ(r.t.cell(1, 1).attr, r.app().settings.normal()) << c.name;
        // Refused means that the user agreed but the entry is still there, which here is true of
        // FULL alone. After 'n' no message may appear.
        const bool refused = c.answer != key::ofChar('n') && !c.removed;
        EXPECT_EQ(r.pausedWith(9, "File NOT Deleted. "), refused) << c.name;
        std::vector<BeepKind> kinds;
        for (const Beep& b : r.t.beeps()) {
            kinds.push_back(b.kind);
        }
        // The first error beep belongs to the question. A refusal adds done, error, done, error to
        // it, five in total.
        const std::vector<BeepKind> expected =
            refused ? std::vector<BeepKind>{BeepKind::error, BeepKind::done, BeepKind::error,
                                            BeepKind::done, BeepKind::error}
                    : std::vector<BeepKind>{BeepKind::error};
        EXPECT_EQ(kinds, expected) << c.name;
    }
}

// A deleted entry keeps its slot until the next fresh read, painted 4Eh, and
// Space no longer tags it.
TEST(DeleteUnderCursor, ThenSpaceLeavesTheSlotDeleted) {
    OpsRig r;
    writeOld(r, {"A.TXT", "B.TXT"});
    r.build();
    r.cursorTo("A.TXT");
    ASSERT_EQ(altD(r, {key::ofChar('y')}), Refresh::none);
    // Space tries to tag the deleted entry, then Down takes the cursor bar off it, so that the
    // slot's own colour can be read.
    r.t.keys({key::Space, key::Down});
    EXPECT_TRUE(r.t.run([&] { r.app().listKeys.run(); }));
    const SlotPos slot = r.slotOf("A.TXT");
    EXPECT_FALSE(r.app().listPage.taggedAt(slot));
    EXPECT_EQ(r.app().listPage.markAt(slot), SlotMark::deleted);
    EXPECT_EQ(r.t.cell(slot.row, slot.col).attr, kDeleteRowAttr);
    EXPECT_EQ(r.app().listPage.cursor, r.slotOf("B.TXT"));
}

// ---------------------------------------------------------------- Alt-R

std::optional<Refresh> altR(OpsRig& r, std::string_view typed, std::optional<KeyCode> end) {
    // Calls the rename directly, so no Alt-R key is queued. Without an ending key the prompt is
    // left open for inspection.
    r.t.type(typed);
    if (end) {
        r.t.key(*end);
    }
    return r.run([&] { return r.app().deleteRename.renameUnderCursor(); });
}

TEST(RenameUnderCursor, TheWindowShowsDirectoriesAsSuch) {
    struct Case {
        const char* name;
        const char* shown;
        const char* typing;
    };
    // A directory has "<DIR> " before its old name and also before the text being typed, so the
    // input starts six columns further right than for a file.
    for (const Case& c : {Case{"SUB", "<DIR> SUB>", "<DIR> NEW"}, Case{"A.TXT", "A.TXT>", "NEW"}}) {
        OpsRig r;
        writeOld(r, {"A.TXT"});
        r.t.makeDirectory("SUB");
        r.build();
        r.cursorTo(c.name);
        EXPECT_FALSE(altR(r, "NEW", std::nullopt));
        EXPECT_EQ(r.t.row(9).substr(2, 8), " RENAME ");
        EXPECT_EQ(r.t.row(10).substr(2, std::string_view(c.shown).size()), c.shown);
        EXPECT_EQ(r.t.row(11).substr(2, std::string_view(c.typing).size()), c.typing);
        EXPECT_EQ(r.t.cell(9, 0).ch, 0xC9);
        EXPECT_EQ(r.t.cell(12, 77).ch, 0xBC);
    }
}

// Renames never replace an entry: an existing name, in any letter case, is
// refused with the error beep and both entries stay as they were.
TEST(RenameUnderCursor, RenamesAsTypedAndNeverOverAnotherEntry) {
    struct Case {
        const char* name;
        const char* typed;
        std::optional<KeyCode> end;
        const char* lands;  // the host name afterwards; nullptr: refused
    };
    // "b.txt" is refused although a host that tells letter case apart has no such name. A
    // directory's name blocks a file as well. Leaving with Esc is checked like a refusal, with one
    // error beep and nothing changed.
    for (const Case& c :
         {Case{"SUB", "NEWSUB", key::Enter, "NEWSUB"},
          Case{"A.TXT", "Renamed.txt", key::Enter, "Renamed.txt"},
          Case{"A.TXT", "B.TXT", key::Enter, nullptr}, Case{"A.TXT", "b.txt", key::Enter, nullptr},
          Case{"A.TXT", "SUB", key::Enter, nullptr}, Case{"A.TXT", "C.TXT", key::Esc, nullptr}}) {
        OpsRig r;
        writeOld(r, {"A.TXT", "B.TXT"});
        // Gives SUB some content, so renaming it covers a directory that is not empty, and the
        // refused cases can show that it was left alone.
        r.t.writeFile("SUB/IN.TXT", "in");
        r.build();
        r.cursorTo(c.name);
        const std::optional<Refresh> refresh = altR(r, c.typed, c.end);
        if (c.lands != nullptr) {
            EXPECT_EQ(refresh, Refresh::reread) << c.typed;
            EXPECT_TRUE(r.t.fileExists(c.lands)) << c.typed;
            EXPECT_FALSE(r.t.fileExists(c.name)) << c.typed;
            EXPECT_TRUE(r.t.beeps().empty()) << c.typed;
            continue;
        }
        EXPECT_EQ(refresh, Refresh::none) << c.typed;
        EXPECT_EQ(r.beepsOf(BeepKind::error), 1u) << c.typed;
        EXPECT_EQ(r.t.readFile("A.TXT"), "A.TXT") << c.typed;
        EXPECT_EQ(r.t.readFile("B.TXT"), "B.TXT") << c.typed;
        EXPECT_EQ(r.t.readFile("SUB/IN.TXT"), "in") << c.typed;
    }
}

TEST(RenameUnderCursor, AnEntryThatIsGoneOnlyBeeps) {
    OpsRig r;
    writeOld(r, {"A.TXT"});
    r.build();
    r.cursorTo("A.TXT");
    // Removed after build(), so the cursor is on an entry that the host no longer has.
    fs::remove(r.t.hostPath("A.TXT"));
    const std::string before = r.t.row(10);
    // No keys are queued, so getting a value back proves that no prompt was opened. Row 10, where
    // the window would show the old name, is unchanged as well.
    EXPECT_EQ(altR(r, "", std::nullopt), Refresh::none);  // asks nothing
    EXPECT_EQ(r.beepsOf(BeepKind::error), 1u);
    EXPECT_EQ(r.t.row(10), before);
}

}  // namespace
}  // namespace qv::test
