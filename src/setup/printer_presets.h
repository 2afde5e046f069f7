// The printer preset list (F4): the codes of one of eighteen printers installed
// in one key.
#pragma once

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;

class PrinterPresetList {
public:
    PrinterPresetList(SettingsRecord& settings, TextScreen& screen, Input& input)
        : settings_(settings), screen_(screen), input_(input) {}

    void run();

private:
    SettingsRecord& settings_;
    TextScreen& screen_;
    Input& input_;
};

}  // namespace qv
