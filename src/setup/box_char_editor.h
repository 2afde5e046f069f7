// The editor of the twelve replacement characters that printing puts in place
// of box-drawing characters and the other characters from 127 up.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;

// The line character each of the first eleven entries stands for, in entry order.
inline constexpr std::array<std::uint8_t, 11> kBoxEntryChars = {218, 191, 192, 217, 197, 179,
                                                                196, 195, 180, 194, 193};
// Entry 12 replaces every other character from 127 up.
inline constexpr std::size_t kOtherCharsEntry = 11;

class BoxCharEditor {
public:
    BoxCharEditor(SettingsRecord& settings, TextScreen& screen, Input& input)
        : settings_(settings), screen_(screen), input_(input) {}

    // Entries changed before an Esc stay changed.
    void run();

private:
    // False when the entry was cancelled.
    bool askEntry(std::size_t entry);

    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
};

}  // namespace qv
