#include "viewer/text_viewer.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/menu_bar.h"
#include "screen/mouse.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

enum class ViewMove : std::uint8_t { none, pageUp, lineUp, lineDown, pageDown, top, end };

namespace {

constexpr int kTextRows = 24;  // rows 0 to 23; row 24 is the status row
constexpr int kLastTextRow = kTextRows - 1;
constexpr int kStatusRow = 24;
constexpr int kPageLines = 24;
constexpr int kWheelLines = 3;
// A page at the end of the file with this many line ends or fewer gives way
// to the End view.
constexpr int kShortPage = 12;

constexpr std::uint8_t kLineFeed = 10, kReturn = 13, kCtrlZ = 26, kTab = 9, kBackspace = 8;
constexpr std::uint8_t kLineEndMark = 17;
constexpr std::uint8_t kScanV = 0x2F;  // v, V, Ctrl-V and Alt-V alike
constexpr std::uint8_t kExtendedKey = 0xE0;

constexpr int kNameCol = 1;
constexpr int kLegendCol = 19;
constexpr char kLegend[] =
    "[~Esc~~]  [~Page\xF9"
    "Up~] [\x18] [\x19] [~Page\xF9"
    "Dn~]    [~Home~] [~End~]";
constexpr int kEscFirst = 19, kEscLast = 26;

// The pointer stays on the status row, away from the last two columns.
constexpr int kPointerLeft = 1, kPointerRight = 77, kPointerStartCol = 44;

constexpr int kEmptyRow = 12, kEmptyCol = 35;
constexpr int kEmptyPauses = 20;  // of a tenth of a second
constexpr unsigned kTenth = 10;

constexpr int kBusyTop = 7, kBusyLeft = 30, kBusyBottom = 9, kBusyRight = 50;
constexpr int kBusyTextRow = 8, kBusyTextCol = 32;

// The legend cells that move the page (the Esc cell is tested first).
struct LegendCell {
    int first, last;
    ViewMove move;
    int pausesBefore, pausesAfter;
    bool ignoredAtEnd;  // while the end of the file is on screen
};
constexpr LegendCell kLegendCells[] = {
    {29, 39, ViewMove::pageUp, 2, 0, false},  {41, 43, ViewMove::lineUp, 0, 1, false},
    {45, 47, ViewMove::lineDown, 0, 1, true}, {49, 59, ViewMove::pageDown, 2, 0, true},
    {64, 71, ViewMove::top, 0, 0, false},     {73, 79, ViewMove::end, 0, 0, false},
};

struct KeyMove {
    std::uint8_t scan;
    ViewMove move;
};
constexpr KeyMove kKeyMoves[] = {
    {key::scanPgDn, ViewMove::pageDown}, {key::scanPgUp, ViewMove::pageUp},
    {key::scanHome, ViewMove::top},      {key::scanDown, ViewMove::lineDown},
    {key::scanUp, ViewMove::lineUp},     {key::scanEnd, ViewMove::end},
};

ViewMove keyMove(KeyCode k) {
    const std::uint8_t ch = key::charOf(k);
    if (ch != 0 && ch != kExtendedKey) {
        return ViewMove::none;
    }
    for (const KeyMove& m : kKeyMoves) {
        if (m.scan == key::scanOf(k)) {
            return m.move;
        }
    }
    return ViewMove::none;
}

}  // namespace

TextViewer::TextViewer(DosFiles& files, InputWait& wait, SettingsRecord& settings,
                       TextScreen& screen, Input& input, Mouse& mouse, const MenuBar& bar,
                       FileNameSource fileName)
    : files_(files),
      wait_(wait),
      settings_(settings),
      screen_(screen),
      input_(input),
      mouse_(mouse),
      bar_(bar),
      fileName_(std::move(fileName)),
      window_(files, wait),
      reader_(files, input.platform().text, input.platform().system) {}

Refresh TextViewer::runViewer() {
    const int cursorRow = screen_.cursorRow, cursorCol = screen_.cursorCol;
    const WindowBox box = screen_.windowBox;
    const std::uint8_t attr = screen_.currentAttr;
    name_ = fileName_();
    screen_.windowBox = WindowBox{};
    screen_.currentAttr = settings_.normal();
    const bool saved = screen_.openWindow();
    mouse_.confineToCells(kPointerLeft, kStatusRow, kPointerRight, kStatusRow);
    mouse_.mouseMoveTo(Mouse::cellToPixel(kPointerStartCol), Mouse::cellToPixel(kStatusRow));
    drawStatusRow();

    if (openFile(name_)) {
        browse();
        // Nothing was written: a failed close loses nothing.
        (void)files_.close(file_);
    }

    if (saved) {
        screen_.closeWindow();
    }
    screen_.windowBox = box;
    screen_.currentAttr = attr;
    screen_.moveTo(cursorRow, cursorCol);
    mouse_.setMouseArea(kListMouseArea);
    mouse_.mouseMoveTo(Mouse::cellToPixel(cursorCol), Mouse::cellToPixel(cursorRow));
    // A screen that could not be saved is built anew.
    return saved ? Refresh::none : Refresh::reread;
}

bool TextViewer::openFile(const std::string& name) {
    if (!files_.open(name, OpenMode::read, file_)) {
        return false;
    }
    std::uint64_t size = 0;
    if (files_.seek(file_, 0, SeekFrom::end, size) && size != 0) {
        // How the file reads is told from its start; the window seeks for
        // its own reads.
        std::uint64_t start = 0;
        static_cast<void>(files_.seek(file_, 0, SeekFrom::start, start));
        static_cast<void>(reader_.start(file_));
        window_.attach(file_);
        return true;
    }
    if (size == 0) {
        showEmptyFile();
    }
    (void)files_.close(file_);  // opened for reading only
    return false;
}

void TextViewer::showEmptyFile() {
    screen_.putStringAt(kEmptyRow, kEmptyCol, "EMPTY FILE!", settings_.normal());
    input_.beep(BeepKind::error);
    for (int i = 0; i < kEmptyPauses; ++i) {
        input_.delayHundredths(kTenth);
    }
}

// ---------------------------------------------------------------- the loop

void TextViewer::browse() {
    endState_ = 0;
    fitsOnScreen_ = false;
    repeating_ = false;
    endViewTop_ = UINT64_MAX;
    goToTop();
    bool reachedEnd = redraw();
    if (reachedEnd) {
        fitsOnScreen_ = true;
        endState_ = 0;
    }
    bool statusDue = !reachedEnd;
    while (true) {
        if (statusDue) {
            drawStatusRow();
            statusDue = false;
        }
        settleAtEnd();
        Step step = mouseStep();
        if (step == Step::none) {
            step = input_.keyWaiting() ? keyStep(input_.readKey()) : Step::waiting;
        }
        if (step == Step::leave) {
            return;
        }
        if (step == Step::waiting) {
            input_.idle();
            continue;
        }
        if (step == Step::none) {
            continue;
        }
        const std::uint64_t before = pageTop_;
        statusDue = !redraw();
        // The first action of a press waits for input once, so a click acts
        // once; held on, it repeats at the scroll pace, and waits as soon as
        // the page no longer moves.
        if (step == Step::pressed || (step == Step::repeated && pageTop_ == before)) {
            input_.idle();
        } else if (step == Step::repeated) {
            wait_.present();
        }
    }
}

void TextViewer::settleAtEnd() {
    // endViewTop_ keeps a file that shrank while viewed from looking for its
    // end over and over.
    while (endState_ != 0 && linesOnPage_ <= kShortPage && pageTop_ != endViewTop_) {
        goToEnd();
        redraw();
        endViewTop_ = pageTop_;
    }
}

bool TextViewer::redraw() {
    pageTop_ = window_.position();
    const bool reachedEnd = drawPage();
    if (fitsOnScreen_) {
        endState_ = 0;  // a page that fits stays as it is
    }
    return reachedEnd;
}

TextViewer::Step TextViewer::mouseStep() {
    if (!mouse_.present) {
        return Step::none;
    }
    mouse_.pollMouse();
    if (mouse_.right == 1) {
        mouse_.waitButtonsUp();
        return Step::leave;
    }
    if (mouse_.left == 1) {
        return legendClick(mouse_.col());
    }
    repeating_ = false;
    return wheelStep(mouse_.wheelNotches());
}

TextViewer::Step TextViewer::legendClick(int col) {
    if (col >= kEscFirst && col <= kEscLast) {
        mouse_.waitButtonsUp();
        return Step::leave;
    }
    if (fitsOnScreen_) {
        return Step::waiting;
    }
    const LegendCell* cell = nullptr;
    for (const LegendCell& c : kLegendCells) {
        if (col >= c.first && col <= c.last) {
            cell = &c;
        }
    }
    if (cell == nullptr) {
        mouse_.waitButtonsUp();
        return Step::none;
    }
    if (cell->ignoredAtEnd && endState_ == 1) {
        return Step::waiting;
    }
    pause(cell->pausesBefore);
    window_.seek(pageTop_);
    perform(cell->move);
    pause(cell->pausesAfter);
    return std::exchange(repeating_, true) ? Step::repeated : Step::pressed;
}

TextViewer::Step TextViewer::wheelStep(int notches) {
    if (notches == 0 || fitsOnScreen_) {
        return Step::none;
    }
    // Line by line, each drawn, so the wheel stops where Down and Up stop.
    for (int i = 0; i < kWheelLines * std::abs(notches); ++i) {
        if (i > 0) {
            redraw();
        }
        window_.seek(pageTop_);
        if (notches > 0) {
            if (endState_ != 0) {
                break;
            }
            lineDown();
        } else {
            lineUp();
            if (atStart_) {
                goToTop();
                break;
            }
        }
    }
    return Step::moved;
}

TextViewer::Step TextViewer::keyStep(KeyCode k) {
    if (key::scanOf(k) == kScanV) {
        lineEndMarks = !lineEndMarks;
        window_.seek(pageTop_);
        return Step::moved;
    }
    if (key::charOf(k) == key::kEsc) {
        return Step::leave;
    }
    if (fitsOnScreen_) {
        return Step::none;
    }
    window_.seek(pageTop_);
    const ViewMove move = keyMove(k);
    if (move != ViewMove::pageDown || endState_ != 1) {
        perform(move);
    }
    if (move == ViewMove::lineUp && atStart_) {
        goToTop();
    }
    return Step::moved;
}

void TextViewer::pause(int times) {
    for (int i = 0; i < times; ++i) {
        scrollDelay(input_, settings_.mouseScrollSpeed());
    }
}

// ---------------------------------------------------------------- moves

void TextViewer::perform(ViewMove move) {
    switch (move) {
        case ViewMove::pageUp:
            pageUp();
            break;
        case ViewMove::lineUp:
            lineUp();
            break;
        case ViewMove::lineDown:
            lineDown();
            break;
        case ViewMove::pageDown:
            pageDown();
            break;
        case ViewMove::top:
            goToTop();
            break;
        case ViewMove::end:
            goToEnd();
            break;
        case ViewMove::none:
            break;
    }
}

void TextViewer::goToTop() {
    endState_ = 0;
    atStart_ = false;
    window_.rewind();
    clearTextArea();
}

void TextViewer::lineUp() {
    endState_ = 0;
    std::uint8_t byte = 0;
    if (!window_.prevByte(byte)) {
        atStart_ = true;
        return;
    }
    backToLineStart();
}

void TextViewer::backToLineStart() {
    if (!window_.backToLineFeed()) {
        atStart_ = true;
        goToTop();
        return;
    }
    if (!batchMove_ && !scrollDone_) {
        scrollText(TextScreen::ScrollDirection::down);
    }
    std::uint8_t lineFeed = 0;
    window_.nextByte(lineFeed);
}

void TextViewer::lineDown() {
    atStart_ = false;
    if (endState_ != 0) {
        return;
    }
    std::uint8_t byte = 0;
    if (!window_.nextByte(byte)) {
        endState_ = 1;
        return;
    }
    if (byte != kLineFeed && !window_.skipPastLineFeed()) {
        endState_ = 1;
        backToLineStart();
        return;
    }
    if (!batchMove_ && !scrollDone_) {
        scrollText(TextScreen::ScrollDirection::up);
    }
}

void TextViewer::pageUp() {
    batchMove_ = true;
    bool reachedStart = false;
    for (int i = 0; i < kPageLines && !reachedStart; ++i) {
        lineUp();
        reachedStart = atStart_;
    }
    batchMove_ = false;
    if (!reachedStart) {
        clearTextArea();
    }
}

void TextViewer::pageDown() {
    batchMove_ = true;
    for (int i = 0; i < kPageLines && endState_ != 1; ++i) {
        lineDown();
    }
    batchMove_ = false;
    clearTextArea();
}

void TextViewer::goToEnd() {
    // The same view as paging down to the end, from the file's last window
    // instead of through all of it.
    window_.seekNearEnd();
    std::uint64_t before = 0;
    do {
        showBusyBox();
        before = window_.position();
        endState_ = 0;
        pageDown();
    } while (endState_ == 0 && window_.position() != before);
    pageUp();
    lineDown();
    endState_ = 2;
}

// ---------------------------------------------------------------- drawing

bool TextViewer::drawPage() {
    scrollDone_ = false;
    if (window_.slid) {
        clearTextArea();
        window_.slid = false;
    }
    window_.seek(pageTop_);
    linesOnPage_ = 0;
    screen_.currentAttr = settings_.normal();
    for (int row = 0; row < kTextRows; ++row) {
        std::array<std::uint8_t, kScreenCols> cells;
        cells.fill(' ');
        const bool lineEnded = drawLine(cells);
        screen_.moveTo(row, 0);
        for (std::uint8_t ch : cells) {
            screen_.putChar(ch);
        }
        if (!lineEnded) {
            screen_.fillRect(row + 1, 0, kLastTextRow, kScreenCols - 1, settings_.normal());
            endState_ = 1;
            return true;
        }
        ++linesOnPage_;
    }
    return false;
}

bool TextViewer::drawLine(std::array<std::uint8_t, kScreenCols>& cells) {
    const bool filter = settings_.filterControlChars() != 0;
    const bool converted = reader_.encoding() == TextEncoding::utf8;
    TextDecoder& decoder = reader_.decoder();
    decoder.reset();  // every line starts at a line feed: nothing is cut there
    int col = 0;
    std::uint8_t byte = 0;
    std::string text;
    while (col < kScreenCols) {
        text.clear();
        const bool more = window_.nextByte(byte);
        if (!converted) {
            text.assign(more ? 1 : 0, static_cast<char>(byte));
        } else if (more) {
            decoder.decode(&byte, 1, text);
        } else {
            decoder.finish(text);
        }
        for (const char c : text) {
            const auto ch = static_cast<std::uint8_t>(c);
            if (ch == kLineFeed && col >= kScreenCols) {
                return true;  // the line ends just at the edge
            }
            if (col < kScreenCols && placeChar(ch, cells, col, filter)) {
                return true;
            }
        }
        if (!more) {
            return false;
        }
    }
    // The line reached the right edge: the rest of it is not shown.
    return window_.skipPastLineFeed();
}

bool TextViewer::placeChar(std::uint8_t ch, std::array<std::uint8_t, kScreenCols>& cells, int& col,
                           bool filter) const {
    switch (ch) {
        case kReturn:
        case kCtrlZ:
            return false;
        case kLineFeed:
            if (lineEndMarks) {
                cells[static_cast<std::size_t>(col)] = kLineEndMark;
            }
            return true;
        case kTab:
            do {
                cells[static_cast<std::size_t>(col++)] = ' ';
            } while (col % 8 != 0);
            return false;
        case kBackspace:
            col = col > 0 ? col - 1 : 0;
            return false;
        default:
            if (ch >= ' ' || !filter) {
                cells[static_cast<std::size_t>(col++)] = ch;
            }
            return false;
    }
}

void TextViewer::drawStatusRow() {
    const int row = screen_.cursorRow, col = screen_.cursorCol;
    screen_.fillRect(kStatusRow, 0, kStatusRow, kScreenCols - 1, bar_.menuColour);
    screen_.moveTo(kStatusRow, kNameCol);
    screen_.currentAttr = settings_.mark();
    for (char ch : name_) {
        screen_.putChar(static_cast<std::uint8_t>(ch));
    }
    screen_.transparentSpaces = true;
    screen_.putStringAt(kStatusRow, kLegendCol, kLegend, settings_.highlite());
    screen_.transparentSpaces = false;
    screen_.currentAttr = settings_.normal();
    screen_.moveTo(row, col);
}

void TextViewer::showBusyBox() {
    const std::uint8_t normal = settings_.normal();
    const WindowBox saved = screen_.windowBox;
    screen_.windowBox = WindowBox{kBusyLeft, kBusyTop, kBusyRight, kBusyBottom};
    screen_.currentAttr = normal;
    screen_.fillRect(kBusyTop, kBusyLeft, kBusyBottom, kBusyRight, normal);
    screen_.drawFrame();
    screen_.windowBox = saved;
    screen_.putStringAt(kBusyTextRow, kBusyTextCol,
                        "\x01"
                        "Reading \x01"
                        "file ... ",
                        normal);
}

void TextViewer::clearTextArea() {
    screen_.fillRect(0, 0, kLastTextRow, kScreenCols - 1, settings_.normal());
}

void TextViewer::scrollText(TextScreen::ScrollDirection direction) {
    screen_.currentAttr = settings_.normal();
    screen_.scrollRows(direction, kLastTextRow);
    scrollDone_ = true;
}

}  // namespace qv
