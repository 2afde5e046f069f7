// The page-count preview: the file under the list cursor formatted once in
// each print mode with the other settings as they stand, and the pages each
// would print; nothing goes to the printer.
#pragma once

#include <string>

#include "screen/command.h"
#include "screen/tagged_slots.h"

namespace qv {

class SettingsRecord;
class PrintRun;
class TextScreen;
class Input;
class Mouse;

class PagePreview {
public:
    PagePreview(SettingsRecord& settings, PrintRun& run, TextScreen& screen, Input& input,
                Mouse& mouse)
        : settings_(settings), run_(run), screen_(screen), input_(input), mouse_(mouse) {}

    // pmode, the window box and the cursor are as they were afterwards.
    Refresh runPreview(TaggedSlots& source);

private:
    void drawWindow(const std::string& name);
    void waitToLeave();

    SettingsRecord& settings_;
    PrintRun& run_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
};

}  // namespace qv
