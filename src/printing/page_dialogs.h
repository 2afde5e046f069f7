// The two page setup dialogs: the margin pair (normal or compressed print)
// and the page length with its skip.
#pragma once

#include <cstdint>

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;

class PageDialogs {
public:
    PageDialogs(SettingsRecord& settings, TextScreen& screen, Input& input)
        : settings_(settings), screen_(screen), input_(input) {}

    // compress: the pair used while compressed print is on.
    void askMargins(bool compress);
    void askPageLength();

private:
    enum class Answer { value, empty, cancelled, invalid };
    void openWindows();
    void closeWindows();
    // Clears the dialog and asks with the question on row 11 or 12.
    Answer ask(const char* question, bool secondRow, unsigned current, int digits,
               std::uint16_t& value);

    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
};

}  // namespace qv
