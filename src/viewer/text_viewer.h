// The text viewer: one text file on the whole screen, 24 lines at a time,
// moved by lines, by pages, to the first line and to the last page with the
// keys, the legend cells of the status row and the mouse wheel; moved
// sideways by columns, and searched. It changes nothing on disk.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "screen/command.h"
#include "screen/file_text_reader.h"
#include "screen/text_screen.h"
#include "viewer/file_search.h"
#include "viewer/line_layout.h"
#include "viewer/view_search.h"
#include "viewer/view_window.h"
#include "viewer/work_watch.h"

namespace qv {

class SettingsRecord;
class Input;
class Mouse;
struct MenuBar;
// The moves of the keys, the legend cells and the wheel.
enum class ViewMove : std::uint8_t;
// What the search keys ask for.
enum class SearchKey : std::uint8_t;

class TextViewer {
public:
    // The name of the file under the list cursor; empty when there is none.
    using FileNameSource = std::function<std::string()>;

    TextViewer(DosFiles& files, InputWait& wait, SettingsRecord& settings, TextScreen& screen,
               Input& input, Mouse& mouse, const MenuBar& bar, FileNameSource fileName);

    // Views the file under the list cursor until the user leaves; the screen
    // is as it was before.
    Refresh runViewer();

    // Character 17 after the last character of every line: kept from one
    // viewing to the next, not saved.
    bool lineEndMarks = false;

private:
    // What one pass of the loop did: nothing (the keys are next), nothing
    // until the input changes, a move (redraw), the first or a repeated move
    // of a held button, or leaving.
    enum class Step : std::uint8_t { none, waiting, moved, pressed, repeated, leave };

    // What a key may change, kept before its work so that Esc during the
    // work puts it all back.
    struct ViewState {
        std::uint64_t pageTop = 0, endViewTop = 0;
        int endState = 0, linesOnPage = 0;
        bool atStart = false, lineEndMarks = false, hitShown = false;
        std::int64_t firstCol = 0;
        std::optional<SearchHit> hit;
        CellBuffer cells{};
    };

    bool openFile(const std::string& name);
    void showEmptyFile();
    void browse();
    Step mouseStep();
    Step legendClick(int col);
    Step wheelStep(int notches);
    Step keyStep(KeyCode key);
    void settleAtEnd();
    // pageTop from the reading position, then the page; true when it reached
    // the end of the file.
    bool redraw();

    // The work of one key or click begins: what it may change is kept, and
    // the watch starts.
    void beginStep();
    void undoStep();

    void perform(ViewMove move);
    void goToTop();
    void lineUp();
    void backToLineStart();
    void lineDown();
    void pageUp();
    void pageDown();
    void goToEnd();
    void moveSideways(int columns);

    Step searchStep(SearchKey key);
    // The page at the hit: the hit's line on row 0, or the End view when the
    // line is on the file's last page; the columns moved when it is out of view.
    void showHit(const SearchHit& hit);
    // Whether the page from the line at lineStart reaches the end of the file.
    bool pageReachesEnd(std::uint64_t lineStart);
    void bringColumnsOf(const SearchHit& hit);
    void showNotFound();

    bool drawPage();
    // One file line into the row's cells; false when the data ended in it.
    bool drawLine(RowCells& row);
    void putRow(int row, const RowCells& cells);
    void drawStatusRow();
    void showBusyBox(std::string_view text);
    void showSearchBox(int percent);
    void clearTextArea();
    void scrollText(TextScreen::ScrollDirection direction);
    void pause(int times);

    DosFiles& files_;
    InputWait& wait_;
    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    const MenuBar& bar_;
    FileNameSource fileName_;
    WorkWatch watch_;
    ViewWindow window_;
    FileTextReader reader_;  // decides how the file reads; converts its lines
    LineText text_;
    ViewSearch search_;

    // The state of one viewing.
    std::string name_;
    FileHandle file_ = kNoHandle;
    std::uint64_t pageTop_ = 0;  // a file offset, valid however long the page's lines are
    std::uint64_t endViewTop_ = UINT64_MAX;  // where the last move to the End view landed
    int endState_ = 0;                       // 0, 1 the end of the data met, 2 placed by End
    int linesOnPage_ = 0;
    bool atStart_ = false;
    bool fitsOnScreen_ = false;
    bool batchMove_ = false;
    bool scrollDone_ = false;
    bool repeating_ = false;  // the left button is held on a move cell
    std::int64_t firstCol_ = 0;
    std::optional<SearchHit> hit_;  // the last search's match, shown marked
    bool hitShown_ = false;         // the last page drawn holds its line
    bool notFoundShown_ = false;    // the status row says so until the next key
    ViewState before_;
};

}  // namespace qv
