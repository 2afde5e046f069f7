/*
 * Draws the bar in two layers: the track with its end cells, then the done part over the track's
 * inner cells. Both set currentAttr for putChar and put the old value back, so the caller's
 * drawing attribute survives.
 */
#include "screen/progress_bar.h"

#include <algorithm>

#include "screen/text_screen.h"

namespace qv {

namespace {

constexpr std::uint8_t kTrackEnd = 176, kTrack = 178, kDone = 196, kDoneEnd = 219;

void putRun(TextScreen& screen, std::uint8_t ch, int count) {
    for (int i = 0; i < count; ++i) {
        screen.putChar(ch);
    }
}

}  // namespace

void drawProgressTrack(TextScreen& screen, const ProgressBar& bar, std::uint8_t attribute) {
    const std::uint8_t saved = screen.currentAttr;
    screen.currentAttr = attribute;
    screen.moveTo(bar.row, bar.col);
    screen.putChar(kTrackEnd);
    putRun(screen, kTrack, kProgressBarCells);
    screen.putChar(kTrackEnd);
    screen.currentAttr = saved;
}

void drawProgressDone(TextScreen& screen, const ProgressBar& bar, int cells,
                      std::uint8_t attribute) {
    const std::uint8_t saved = screen.currentAttr;
    screen.currentAttr = attribute;
    screen.moveTo(bar.row, bar.col + 1);
    putRun(screen, kDone, std::clamp(cells, 0, kProgressBarCells));
    // With 74 cells this lands on col + 75, the track's right end cell; with 0 on col + 1.
    screen.putChar(kDoneEnd);
    screen.currentAttr = saved;
}

}  // namespace qv
