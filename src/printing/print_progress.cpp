/*
 * Draws how far a run has come, from counters kept in the shared PrintJob. setUpProgress must come
 * before drawProgress, which divides by the step size worked out there and draws a new track once
 * trackDrawn is cleared. drawStatusBox paints over the row that holds the track, so it belongs
 * before the first drawProgress.
 */
#include "printing/print_progress.h"

#include <algorithm>

#include "platform/platform.h"
#include "printing/box_text.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

void PrintProgress::setUpProgress() {
    std::uint64_t size = 0;
    FileHandle h = kNoHandle;
    // Only the progress bar's steps depend on the size: a file that cannot
    // tell it counts as empty.
    if (files_.open(job_.fileName, OpenMode::read, h)) {
        if (!files_.seek(h, 0, SeekFrom::end, size))
            size = 0;
        static_cast<void>(files_.close(h));
    }
    // A file shorter than kProgressCells bytes would give 0 here; the lower bound of 1 keeps
    // drawProgress from dividing by zero.
    job_.stepBytes = static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(size / kProgressCells, 1, 0xFFFFFFFFu));
    job_.progressCells = 1;
    job_.stepCount = 0;
    job_.trackDrawn = false;
}

void PrintProgress::drawStatusBox() {
    const std::uint8_t attr = settings_.highlite();
    screen_.fillRect(1, 1, 3, 78, attr);
    const WindowBox saved = screen_.windowBox;
    // drawFrame works on windowBox, so it is lent the status box and then put back. WindowBox
    // names the column before the row, unlike fillRect.
    screen_.windowBox = WindowBox{1, 1, 78, 3};
    screen_.currentAttr = attr;
    screen_.drawFrame();
    screen_.windowBox = saved;
    screen_.putStringAt(2, 45,
                        job_.runKind == RunKind::redirect ? " Writing.. Press [Esc] to abort"
                                                          : " Printing. Press [Esc] to abort",
                        attr);
    screen_.putStringAt(2, 3, job_.fileName, attr);
    screen_.putStringAt(2, 20, " PAGE # : ", attr);
    screen_.currentAttr = attr;
    putNumber(screen_, 2, 30, job_.rangeFirst, 5);
}

// Bytes short of a step are carried over: with stepBytes 100 and 30 left over, a count of 250
// makes 280, which is two cells and 80 carried.
void PrintProgress::drawProgress(std::size_t count) {
    job_.stepCount += static_cast<std::uint32_t>(count);
    const std::uint32_t steps = job_.stepCount / job_.stepBytes;
    job_.stepCount %= job_.stepBytes;
    job_.progressCells = static_cast<int>(std::min<std::uint32_t>(
        static_cast<std::uint32_t>(job_.progressCells) + steps, kProgressCells));
    const std::uint8_t saved = screen_.currentAttr;
    if (!job_.trackDrawn) {
        screen_.currentAttr = settings_.normal();
        screen_.moveTo(3, 2);
        screen_.putChar(176);
        for (int i = 0; i < kProgressCells; ++i)
            screen_.putChar(178);
        screen_.putChar(176);
        job_.trackDrawn = true;
        barShown_ = {};
    }
    const std::uint8_t barAttr =
        job_.beforeRange ? settings_.normal() : settings_.mousePointerAttr();
    // Most blocks move the bar by no cell: the screen already shows it.
    if (barShown_.cells != job_.progressCells || barShown_.attr != barAttr) {
        screen_.currentAttr = barAttr;
        // At full length the block character after the bar lands on the track's right end cell.
        putRepeated(screen_, 3, 3, 196, job_.progressCells);
        screen_.putChar(219);
        barShown_ = {job_.progressCells, barAttr};
    }
    screen_.currentAttr = saved;
    wait_.present();
}

void PrintProgress::showPageNumber(std::uint16_t pageNumber) {
    const bool preview = job_.runKind == RunKind::preview;
    const std::uint8_t saved = screen_.currentAttr;
    // putNumber has no colour of its own, so currentAttr is swapped and put back.
    screen_.currentAttr = preview ? settings_.today() : settings_.highlite();
    putNumber(screen_, preview ? countRow_ : 2, preview ? countCol_ : 30, pageNumber, 5);
    screen_.currentAttr = saved;
    if (preview)
        wait_.present();  // a preview has no progress bar to show it
}

}  // namespace qv
