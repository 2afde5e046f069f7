/*
 * Prompts for search text on the status row and runs the search through the file in either
 * direction. ask() stores the text that find() later turns into a pattern, so one entry serves
 * repeated searches, and attach() has to name the file first.
 */
#include "viewer/view_search.h"

#include "screen/input.h"
#include "screen/menu_bar.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr int kStatusRow = 24;
// "Find:" fills columns 1 to 5, which leaves column 6 blank before the entry.
constexpr int kPromptCol = 1, kEntryCol = 7;

}  // namespace

ViewSearch::ViewSearch(DosFiles& files, TextConverter& converter, TextScreen& screen, Input& input,
                       const SettingsRecord& settings, const MenuBar& bar)
    : screen_(screen), input_(input), settings_(settings), bar_(bar), search_(files, converter) {}

bool ViewSearch::ask() {
    const std::uint8_t mark = settings_.mark();
    screen_.fillRect(kStatusRow, 0, kStatusRow, kScreenCols - 1, bar_.menuColour);
    screen_.putStringAt(kStatusRow, kPromptCol, "Find:", mark);
    screen_.currentAttr = mark;
    screen_.moveTo(kStatusRow, kEntryCol);
    screen_.showCursor();
    LineBuffer line(kCapacity);
    input_.readLine(line);
    screen_.hideCursor();
    // Returning before text_ is assigned keeps the previous search text, so hasText() and find()
    // still work with it after Esc or an empty entry.
    if (line.cancelled() || line.length == 0) {
        return false;
    }
    text_ = line.str();
    return true;
}

SearchEnd ViewSearch::find(bool forward, const SearchHit& past,
                           const FileSearch::Progress& progress, SearchHit& hit) {
    const FoldedPattern pattern(text_);
    return forward ? search_.after(pattern, past, progress, hit)
                   : search_.before(pattern, past, progress, hit);
}

}  // namespace qv
