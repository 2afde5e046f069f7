// The text viewer: one text file on the whole screen, 24 lines at a time,
// moved by lines, by pages, to the first line and to the last page with the
// keys, the legend cells of the status row and the mouse wheel. It changes
// nothing on disk.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/dos_files.h"
#include "platform/input_wait.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "screen/command.h"
#include "screen/file_text_reader.h"
#include "screen/text_screen.h"
#include "viewer/view_window.h"

namespace qv {

class SettingsRecord;
class Input;
class Mouse;
struct MenuBar;
// The moves of the keys, the legend cells and the wheel.
enum class ViewMove : std::uint8_t;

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

    void perform(ViewMove move);
    void goToTop();
    void lineUp();
    void backToLineStart();
    void lineDown();
    void pageUp();
    void pageDown();
    void goToEnd();
    bool drawPage();
    // One file line into the row's cells; false when the data ended in it.
    bool drawLine(std::array<std::uint8_t, kScreenCols>& cells);
    // One character of the text into the cells at col; true when it ends the line.
    bool placeChar(std::uint8_t ch, std::array<std::uint8_t, kScreenCols>& cells, int& col,
                   bool filter) const;
    void drawStatusRow();
    void showBusyBox();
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
    ViewWindow window_;
    FileTextReader reader_;  // decides how the file reads; converts its lines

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
};

}  // namespace qv
