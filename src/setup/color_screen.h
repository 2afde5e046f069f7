// The colour screen: the five colours of the ColorScheme picked from a grid of
// all 256 attributes, with a live sample of the colour being changed.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"
#include "screen/command.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
class Mouse;

// Rows 1 to 16, columns 60 to 75: "*" at row 1 + b, column 60 + f in
// attribute 16 b + f. The mouse pointer screen picks from it too.
inline constexpr int kGridTop = 1, kGridLeft = 60, kGridSize = 16;
void drawAttributeGrid(TextScreen& screen);

class ColorScreen {
public:
    ColorScreen(SettingsRecord& settings, TextScreen& screen, Input& input, Mouse& mouse)
        : settings_(settings), screen_(screen), input_(input), mouse_(mouse) {}

    // Answers reread: the main screen is built again in the new colours.
    Refresh run();

private:
    void fullDraw();
    void cursorDraw();
    void drawSamples();
    void moveGridCursor(std::uint8_t scan);
    // What a key does; false when it leaves the screen.
    bool takeKey(KeyCode k);
    // The grid cell under the grid cursor, or the one it leaves.
    void markGridCell(bool underCursor);
    std::uint8_t roleAttr(int role) const;

    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    int role_ = 0;  // the colour being changed, in screen order; kept between uses
    int gridRow_ = kGridTop, gridCol_ = kGridLeft;
    int pointerRow_ = kGridTop, pointerCol_ = kGridLeft;  // where the pointers stand
};

}  // namespace qv
