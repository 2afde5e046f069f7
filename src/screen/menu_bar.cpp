/*
 * Builds the menu bar's three rows as text from the cell table. Click columns and chain values are
 * looked up in the same table, so the drawing, the mouse and the handover between menus stay in
 * step. MenuBar::draw gets each row from menuBarRow and writes it at column 0.
 */
#include "screen/menu_bar.h"

#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr int kBarTop = 2;
constexpr int kMarginsRight = 15;
constexpr int kLastBarCol = 78;

// Border characters of rows 2 and 4: the ends, the cell joins, and column 38,
// which meets the bar of row 1.
struct BorderChars {
    std::uint8_t leftEnd, join, cross, rightEnd;
};
constexpr BorderChars kTop{0xCC, 0xCB, 0xCE, 0xB9};
constexpr BorderChars kBottom{0xC8, 0xCA, 0xCA, 0xBC};
constexpr int kCrossCol = 38;

std::string borderRow(const BorderChars& chars) {
    std::string row(80, static_cast<char>(0xCD));
    row[0] = static_cast<char>(chars.leftEnd);
    row[79] = static_cast<char>(chars.rightEnd);
    row[kMarginsRight] = static_cast<char>(chars.join);
    for (const auto& cell : kMenuBarCells) {
        // The last cell ends at column 79, where the right end character already stands, so its
        // border is left out here.
        if (cell.rightBorder < 79) {
            row[static_cast<std::size_t>(cell.rightBorder)] =
                static_cast<char>(cell.rightBorder == kCrossCol ? chars.cross : chars.join);
        }
    }
    return row;
}

std::string wordRow() {
    const char vertical = static_cast<char>(0xBA);
    std::string row;
    row += vertical;
    // These 14 characters fill columns 1 to 14. Each word must likewise fill its cell exactly, as
    // View's 7 characters do between borders 15 and 23, or the later borders no longer line up
    // with rows 2 and 4.
    row += "L:    R:      ";
    for (const auto& cell : kMenuBarCells) {
        row += vertical;
        std::string word = cell.word;
        const std::size_t hot = word.find_first_not_of(' ');
        // A word needs at least one non-blank character: for blanks alone the search gives npos
        // and insert throws.
        word.insert(hot, 1, '\x01');
        row += word;
    }
    row += vertical;
    return row;
}

}  // namespace

const MenuBarCell& menuBarCell(MenuId id) {
    // The id is used as the index, so the table must stay in MenuId order.
    return kMenuBarCells[static_cast<std::size_t>(id)];
}

bool menuForChain(std::uint8_t chain, MenuId from, MenuId& next) {
    // No cell has 4 as its own chain value, so the table search below could not resolve it. When
    // the result is false, next is left unchanged.
    if (chain == kChainFileOrDrive) {
        if (from == MenuId::file) {
            next = MenuId::drive;
            return true;
        }
        if (from == MenuId::drive) {
            next = MenuId::file;
            return true;
        }
        return false;
    }
    for (const auto& cell : kMenuBarCells) {
        if (cell.ownChain == chain) {
            next = cell.id;
            return true;
        }
    }
    return false;
}

Command menuBarCommandAt(int col) {
    if (col < 0 || col > kLastBarCol) {
        return Command::none;
    }
    if (col <= kMarginsRight) {
        return Command::formatOptions;
    }
    // A click on a cell's left border belongs to that cell.
    for (const auto& cell : kMenuBarCells) {
        // The right border is excluded: column 23 closes View and opens Print, so it gives Print.
        if (col >= cell.leftBorder + (cell.id == MenuId::view ? 1 : 0) && col < cell.rightBorder) {
            return cell.command;
        }
    }
    return Command::none;
}

std::string menuBarRow(int row) {
    switch (row) {
        case kBarTop:
            return borderRow(kTop);
        case kBarTop + 1:
            return wordRow();
        default:
            return borderRow(kBottom);
    }
}

void MenuBar::draw(TextScreen& screen, const SettingsRecord& settings) const {
    const std::uint8_t normal = settings.normal();
    const WindowBox saved = screen.windowBox;
    screen.windowBox.left = 0;
    screen.fillRect(kBarTop + 1, 0, kBarTop + 1, 79, normal);
    for (int r = kBarTop; r <= kBarTop + 2; ++r) {
        screen.putStringAt(r, 0, menuBarRow(r), normal);
    }
    screen.windowBox = saved;
}

}  // namespace qv
