// The bar long work shows on one row: a track of B0h, B2h ... B2h, B0h and the
// part done over it as C4h ... C4h ended by DBh.
#pragma once

#include <cstdint>

namespace qv {

class TextScreen;

inline constexpr int kProgressBarCells = 74;

struct ProgressBar {
    int row;
    int col;  // the track's first cell; the part done starts one to the right
};

void drawProgressTrack(TextScreen& screen, const ProgressBar& bar, std::uint8_t attribute);
// cells is taken as 0 to kProgressBarCells.
void drawProgressDone(TextScreen& screen, const ProgressBar& bar, int cells,
                      std::uint8_t attribute);

}  // namespace qv
