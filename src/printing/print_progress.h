// What the screen shows while a file is formatted: in a print run the status
// box (file, page number, how to stop) with the progress bar under it, in a
// preview the page count in the preview window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "printing/print_job.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class DosFiles;
class InputWait;

class PrintProgress {
public:
    PrintProgress(const SettingsRecord& settings, PrintJob& job, TextScreen& screen,
                  DosFiles& files, InputWait& wait)
        : settings_(settings), job_(job), screen_(screen), files_(files), wait_(wait) {}

    // The bar's steps for the size of job.fileName.
    void setUpProgress();
    void drawStatusBox();
    // count more bytes of the file are formatted.
    void drawProgress(std::size_t count);
    void showPageNumber(std::uint16_t pageNumber);
    // Where a preview shows its count.
    void placePreviewCount(int row, int col) {
        countRow_ = row;
        countCol_ = col;
    }

private:
    const SettingsRecord& settings_;
    PrintJob& job_;
    TextScreen& screen_;
    DosFiles& files_;
    InputWait& wait_;
    // The progress bar as last drawn over its track (cells 0: none yet).
    struct Bar {
        int cells = 0;
        std::uint8_t attr = 0;
    } barShown_;
    int countRow_ = 18;
    int countCol_ = 45;
};

}  // namespace qv
