#include "filelist/list_fixture.h"
#include "screen/menu_bar.h"

namespace qv::test {
namespace {

// The bar's letter for a command: 'M' the margins, '.' nothing, Q the Quit menu.
char letterOf(Command c) {
    switch (c) {
        case Command::formatOptions:
            return 'M';
        case Command::viewMenu:
            return 'V';
        case Command::printMenu:
            return 'P';
        case Command::fileMenu:
            return 'F';
        case Command::driveMenu:
            return 'X';
        case Command::dirMenu:
            return 'D';
        case Command::setMenu:
            return 'S';
        case Command::helpMenu:
            return 'H';
        case Command::quitMenu:
            return 'Q';
        case Command::redirect:
            return 'R';
        case Command::enterEntry:
            return '\r';
        case Command::none:
            return '.';
        default:
            return '?';
    }
}

// Every column of rows 0 to 3: 'M' the margins cell, '.' nothing, Q the Quit cell.
TEST(MenuBarClicks, EveryColumnNamesItsCell) {
    std::string got;
    for (int col = 0; col < 80; ++col) {
        got += letterOf(menuBarCommandAt(col));
    }
    const std::string expected = std::string(16, 'M') + std::string(7, 'V') + std::string(8, 'P') +
                                 std::string(7, 'F') + std::string(10, 'X') + std::string(6, 'D') +
                                 std::string(7, 'S') + std::string(7, 'H') + std::string(11, 'Q') +
                                 ".";
    EXPECT_EQ(got, expected);
}

// What a select click on the status line changed.
enum Effect { inspect, pmode, header, tags, box, blink, sound, autoTag, lineNumbers, filter };

struct StatusCase {
    int col;
    std::vector<Effect> effects;  // empty: the column does nothing
};

class StatusClickTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusClickTest, ColumnActsOnItsField) {
    const StatusCase& c = GetParam();
    SimApp t;
    t.writeFile("A.TXT", "a");
    App& app = t.app();
    CommandRecorder inspection(app, {Command::inspectFile});
    app.mouse.resetMouse();
    t.run([&] { app.mainLoop.rebuild(); });
    SettingsRecord& s = app.settings;
    auto state = [&] {
        return std::vector<int>{s.pmode(),          s.headerOff(),   0,
                                s.boxTranslation(), s.cursor(),      s.soundOff(),
                                s.autoTagAdvance(), s.lineNumbers(), s.filterControlChars()};
    };
    const std::vector<int> before = state();
    t.click(24, c.col);
    t.run([&] { app.listKeys.run(); });
    std::vector<Effect> got;
    if (!inspection.seen.empty()) {
        got.push_back(inspect);
    }
    const std::vector<int> after = state();
    const Effect fieldOf[] = {pmode, header, tags, box, blink, sound, autoTag, lineNumbers, filter};
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (fieldOf[i] == tags) {
            if (app.listPage.markAt(SlotPos{5, 1}) == SlotMark::tagged) {
                got.push_back(tags);
            }
        } else if (before[i] != after[i]) {
            got.push_back(fieldOf[i]);
        }
    }
    EXPECT_EQ(got, c.effects) << "column " << c.col;
}

// The first and last column of every field and the gaps between them.
INSTANTIATE_TEST_SUITE_P(
    Columns, StatusClickTest,
    ::testing::Values(StatusCase{1, {inspect}}, StatusCase{2, {inspect}}, StatusCase{3, {}},
                      StatusCase{4, {pmode}}, StatusCase{12, {pmode}}, StatusCase{13, {}},
                      StatusCase{14, {header}}, StatusCase{26, {header}}, StatusCase{27, {}},
                      StatusCase{28, {tags}}, StatusCase{40, {tags}}, StatusCase{41, {}},
                      StatusCase{42, {box}}, StatusCase{68, {box}}, StatusCase{69, {}},
                      StatusCase{70, {blink}}, StatusCase{71, {}}, StatusCase{72, {sound}},
                      StatusCase{73, {}}, StatusCase{74, {autoTag}}, StatusCase{75, {}},
                      StatusCase{76, {lineNumbers}}, StatusCase{77, {}}, StatusCase{78, {filter}}));

// Letters share their scan codes with the Alt keys of the list (U, D, R, I, F,
// C, B, M, S, P, A): typed plainly they are commands for the main loop and leave
// every setting alone; with Alt they act in the list.
TEST(ListKeyTables, PlainLettersAreCommandsNotAltKeys) {
    SimApp t;
    t.writeFile("A.TXT", "a");
    App& app = t.app();
    // Every command a plain letter or an Alt key could reach is recorded.
    CommandRecorder commands(
        app, {Command::deleteUnderCursor, Command::renameUnderCursor, Command::dirMenu,
              Command::redirect, Command::fileMenu, Command::setMenu, Command::printMenu,
              Command::preferencesBox, Command::colorScreen, Command::toggleBoxGraphics,
              Command::preview, Command::altKeyList});
    t.run([&] { app.mainLoop.rebuild(); });
    const std::vector<std::uint8_t> image(app.settings.image().begin(), app.settings.image().end());
    std::string handedOn;
    for (char c : std::string("udrifcbmspa")) {
        const std::size_t before = commands.seen.size();
        const auto r = app.listKeys.dispatchKey(key::ofChar(static_cast<std::uint8_t>(c)));
        ASSERT_TRUE(r.has_value()) << c;  // back to the main loop
        handedOn += commands.seen.size() == before ? '.' : letterOf(commands.seen.back());
    }
    EXPECT_EQ(handedOn, ".DR.F...SP.");  // U, I, C, B, M and A mean nothing there
    EXPECT_EQ(std::vector<std::uint8_t>(app.settings.image().begin(), app.settings.image().end()),
              image);
    EXPECT_TRUE(app.listKeys.infoDisplay);
    commands.seen.clear();

    t.run([&] {
        app.listKeys.dispatchKey(key::alt('d'));
        app.listKeys.dispatchKey(key::alt('r'));
        app.listKeys.dispatchKey(key::alt('i'));
        app.listKeys.dispatchKey(key::alt('m'));
    });
    EXPECT_EQ(commands.seen,
              (std::vector<Command>{Command::deleteUnderCursor, Command::renameUnderCursor}));
    EXPECT_FALSE(app.listKeys.infoDisplay);
    EXPECT_EQ(app.settings.autoTagAdvance(), 1);
}

// The cursor and page keys are tested on the scan code alone: a grey key's
// E0h character, or a keypad digit, still moves the cursor.
TEST(ListKeyTables, CursorKeysByScanCodeWhateverTheCharacter) {
    SimApp t;
    for (int i = 0; i < 30; ++i) {
        t.writeFile("F" + std::to_string(100 + i) + ".TXT", "x");
    }
    App& app = t.app();
    t.run([&] { app.mainLoop.rebuild(); });
    struct Case {
        KeyCode k;
        SlotPos expected;
    };
    const Case cases[] = {
        {key::make(key::scanDown, 0xE0), {6, 1}}, {key::make(key::scanRight, '6'), {6, 14}},
        {key::make(key::scanUp, 0xE0), {5, 14}},  {key::make(key::scanLeft, '4'), {5, 1}},
        {key::make(key::scanEnd, '1'), {15, 14}}, {key::make(key::scanHome, 0xE0), {5, 1}},
    };
    for (const Case& c : cases) {
        const auto r = app.listKeys.dispatchKey(c.k);
        EXPECT_FALSE(r.has_value());
        EXPECT_EQ(app.listPage.cursor, c.expected) << std::hex << c.k;
    }
}

// Which keys keep the handler going and which go back to the main loop, whose
// idle step discards type-ahead: a key that wrongly goes back eats the next ones.
TEST(ListKeyTables, KeysThatStayAndKeysThatGoBack) {
    SimApp t;
    for (int i = 0; i < 3; ++i) {
        t.writeFile("F" + std::to_string(i) + ".TXT", "x");
    }
    App& app = t.app();
    CommandRecorder commands(app, CommandRecorder::all());
    t.run([&] { app.mainLoop.rebuild(); });
    const KeyCode stay[] = {key::Right,    key::Left,     key::Up,          key::Down,
                            key::Home,     key::End,      key::ofChar('2'), key::Space,
                            key::alt('a'), key::alt('i'), key::alt('f'),    key::make(0x57, 0)};
    const KeyCode back[] = {key::F(8),      key::alt('u'),    key::PgDn,      key::ofChar('#'),
                            key::ctrl('a'), key::ctrl('x'),   key::ctrl('b'), key::ctrl('f'),
                            key::ctrl('n'), key::ctrl('s'),   key::ctrl('p'), key::ctrl('r'),
                            key::Tab,       key::F(9),        key::F(10),     key::F(4),
                            key::F(2),      key::alt('p'),    key::alt('m'),  key::alt('s'),
                            key::alt('b'),  key::alt('c'),    key::alt('d'),  key::alt('r'),
                            key::F(1),      key::ofChar('v'), key::Esc,       key::ofChar('z')};
    t.run([&] {
        for (KeyCode k : stay) {
            EXPECT_FALSE(app.listKeys.dispatchKey(k).has_value()) << std::hex << k;
        }
        for (KeyCode k : back) {
            EXPECT_TRUE(app.listKeys.dispatchKey(k).has_value()) << std::hex << k;
        }
    });
    EXPECT_FALSE(commands.seen.empty());
}

}  // namespace
}  // namespace qv::test
