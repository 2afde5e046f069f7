/*
 * Drives the box character editor with queued keys and checks its prompts, the twelve stored
 * characters and the restored screen. A run that uses up its keys while the editor still waits
 * returns true, which leaves the prompt on screen to inspect; false means the editor closed by
 * itself.
 */
#include "setup/box_char_editor.h"

#include <gtest/gtest.h>

#include "setup_fixture.h"

namespace qv::test {
namespace {

class BoxCharEditorTest : public SetupTest {
protected:
    bool edit() {
        return t.run([&] { app().setup.boxChars.run(); });
    }
    std::string chars() {
        const auto c = settings().userBoxChars();
        return std::string(c.begin(), c.end());
    }
};

TEST_F(BoxCharEditorTest, PromptsForEachEntry) {
    t.keys({key::Enter, key::Enter});
    EXPECT_TRUE(edit());
    EXPECT_EQ(at(13, 7, 20), "Change IBM Character");
    EXPECT_EQ(at(15, 7, 20), "                 to:");
    EXPECT_EQ(t.cell(13, 30).ch, 192);  // the third entry, bottom-left
    EXPECT_EQ(t.cell(15, 30).ch, '+');
    EXPECT_EQ(t.cell(12, 5).ch, 0xC9);
    EXPECT_FALSE(t.sim().video.buffer().cursorHidden());
    SimApp last;
    // Eleven Enters pass the first eleven entries, so the editor waits on the twelfth, whose
    // default is #.
    for (int i = 0; i < 11; ++i) {
        last.key(key::Enter);
    }
    EXPECT_TRUE(last.run([&] { last.app().setup.boxChars.run(); }));
    EXPECT_EQ(last.row(13).substr(30, 16), "Other characters");
    EXPECT_EQ(last.row(14).substr(30, 16), "       above 127");
    EXPECT_EQ(last.cell(15, 30).ch, '#');
}

TEST_F(BoxCharEditorTest, EnterAloneKeepsEveryEntry) {
    const CellBuffer before = cells();
    for (int i = 0; i < 12; ++i) {
        t.key(key::Enter);
    }
    EXPECT_FALSE(edit());
    EXPECT_EQ(chars(), "+++++|-++++#");
    EXPECT_TRUE(cells() == before);
    EXPECT_TRUE(t.sim().video.buffer().cursorHidden());
}

TEST_F(BoxCharEditorTest, EscKeepsEarlierChangesAndHighCharactersAreTaken) {
    t.type("*");
    t.key(key::Enter);
    t.key(key::make(0, 0xDB));  // typed as a numeric code: a full block
    t.key(key::Enter);
    // The x is typed but not confirmed before Esc, so the third entry keeps its +, while the two
    // confirmed with Enter stay changed.
    t.keys({key::ofChar('x'), key::Esc});
    EXPECT_FALSE(edit());
    EXPECT_EQ(chars(), "*\xDB+++|-++++#");
    EXPECT_TRUE(app().screen.windowStack().empty());
}

}  // namespace
}  // namespace qv::test
