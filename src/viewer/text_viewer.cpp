/*
 * Shows one file on the full screen and runs the loop that answers mouse and keys until the user
 * leaves. An action calls beginStep, which snapshots the view and starts the watch; the move then
 * shifts the reading position of window_, and redraw takes that position as the new pageTop_ and
 * lays out the rows from it. If the watch reports a stop, undoStep puts the snapshot back.
 * endState_, atStart_ and scrollDone_ carry what one move met to the code that moves or draws
 * next.
 */
#include "viewer/text_viewer.h"

#include <algorithm>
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
enum class SearchKey : std::uint8_t {
    none,
    askForward,
    askBackward,
    repeatForward,
    repeatBackward
};

namespace {

constexpr int kTextRows = 24;  // rows 0 to 23; row 24 is the status row
constexpr int kLastTextRow = kTextRows - 1;
constexpr int kStatusRow = 24;
constexpr int kPageLines = 24;
constexpr int kWheelLines = 3;
// A page at the end of the file with this many line ends or fewer gives way
// to the End view.
constexpr int kShortPage = 12;

constexpr std::uint8_t kScanV = 0x2F;  // v, V, Ctrl-V and Alt-V alike
constexpr std::uint8_t kExtendedKey = 0xE0;
constexpr std::uint8_t kCtrlF = 0x06;
constexpr std::uint8_t kScanShiftF3 = 0x56, kScanCtrlLeft = 0x73, kScanCtrlRight = 0x74;

// The view moves sideways by these columns; the first column shown stays
// where "Col N" fits before the legend.
constexpr int kSideStep = 8, kWideSideStep = 40;
// A multiple of both 8 and 40, so a view clamped here is still on the steps of the sideways keys.
// The largest number shown is 99999961, eight digits.
constexpr std::int64_t kMaxFirstCol = 99'999'960;

constexpr int kNameCol = 1;
constexpr int kLegendCol = 19;
// The literal is cut after the F9 escape because a hex escape takes in all hex digits that follow
// it: the D of "Dn" would become part of the number. The f of "file" in kReadingText is split off
// for the same reason.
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
constexpr std::string_view kReadingText =
    "\x01"
    "Reading \x01"
    "file ... ";
constexpr std::string_view kSearchingText = "\x01Searching ... ";

// The legend cells that move the page (the Esc cell is tested first).
struct LegendCell {
    // Both ends belong to the cell. Columns between cells, such as 40, 44 and 60 to 63, belong to
    // none and do nothing when clicked.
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

// The keys, each by its scan code or its character.
struct KeyMove {
    std::uint8_t code;
    ViewMove move;
};
constexpr KeyMove kKeyMoves[] = {
    {key::scanPgDn, ViewMove::pageDown}, {key::scanPgUp, ViewMove::pageUp},
    {key::scanHome, ViewMove::top},      {key::scanDown, ViewMove::lineDown},
    {key::scanUp, ViewMove::lineUp},     {key::scanEnd, ViewMove::end},
};
struct SideKey {
    std::uint8_t code;
    int columns;
};
constexpr SideKey kSideKeys[] = {
    {key::scanRight, kSideStep},
    {key::scanLeft, -kSideStep},
    {kScanCtrlRight, kWideSideStep},
    {kScanCtrlLeft, -kWideSideStep},
};
struct SearchKeyCode {
    std::uint8_t code;
    SearchKey search;
};
constexpr SearchKeyCode kSearchScans[] = {
    {key::scanF3, SearchKey::repeatForward},
    {kScanShiftF3, SearchKey::repeatBackward},
};
constexpr SearchKeyCode kSearchChars[] = {
    {'/', SearchKey::askForward},     {kCtrlF, SearchKey::askForward},
    {'?', SearchKey::askBackward},    {'n', SearchKey::repeatForward},
    {'N', SearchKey::repeatBackward},
};

// Returns a pointer into the static table, or nullptr when no entry has the code; the callers
// below turn that into "none" or 0.
template <typename Entry, std::size_t N>
const Entry* entryFor(const Entry (&table)[N], std::uint8_t code) {
    for (const Entry& e : table) {
        if (e.code == code) {
            return &e;
        }
    }
    return nullptr;
}

// A key without a character of its own (the grey keys give E0h).
bool isNamedKey(KeyCode k) {
    const std::uint8_t ch = key::charOf(k);
    return ch == 0 || ch == kExtendedKey;
}

// The character is tested before the scan code because the digits of the numeric pad share scan
// codes with the arrows and paging keys; a typed 8 must not act as Up.
ViewMove keyMove(KeyCode k) {
    const KeyMove* m = isNamedKey(k) ? entryFor(kKeyMoves, key::scanOf(k)) : nullptr;
    return m != nullptr ? m->move : ViewMove::none;
}

int sideColumns(KeyCode k) {
    const SideKey* s = isNamedKey(k) ? entryFor(kSideKeys, key::scanOf(k)) : nullptr;
    return s != nullptr ? s->columns : 0;
}

// Letters go by character, so n and N search in opposite directions although they are the same
// physical key. The function keys have no character and go by scan code.
SearchKey searchKeyOf(KeyCode k) {
    const SearchKeyCode* s = isNamedKey(k) ? entryFor(kSearchScans, key::scanOf(k))
                                           : entryFor(kSearchChars, key::charOf(k));
    return s != nullptr ? s->search : SearchKey::none;
}

}  // namespace

// Members are built in the order the class declares them, and some depend on it: window_ asks
// watch_ whether to carry on, and text_ is given window_ and the decoder of reader_, so those must
// come first.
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
      watch_(input),
      window_(files, [this] { return watch_.carryOn(); }),
      reader_(files, input.platform().text, input.platform().system),
      text_(window_, reader_.decoder()),
      search_(files, input.platform().text, screen, input, settings, bar) {}

Refresh TextViewer::runViewer() {
    const int cursorRow = screen_.cursorRow, cursorCol = screen_.cursorCol;
    const WindowBox box = screen_.windowBox;
    const std::uint8_t attr = screen_.currentAttr;
    // Asked for once, so that the status row and openFile work with the same name.
    name_ = fileName_();
    screen_.windowBox = WindowBox{};
    screen_.currentAttr = settings_.normal();
    const bool saved = screen_.openWindow();
    mouse_.confineToCells(kPointerLeft, kStatusRow, kPointerRight, kStatusRow);
    mouse_.mouseMoveTo(Mouse::cellToPixel(kPointerStartCol), Mouse::cellToPixel(kStatusRow));
    // browse does not reset these two. They are cleared before the status row is drawn, or it
    // would show the "Col" number of the previous viewing.
    firstCol_ = 0;
    notFoundShown_ = false;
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

// On true the file is left open and the caller must close it; on false it is closed again or was
// never opened.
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
        // Must come before search_.attach, which is handed the encoding found here; drawLine asks
        // for the same encoding for each line.
        static_cast<void>(reader_.start(file_));
        window_.attach(file_);
        search_.attach(file_, reader_.encoding());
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
    // Twenty waits of 10 hundredths hold the message for two seconds.
    for (int i = 0; i < kEmptyPauses; ++i) {
        input_.delayHundredths(kTenth);
    }
}

// ---------------------------------------------------------------- the loop

void TextViewer::browse() {
    endState_ = 0;
    fitsOnScreen_ = false;
    repeating_ = false;
    // No page starts at this offset, so the first short page settleAtEnd meets is not mistaken for
    // an End view already placed.
    endViewTop_ = UINT64_MAX;
    hit_.reset();
    hitShown_ = false;
    // Starts the watch before the first page is read, so that Esc can end a slow first read. A
    // stop there returns at once instead of undoing.
    beginStep();
    goToTop();
    const bool reachedEnd = redraw();
    if (watch_.stopped()) {
        return;  // Esc before the first page showed: back to the list
    }
    // The whole file is on the first page. From here on the moves by line and page are refused,
    // while searching, sideways moves and the line-end marks still work. endState_ goes back to 0
    // because redraw ran before the flag was set.
    if (reachedEnd) {
        fitsOnScreen_ = true;
        endState_ = 0;
    }
    drawStatusRow();
    while (true) {
        Step step = mouseStep();
        if (step == Step::none) {
            step = input_.keyWaiting() ? keyStep(input_.readKey()) : Step::waiting;
        }
        if (step == Step::leave) {
            return;
        }
        // Tested here and again after drawing, since the move and the redraw both read the file
        // and either can be stopped. Drawing after a stopped move would take a halfway position as
        // the top of the page.
        if (watch_.stopped()) {
            undoStep();
            continue;
        }
        if (step == Step::waiting) {
            input_.idle();
            continue;
        }
        if (step == Step::none) {
            continue;
        }
        // A legend move shifts the window's position but not pageTop_, which redraw updates. Equal
        // values afterwards mean the page did not move.
        const std::uint64_t before = pageTop_;
        redraw();
        settleAtEnd();
        if (watch_.stopped()) {
            undoStep();
            continue;
        }
        drawStatusRow();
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
    while (endState_ != 0 && linesOnPage_ <= kShortPage && pageTop_ != endViewTop_ &&
           !watch_.stopped()) {
        goToEnd();
        redraw();
        endViewTop_ = pageTop_;
    }
}

bool TextViewer::redraw() {
    // Whatever position the step left becomes the top of the page. A step that asks for a redraw
    // must therefore leave window_ at a line start, and one that changes just the marks or the
    // columns must seek back to pageTop_ first.
    pageTop_ = window_.position();
    const bool reachedEnd = drawPage();
    if (fitsOnScreen_) {
        endState_ = 0;  // a page that fits stays as it is
    }
    return reachedEnd;
}

void TextViewer::beginStep() {
    // Done before the cells are copied below, so that the snapshot holds the ordinary status row
    // and an undo cannot bring the message back.
    if (notFoundShown_) {
        notFoundShown_ = false;
        drawStatusRow();
    }
    before_.pageTop = pageTop_;
    before_.endViewTop = endViewTop_;
    before_.endState = endState_;
    before_.linesOnPage = linesOnPage_;
    before_.atStart = atStart_;
    before_.lineEndMarks = lineEndMarks;
    before_.hitShown = hitShown_;
    before_.firstCol = firstCol_;
    before_.hit = hit_;
    before_.cells = screen_.video().cells;
    window_.forgetReads();  // each key reads the file afresh
    watch_.start([this](int) { showBusyBox(kReadingText); });
}

// Puts back what the last beginStep kept. The window's reading position is not among it: the steps
// seek pageTop_ or a hit's line before they move or draw.
void TextViewer::undoStep() {
    pageTop_ = before_.pageTop;
    endViewTop_ = before_.endViewTop;
    endState_ = before_.endState;
    linesOnPage_ = before_.linesOnPage;
    atStart_ = before_.atStart;
    lineEndMarks = before_.lineEndMarks;
    hitShown_ = before_.hitShown;
    firstCol_ = before_.firstCol;
    hit_ = before_.hit;
    screen_.video().cells = before_.cells;
    screen_.currentAttr = settings_.normal();
    window_.resume();
    watch_.reset();
}

TextViewer::Step TextViewer::mouseStep() {
    if (!mouse_.present) {
        return Step::none;
    }
    mouse_.pollMouse();
    if (mouse_.right == 1) {
        // Waits for the release so that the same press is not seen again by whatever polls the
        // mouse next.
        mouse_.waitButtonsUp();
        return Step::leave;
    }
    if (mouse_.left == 1) {
        return legendClick(mouse_.col());
    }
    // With the left button up, the next press on a move cell counts as a first one again.
    repeating_ = false;
    return wheelStep(mouse_.wheelNotches());
}

TextViewer::Step TextViewer::legendClick(int col) {
    if (col >= kEscFirst && col <= kEscLast) {
        mouse_.waitButtonsUp();
        return Step::leave;
    }
    // When everything is on screen only the Esc cell acts. The result is waiting, not none, so the
    // loop idles while the button is held.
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
    beginStep();
    // Drawing left the reading position below the page, so the move has to start from its top
    // again.
    window_.seek(pageTop_);
    perform(cell->move);
    pause(cell->pausesAfter);
    // The first pass of a press finds false and gives pressed; later passes with the button still
    // down find true and give repeated.
    return std::exchange(repeating_, true) ? Step::repeated : Step::pressed;
}

TextViewer::Step TextViewer::wheelStep(int notches) {
    if (notches == 0 || fitsOnScreen_) {
        return Step::none;
    }
    beginStep();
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
    beginStep();
    // This key, the sideways keys and the searches are handled before the fitsOnScreen_ test, so
    // they work on a short file too. The moves come after it.
    if (key::scanOf(k) == kScanV) {
        lineEndMarks = !lineEndMarks;
        window_.seek(pageTop_);
        return Step::moved;
    }
    if (key::charOf(k) == key::kEsc) {
        return Step::leave;
    }
    if (const int columns = sideColumns(k); columns != 0) {
        moveSideways(columns);
        window_.seek(pageTop_);
        return Step::moved;
    }
    if (const SearchKey search = searchKeyOf(k); search != SearchKey::none) {
        return searchStep(search);
    }
    if (fitsOnScreen_) {
        return Step::none;
    }
    window_.seek(pageTop_);
    const ViewMove move = keyMove(k);
    // PgDn does nothing while the end is on screen. A key with no meaning gets this far as well:
    // perform ignores it and the same page is read and drawn again.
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
    // The position is at a line start, so the byte stepped over is the line feed of the line
    // above. Without that step backToLineFeed would find this same line feed and the view would
    // stay put. At offset 0 there is nothing to step over, and atStart_ tells the caller so.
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
    // A single line move scrolls the text at once, ahead of the redraw. Moves of many lines set
    // batchMove_ to prevent it, and scrollDone_ allows one scroll per page drawn.
    if (!batchMove_ && !scrollDone_) {
        scrollText(TextScreen::ScrollDirection::down);
    }
    std::uint8_t lineFeed = 0;
    // The search back stops in front of the line feed; reading it puts the position on the line's
    // first byte.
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
    // An empty line is already passed once its line feed has been read, and skipping again would
    // lose the line after it. A last line without a line feed cannot be passed: the position
    // returns to its start, so the page never begins inside it.
    if (byte != '\n' && !window_.skipPastLineFeed()) {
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
    // When the start was met, goToTop has already cleared the text on the way, or the page was at
    // the top to begin with and can stay.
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
    // Pages down until the end of the data is met; the position test ends the loop should a pass
    // move nothing.
    do {
        showBusyBox(kReadingText);
        before = window_.position();
        endState_ = 0;
        pageDown();
    } while (endState_ == 0 && window_.position() != before);
    pageUp();
    lineDown();
    // Nonzero, so that Down stops here; redraw turns it into 1 when the page drawn meets the end
    // of the data.
    endState_ = 2;
}

void TextViewer::moveSideways(int columns) {
    firstCol_ = std::clamp<std::int64_t>(firstCol_ + columns, 0, kMaxFirstCol);
}

// ---------------------------------------------------------------- search

TextViewer::Step TextViewer::searchStep(SearchKey key) {
    const bool forward = key == SearchKey::askForward || key == SearchKey::repeatForward;
    const bool repeat = key != SearchKey::askForward && key != SearchKey::askBackward;
    SearchHit past = SearchHit::wholeLine(pageTop_);
    // A repeat with no search text yet falls through to the question, like a new search. With no
    // hit on the page, the search goes on from the page's first line.
    if (repeat && search_.hasText()) {
        // From the hit while its line is on the page: the next match in that
        // line first, and a hit below row 0 is not found again.
        if (hitShown_ && hit_) {
            past = *hit_;
        }
    } else {
        const bool asked = search_.ask();
        drawStatusRow();
        if (!asked) {
            return Step::none;
        }
    }
    // Started anew so that a long search shows its own box with the percentage instead of the
    // reading box.
    watch_.start([this](int percent) { showSearchBox(percent); });
    SearchHit hit;
    const SearchEnd end = search_.find(
        forward, past, [this](int percent) { return watch_.carryOn(percent); }, hit);
    if (end == SearchEnd::notFound) {
        showNotFound();
    }
    // The page stays as it is. browse looks at the watch before it looks at the step, so a search
    // that was stopped is still undone.
    if (end != SearchEnd::found) {
        return Step::none;
    }
    showHit(hit);
    return Step::moved;
}

void TextViewer::showHit(const SearchHit& hit) {
    hit_ = hit;
    // This moves the reading position, and so does pageReachesEnd. Each branch below therefore
    // seeks again before the page is drawn.
    bringColumnsOf(hit);
    if (fitsOnScreen_) {
        window_.seek(pageTop_);
        return;
    }
    endState_ = 0;
    atStart_ = false;
    if (pageReachesEnd(hit.lineStart)) {
        goToEnd();
    } else {
        window_.seek(hit.lineStart);
    }
}

bool TextViewer::pageReachesEnd(std::uint64_t lineStart) {
    window_.seek(lineStart);
    for (int i = 0; i < kPageLines; ++i) {
        if (!window_.skipPastLineFeed()) {
            return true;
        }
    }
    return false;
}

void TextViewer::bringColumnsOf(const SearchHit& hit) {
    window_.seek(hit.lineStart);
    text_.startLine(reader_.encoding());
    // A hit is given in characters, but the view moves by columns, and tabs, backspaces and
    // filtered controls make the two differ. The line is therefore placed in a scratch row with
    // the same filter setting as drawLine, just to read the pen's column.
    LinePen pen(0, settings_.filterControlChars() != 0, false);
    RowCells scratch;
    scratch.clear();
    std::int64_t from = 0;
    std::uint8_t ch = 0;
    while (pen.index() < hit.to && text_.next(ch)) {
        if (pen.index() == hit.from) {
            from = pen.column();
        }
        if (pen.place(ch, scratch)) {
            break;
        }
    }
    // Counts the match as at least one column wide, even if its characters take no column or step
    // back.
    const std::int64_t to = std::max(pen.column(), from + 1);
    if (from >= firstCol_ && to <= firstCol_ + kScreenCols) {
        return;
    }
    // Out of view: from column 0 when it fits there, else with the match
    // some 40 columns in (at the row's start when it is wider), on the steps
    // of the sideways keys.
    std::int64_t first = 0;
    if (to > kScreenCols) {
        // A match starting at column 100 gives step 96 and first 56, so it shows 44 columns in. If
        // its end would then be cut off, the row starts at 96 instead.
        const std::int64_t step = from - from % kSideStep;
        first = std::max<std::int64_t>(0, step - kWideSideStep);
        if (to > first + kScreenCols) {
            first = step;
        }
    }
    firstCol_ = std::min(first, kMaxFirstCol);
}

void TextViewer::showNotFound() {
    // Must come before the message is written, since the kept cells cover the status row too.
    screen_.video().cells = before_.cells;  // the page as it was, the box gone
    input_.beep(BeepKind::error);
    screen_.fillRect(kStatusRow, kNameCol, kStatusRow, kLegendCol - 1, bar_.menuColour);
    screen_.putStringAt(kStatusRow, kNameCol, "Not found", settings_.mark());
    screen_.currentAttr = settings_.normal();
    notFoundShown_ = true;
}

// ---------------------------------------------------------------- drawing

bool TextViewer::drawPage() {
    // The page is being drawn in full, so the next single line move may scroll again.
    scrollDone_ = false;
    if (window_.slid) {
        clearTextArea();
        window_.slid = false;
    }
    window_.seek(pageTop_);
    linesOnPage_ = 0;
    hitShown_ = false;
    // The rows are laid out first and shown together: a busy box shown while
    // they are read is covered by them.
    std::array<RowCells, kTextRows> rows;
    int shown = 0;
    bool reachedEnd = false;
    while (shown < kTextRows && !reachedEnd) {
        RowCells& row = rows[static_cast<std::size_t>(shown++)];
        row.clear();
        reachedEnd = !drawLine(row);
        // Counts line ends, not rows: a last line without a line feed, or the blank row after the
        // last line feed, adds nothing. settleAtEnd judges the page by this number.
        linesOnPage_ += reachedEnd ? 0 : 1;
    }
    // The rows may have been cut short by the stop, so none is shown; undoStep restores the rest.
    if (window_.stopped()) {
        return false;  // the page on screen stays
    }
    for (int r = 0; r < shown; ++r) {
        putRow(r, rows[static_cast<std::size_t>(r)]);
    }
    if (reachedEnd) {
        screen_.fillRect(shown, 0, kLastTextRow, kScreenCols - 1, settings_.normal());
        endState_ = 1;
    }
    screen_.currentAttr = settings_.normal();
    return reachedEnd;
}

bool TextViewer::drawLine(RowCells& row) {
    const std::uint64_t lineStart = window_.position();
    text_.startLine(reader_.encoding());
    LinePen pen(firstCol_, settings_.filterControlChars() != 0, lineEndMarks);
    // A hit is recognised by the file offset of its line, so it is marked wherever that line falls
    // on the page. The range must be set before the first character is placed.
    if (hit_ && hit_->lineStart == lineStart) {
        pen.mark(hit_->from, hit_->to);
        hitShown_ = true;
    }
    std::uint8_t ch = 0;
    while (!pen.pastEdge()) {
        if (!text_.next(ch)) {
            return false;
        }
        if (pen.place(ch, row)) {
            return true;
        }
    }
    // The line reached the right edge: the rest of it is not shown.
    return text_.skipRest();
}

void TextViewer::putRow(int row, const RowCells& cells) {
    const std::uint8_t normal = settings_.normal(), marked = settings_.highlite();
    screen_.moveTo(row, 0);
    for (std::size_t c = 0; c < cells.chars.size(); ++c) {
        screen_.currentAttr = cells.marked[c] ? marked : normal;
        screen_.putChar(cells.chars[c]);
    }
}

void TextViewer::drawStatusRow() {
    // The cursor is kept and put back, so the row can be redrawn at any point without disturbing
    // the caller.
    const int row = screen_.cursorRow, col = screen_.cursorCol;
    screen_.fillRect(kStatusRow, 0, kStatusRow, kScreenCols - 1, bar_.menuColour);
    screen_.moveTo(kStatusRow, kNameCol);
    screen_.currentAttr = settings_.mark();
    for (char ch : name_) {
        screen_.putChar(static_cast<std::uint8_t>(ch));
    }
    if (firstCol_ > 0) {
        // Just before the legend, over the end of a long name if need be,
        // with a blank before it.
        const std::string shown = "Col " + std::to_string(firstCol_ + 1);
        // Ends the text right before the legend: a first column of 8 shows as "Col 9", five
        // characters at columns 14 to 18, with the blank at 13.
        const int at = kLegendCol - static_cast<int>(shown.size());
        screen_.fillRect(kStatusRow, at - 1, kStatusRow, at - 1, bar_.menuColour);
        screen_.putStringAt(kStatusRow, at, shown, settings_.mark());
    }
    screen_.transparentSpaces = true;
    screen_.putStringAt(kStatusRow, kLegendCol, kLegend, settings_.highlite());
    screen_.transparentSpaces = false;
    screen_.currentAttr = settings_.normal();
    screen_.moveTo(row, col);
}

void TextViewer::showBusyBox(std::string_view text) {
    const std::uint8_t normal = settings_.normal();
    const WindowBox saved = screen_.windowBox;
    // WindowBox takes left, top, right, bottom, while fillRect takes row before column. The box is
    // changed just for drawFrame and put back at once.
    screen_.windowBox = WindowBox{kBusyLeft, kBusyTop, kBusyRight, kBusyBottom};
    screen_.currentAttr = normal;
    screen_.fillRect(kBusyTop, kBusyLeft, kBusyBottom, kBusyRight, normal);
    screen_.drawFrame();
    screen_.windowBox = saved;
    screen_.putStringAt(kBusyTextRow, kBusyTextCol, text, normal);
}

void TextViewer::showSearchBox(int percent) {
    std::string text(kSearchingText);
    if (percent >= 0) {
        const std::string number = std::to_string(percent);
        // Pads to three places so that the text keeps its width: 7 becomes two blanks and "7%",
        // 100 becomes "100%". The min keeps the unsigned subtraction from wrapping for a longer
        // number. A negative percentage shows no number.
        text += std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + '%';
    }
    showBusyBox(text);
}

void TextViewer::clearTextArea() {
    screen_.fillRect(0, 0, kLastTextRow, kScreenCols - 1, settings_.normal());
}

void TextViewer::scrollText(TextScreen::ScrollDirection direction) {
    screen_.currentAttr = settings_.normal();
    // Stops at the last text row, so the status row stays in place.
    screen_.scrollRows(direction, kLastTextRow);
    scrollDone_ = true;
}

}  // namespace qv
