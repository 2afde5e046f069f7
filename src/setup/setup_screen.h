// What the setup screens share: texts at their places, the ON/OFF field, the
// whole screen saved and cleared, and the caller's cursor and pointer, taken
// when a screen opens and given back when it closes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "screen/mouse.h"

namespace qv {

class TextScreen;

struct PlacedText {
    int row, col;
    const char* text;  // markup: byte 1 marks a hot letter
};

void putTexts(TextScreen& screen, std::span<const PlacedText> texts, std::uint8_t attribute);

// Every byte as its own cell, markup bytes included (names and paths come from
// the user), up to column lastCol.
void putPlainText(TextScreen& screen, int row, int col, std::string_view text,
                  std::uint8_t attribute, int lastCol = 79);

inline const char* onOffText(bool on) {
    return on ? " ON  " : " OFF ";
}

// Saves the whole screen and clears it in attribute.
void openWholeScreen(TextScreen& screen, std::uint8_t attribute);

struct SavedCursor {
    int row = 0, col = 0;
    std::uint8_t attr = 0;
    static SavedCursor of(const TextScreen& screen);
    void restore(TextScreen& screen) const;
};

struct SavedPointer {
    MouseArea area{};
    int x = 0, y = 0;
    static SavedPointer of(Mouse& mouse);
    void restore(Mouse& mouse) const;
};

// Where the help screens leave the pointer: the text cursor's row, column 55.
void pointerToCursorRow(Mouse& mouse, const TextScreen& screen);

}  // namespace qv
