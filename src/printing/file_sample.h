// The file inspection: whether the first 10,240 characters of a file's text
// hold form feeds and tabs, the left margin its lines share and its longest line. F8
// shows it; a print run with the margin deletion on takes it for every file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "printing/print_job.h"
#include "printing/print_run.h"
#include "screen/command.h"
#include "screen/file_text_reader.h"
#include "screen/input.h"
#include "screen/tagged_slots.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Mouse;
class DosFiles;

inline constexpr std::size_t kInspectionSample = 10240;

// What a sample holds, by the inspection's rules.
InspectionResults inspectSample(const std::uint8_t* sample, std::size_t size);

class FileInspector : public FileInspection {
public:
    FileInspector(SettingsRecord& settings, PrintJob& job, DosFiles& files, TextScreen& screen,
                  Input& input, Mouse& mouse)
        : settings_(settings),
          job_(job),
          files_(files),
          screen_(screen),
          input_(input),
          mouse_(mouse),
          reader_(files, input.platform().text, input.platform().system) {}

    // The results go to job.inspection; wait: shown until a key or a button.
    void inspectFile(const std::string& name, bool wait) override;
    // F8: the file under the list cursor.
    Refresh inspectUnderCursor(TaggedSlots& source);

private:
    bool readSample(const std::string& name, std::size_t& size);
    void showResults(const std::string& name);

    SettingsRecord& settings_;
    PrintJob& job_;
    DosFiles& files_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    FileTextReader reader_;
    std::array<std::uint8_t, kInspectionSample> sample_{};
};

}  // namespace qv
