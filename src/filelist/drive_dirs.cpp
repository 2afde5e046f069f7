/*
 * Changes the current drive or directory and makes new directories, with the dialogs that ask for
 * them. The drive menu runs its own loop of keys and clicks, while the Dir menu leaves that to the
 * shared pull-down menu and supplies just the action. Both answer with a Refresh that tells the
 * caller whether to read the list again. Directory changes meet in changeTo, which beeps and
 * records a failure in changeFailed. Choosing a drive takes a separate path, which also renews the
 * drive count in the shared start-up state.
 */
#include "filelist/drive_dirs.h"

#include <algorithm>

#include "filelist/list_page.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/menu_bar.h"
#include "screen/mouse.h"
#include "screen/pull_down_menu.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"
#include "settings/startup_state.h"

namespace qv {

namespace {

// The bottom border stands at the drive count plus 7, but no lower than row 24, so the letters use
// rows 7 to 23 at most. That is the 17 rows of kMaxDriveRows; change these values together.
constexpr int kDriveTop = 4, kDriveLeft = 32, kDriveRight = 55, kDriveMaxBottom = 24;
constexpr int kDriveFirstRow = 7, kDriveLetterCol = 43;
constexpr int kDriveTextRow = 5, kDriveTextCol = 33, kLegendRow = 6;
constexpr int kDriveBarLeft = 33, kDriveBarRight = 54;
constexpr int kMaxDrives = 26;
// The mouse legend's columns: up to 37 Down, 39 to 43 Up, 45 on Enter.
constexpr int kLegendDownLast = 37, kLegendUpFirst = 39, kLegendUpLast = 43, kLegendEnterFirst = 45;

// The change item is the menu's own: it acts on the entry under the cursor,
// read as the menu opens.
const MenuSpec kDirMenu{
    .id = MenuId::dir,
    .box = {4, 45, 10, 70},
    .textRow = 6,
    .textCol = 48,
    .text = "[D] change Dir\r\r[Esc] Abort",
    .firstItemRow = 6,
    .itemCount = 2,
    .firstSelected = 0,
    .barLeft = 46,
    .barRight = 69,
    .items = {{{.key = 'D'}, {.key = key::kEsc}}},
    .abortItem = 1,
    .mouseTop = 6,
    .mouseBottom = 8,
    .mapsOwnClicks = false,
};

constexpr int kPathTop = 20, kPathBottom = 23, kPromptRow = 21, kPathRow = 22;
constexpr int kPathFieldLast = 70;
constexpr std::uint8_t kFieldAttr = 0x07;

// The text column and the right border also set how much of the current path fits: 73 - 9 = 64
// characters, in columns 9 to 72.
constexpr int kMkTop = 7, kMkLeft = 7, kMkBottom = 14, kMkRight = 73;
constexpr int kMkTextCol = 9, kMkInputRow = 11, kMkErrorRow = 12;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

DriveDirs::DriveDirs(DosFiles& files, SettingsRecord& settings, TextScreen& screen, Input& input,
                     Mouse& mouse, StartupState& startup, ListPage& page, MenuBar& bar,
                     PullDownMenu& menu)
    : files_(files),
      settings_(settings),
      screen_(screen),
      input_(input),
      mouse_(mouse),
      startup_(startup),
      page_(page),
      bar_(bar),
      menu_(menu) {}

int DriveDirs::driveCount() const {
    // The clamp keeps the letters within A to Z and gives the menu at least one row, whatever
    // count the start-up state holds.
    return std::clamp(startup_.driveCount, 1, kMaxDrives);
}

// ---------------------------------------------------------------- paths

std::string DriveDirs::rootedPath(const std::string& typed) {
    std::string path = typed;
    // Typed text counts from the root, not from the current directory: "DOS" becomes "\DOS", and
    // empty text becomes "\".
    if (path.empty() || !isSeparator(path.front())) {
        path.insert(path.begin(), '\\');
    }
    // The length test spares a lone separator, since removing it would leave an empty path instead
    // of the root. "\DOS\" becomes "\DOS".
    if (path.size() > 1 && isSeparator(path.back())) {
        path.pop_back();
    }
    return path;
}

std::string DriveDirs::parentPath(const std::string& current) {
    // "A\B\C" gives "A\B". A single name such as "A" has no separator and gives an empty string,
    // which the caller's leading backslash turns into the root.
    const std::size_t cut = current.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : current.substr(0, cut);
}

bool DriveDirs::changeTo(const std::string& path) {
    // The flag is set on success as well as failure, so it describes the latest attempt and not an
    // earlier one.
    changeFailed = !files_.changeDirectory(path);
    if (changeFailed) {
        input_.beep(BeepKind::error);
    }
    return !changeFailed;
}

bool DriveDirs::returnToStartupDirectory() {
    // The stored directory has no leading backslash and the path names no drive, so it applies to
    // the drive current at the time of the call. Select the start-up drive first.
    return changeTo("\\" + startup_.startupDirectory);
}

void DriveDirs::enterDirectoryUnderCursor(const std::string& name) {
    std::uint16_t attributes = 0;
    // The attribute word must equal the directory bit alone. An empty slot, a name whose
    // attributes cannot be read, or a plain file leads to the path prompt instead.
    const bool isDirectory =
        !name.empty() && files_.getAttributes(name, attributes) && attributes == attr::directory;
    if (!isDirectory) {
        askForPath();
        return;
    }
    std::string current;
    // With no readable current directory the target is built from the root.
    if (!files_.currentDirectory(0, current)) {
        current.clear();
    }
    // The target is a full path from the root. With "A\B" current, ".." gives "\A" and "C" gives
    // "\A\B\C"; at the root "C" gives "\C", without a doubled separator. The entry "." adds
    // nothing and so leads to the root.
    std::string target(1, '\\');
    if (name == "..") {
        target += parentPath(current);
    } else if (name != ".") {
        target += current.empty() ? name : current + '\\' + name;
    }
    changeTo(target);
}

void DriveDirs::askForPath() {
    const std::uint8_t hl = settings_.highlite();
    screen_.openFramedWindow(kPathTop, 0, kPathBottom, 79, hl, hl);
    screen_.putStringAt(kPromptRow, 1, "  Enter new path: ", hl);
    screen_.fillRect(kPathRow, 1, kPathRow, kPathFieldLast, kFieldAttr);
    screen_.currentAttr = kFieldAttr;
    screen_.moveTo(kPathRow, 1);
    screen_.showCursor();
    LineBuffer line(kPathCapacity);
    input_.readLine(line);
    screen_.hideCursor();
    screen_.closeWindow();
    // Cancelling or entering nothing leaves the directory as it is, and changeFailed keeps its
    // value from the previous attempt.
    if (line.cancelled() || line.length == 0) {
        return;
    }
    changeTo(rootedPath(line.str()));
}

Refresh DriveDirs::dirMenu() {
    // The name is copied before the menu runs, so the action works on the entry that was under the
    // cursor at opening.
    const std::string name = page_.slotName();
    Refresh refresh = Refresh::none;
    // The reread is requested whatever the outcome, so a failed change or a cancelled prompt also
    // has the list read again. Leaving the menu without this action keeps Refresh::none.
    menu_.run(kDirMenu, {.own = [&](int, KeyCode) {
                  enterDirectoryUnderCursor(name);
                  refresh = Refresh::reread;
                  return true;
              }});
    return refresh;
}

// ---------------------------------------------------------------- drives

// One run of the drive menu: the letter rows scroll inside the box and the
// bar moves over them. Each handler of a key or a click answers true when the
// menu is to close.
class DriveDirs::DriveMenu {
public:
    // With 5 drives the box ends at row 12 and shows 5 letter rows, 7 to 11. With 26 it ends at
    // row 24 and shows 17, and the other 9 drives are reached by scrolling.
    explicit DriveMenu(DriveDirs& dirs)
        : dirs_(dirs),
          screen_(dirs.screen_),
          mouse_(dirs.mouse_),
          menu_(dirs.menu_),
          count_(dirs.driveCount()),
          rows_(std::min(count_, kMaxDriveRows)),
          box_{kDriveTop, kDriveLeft, std::min(count_ + 7, kDriveMaxBottom), kDriveRight} {}

    // Answers the drive chosen, or -1.
    int run() {
        open();
        while (true) {
            // A key code of 0 means that a mouse button ended the wait.
            const KeyCode k = menu_.waitKeyOrButton();
            if (k == 0 ? onButtons() : onKey(k)) {
                break;
            }
        }
        menu_.close();
        return chosen_;
    }

private:
    void open() {
        const std::uint8_t colour = dirs_.bar_.menuColour;
        menu_.open(MenuId::drive, box_, kLegendRow, box_.bottom - 1, kLegendRow);
        screen_.fillRect(kDriveTop + 1, kDriveLeft + 1, box_.bottom - 1, kDriveRight - 1, colour);
        screen_.putStringAt(kDriveTextRow, kDriveTextCol, "Enter letter of Drive", colour);
        if (mouse_.present) {
            putMouseLegend();
        }
        drawLetters();
        paintBarAt(barRow_, dirs_.settings_.highlite());
        // Without this wait, a button still held from opening the menu would be taken as a click
        // inside it.
        mouse_.waitButtonsUp();
    }

    void putMouseLegend() {
        const bool savedTransparent = screen_.transparentSpaces;
        screen_.transparentSpaces = true;
        // The mask clears the top bit of the attribute, which in text mode means blinking or a
        // bright background.
        screen_.putStringAt(kLegendRow, kDriveTextCol, "[~\x19~] [~\x18~]  [~Enter~]",
                            static_cast<std::uint8_t>(dirs_.settings_.cursor() & 0x7F));
        screen_.transparentSpaces = savedTransparent;
    }

    void drawLetters() {
        const std::uint8_t colour = dirs_.bar_.menuColour;
        // The fill wipes the bar along with the old letters, so callers paint the bar after this
        // method.
        screen_.fillRect(kDriveFirstRow, kDriveLeft + 1, box_.bottom - 1, kDriveRight - 1, colour);
        for (int i = 0; i < rows_; ++i) {
            const char text[] = {static_cast<char>('A' + top_ + i), ':', '\0'};
            screen_.putStringAt(kDriveFirstRow + i, kDriveLetterCol, text, colour);
        }
    }

    void paintBarAt(int row, std::uint8_t attribute) {
        menu_.paintBar(row, kDriveBarLeft, kDriveBarRight, attribute);
    }

    void moveBar(int newTop, int newRow) {
        // The old bar is cleared while barRow_ still names its row. The letters are redrawn just
        // when the top drive changes, and the new bar comes last because that redraw would erase
        // it.
        paintBarAt(barRow_, dirs_.bar_.menuColour);
        if (newTop != top_) {
            top_ = newTop;
            drawLetters();
        }
        barRow_ = newRow;
        paintBarAt(barRow_, dirs_.settings_.highlite());
    }

    int lastRow() const { return kDriveFirstRow + rows_ - 1; }
    // Drive numbers start at 0 for A. With top_ at 3 and the bar on row 10 the result is 3 + 10 -
    // 7 = 6, drive G.
    int driveUnderBar() const { return top_ + barRow_ - kDriveFirstRow; }

    // Past the last drive the bar wraps to the first.
    void down() {
        // The bar moves first, then the letters scroll under it. With 26 drives it reaches row 23
        // at drive Q, and nine more steps raise top_ to 9, which brings Z under the bar; the next
        // step wraps to A.
        if (barRow_ < lastRow()) {
            moveBar(top_, barRow_ + 1);
        } else if (driveUnderBar() + 1 < count_) {
            moveBar(top_ + 1, barRow_);
        } else {
            moveBar(0, kDriveFirstRow);
        }
    }

    // Before the first drive the bar wraps to the last, shown on the last row.
    void up() {
        if (barRow_ > kDriveFirstRow) {
            moveBar(top_, barRow_ - 1);
        } else if (top_ > 0) {
            moveBar(top_ - 1, barRow_);
        } else {
            // With 26 drives top_ becomes 26 - 17 = 9 and the bar goes to row 23, giving drive 9 +
            // 23 - 7 = 25, Z. When the drives all fit, top_ becomes 0.
            moveBar(count_ - rows_, lastRow());
        }
    }

    bool onButtons() {
        // A button other than the left one closes the menu with chosen_ still -1, as Esc does.
        if (mouse_.left == 0) {
            mouse_.waitButtonsUp();
            return true;
        }
        scrollDelay(dirs_.input_, dirs_.settings_.mouseScrollSpeed());
        const int col = mouse_.col();
        // A column that belongs to a neighbouring menu closes this one and passes the direction
        // on. No drive is chosen, so driveMenu reports nothing to refresh.
        if (const int dir = PullDownMenu::handoverColumn(box_, col); dir != 0) {
            mouse_.waitButtonsUp();
            menu_.handOver(MenuId::drive, dir);
            return true;
        }
        return onLegendClick(col);
    }

    // Held, the select button repeats Down and Up at the scroll speed.
    bool onLegendClick(int col) {
        // Just the column is tested, not the row. Columns 38 and 44 lie between the fields and do
        // nothing.
        if (col <= kLegendDownLast) {
            down();
        } else if (col >= kLegendUpFirst && col <= kLegendUpLast) {
            up();
        } else if (col >= kLegendEnterFirst) {
            mouse_.waitButtonsUp();
            chosen_ = driveUnderBar();
            return true;
        }
        dirs_.input_.idle();  // let a release be reported before the button is read again
        mouse_.pollMouse();
        if (mouse_.any == 0) {
            mouse_.waitButtonsUp();
        }
        return false;
    }

    bool onKey(KeyCode k) {
        const std::uint8_t ch = Input::toUpper(key::charOf(k));
        if (ch == key::kEsc) {
            return true;
        }
        if (ch == key::kEnter) {
            chosen_ = driveUnderBar();
            return true;
        }
        // A letter picks its drive at once, wherever the bar stands: C gives 2.
        if (ch >= 'A' && ch <= 'Z') {
            chosen_ = ch - 'A';
            return true;
        }
        // A character of 0 marks a key that has just a scan code, such as an arrow.
        return ch == 0 && onScanKey(key::scanOf(k));
    }

    bool onScanKey(std::uint8_t scan) {
        if (scan == key::scanDown) {
            down();
        } else if (scan == key::scanUp) {
            up();
        } else if (scan == key::scanLeft || scan == key::scanRight) {
            menu_.handOver(MenuId::drive, scan == key::scanLeft ? -1 : 1);
            return true;
        }
        return false;
    }

    DriveDirs& dirs_;
    TextScreen& screen_;
    Mouse& mouse_;
    PullDownMenu& menu_;
    // The order of these members matters: rows_ and box_ are initialised from count_, so it must
    // be declared before them.
    const int count_;
    const int rows_;  // the letter rows the box shows
    const MenuBox box_;
    int top_ = 0;  // the drive shown on the first letter row
    int barRow_ = kDriveFirstRow;
    int chosen_ = -1;
};

void DriveDirs::selectDrive(int drive) {
    files_.selectDrive(drive);
    // The drive is read back because the selection may have failed. Selecting the current drive
    // again changes nothing but returns the drive count, which the next drive menu uses.
    const int current = files_.currentDrive();
    startup_.driveCount = files_.selectDrive(current);
}

Refresh DriveDirs::driveMenu() {
    const int chosen = DriveMenu(*this).run();
    if (chosen < 0) {
        return Refresh::none;
    }
    selectDrive(chosen);
    return Refresh::reread;
}

// ---------------------------------------------------------------- F5

bool DriveDirs::makeDirectory() {
    // Keys typed ahead would otherwise end up in the directory name.
    input_.flushKeys();
    const int savedRow = screen_.cursorRow, savedCol = screen_.cursorCol;
    const std::uint8_t hl = settings_.highlite();
    screen_.openFramedWindow(kMkTop, kMkLeft, kMkBottom, kMkRight, hl, hl);
    screen_.putStringAt(kMkTop + 1, kMkTextCol, "Enter name of the new directory to reside in ",
                        hl);
    std::string current;
    if (!files_.currentDirectory(0, current)) {
        current.clear();
    }
    std::string where;
    where += static_cast<char>('A' + std::clamp(files_.currentDrive(), 0, 25));
    where += ":\\";
    where += current;
    const std::size_t room = static_cast<std::size_t>(kMkRight - kMkTextCol);
    // A path over 64 characters keeps its drive and its end: 3 characters, three dots and the last
    // 58 make 64 again.
    if (where.size() > room) {
        where = where.substr(0, 3) + "..." + where.substr(where.size() - (room - 6));
    }
    screen_.putStringAt(kMkTop + 2, kMkTextCol, where, hl);
    screen_.currentAttr = hl;
    screen_.moveTo(kMkInputRow, kMkTextCol);
    screen_.showCursor();
    LineBuffer line(kDirNameCapacity);
    input_.readLine(line);
    screen_.hideCursor();
    bool made = false;
    if (!line.cancelled()) {
        const std::string name = line.str();
        made = static_cast<bool>(files_.makeDirectory(name));
        if (!made) {
            input_.beep(BeepKind::error);
            screen_.putStringAt(kMkErrorRow, kMkTextCol, " Can not make the directory: " + name,
                                hl);
            mouse_.waitButtonsUp();
            // An answer without a key stands for a click. Its release is awaited here so that the
            // button is not still down when the window closes.
            if (input_.waitKeyOrClick().has_value() == false) {
                mouse_.waitButtonsUp();
            }
        }
    }
    screen_.closeWindow();
    screen_.moveTo(savedRow, savedCol);
    return made;
}

}  // namespace qv
