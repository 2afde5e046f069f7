// The one output stream of the printing side: where it points, the printer
// codes and when they go, the staging of bytes, single-sheet feeding on the
// output side, the immediate form feed and the redirect command.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "printing/print_job.h"
#include "settings/settings_record.h"

namespace qv {

class TextScreen;
class Input;
class PrintRun;

inline constexpr std::size_t kDeviceNameMax = 40;

class PrinterOutput {
public:
    // run is used only once a run is under way (sheet prompts, the redirect run).
    PrinterOutput(SettingsRecord& settings, PrintJob& job, DosFiles& files, TextScreen& screen,
                  Input& input, PrintRun& run);

    // ---- the target
    // "Lpt1", "Lpt2" or the device name of target 2.
    std::string targetName() const;
    void cycleOutputTarget();
    void refreshOutputTarget();
    void editDeviceName();
    // Opens the target for a print run into job.output (target 2: created when
    // there is no such file, written at its end). False when it cannot be opened.
    bool openTarget();
    void closeOutput();

    // ---- the stream
    void appendByte(std::uint8_t b) { job_.out.push_back(b); }
    void sendCode(PrinterCode which);
    void sendFormFeed();
    void sendStartCodes();
    // Writes the staged bytes in one write and empties them; a failed write
    // sets writeFailed like a failed block write.
    void flushOutput();
    void emptyOutputBuffer() { job_.out.clear(); }
    void writeBlockOutput();

    // ---- commands
    void formFeedNow();
    // The print menu's Redirect item; true when the file list is to be read again.
    bool redirectToFile();

    // Whether input is the very file the output goes to (a run would read its
    // own growing output).
    bool isOutputFile(FileHandle input);

private:
    bool writeAll(FileHandle h, const std::uint8_t* data, std::size_t count);
    void writeSheetBySheet();
    void setTarget(std::uint8_t target);
    bool askOverwrite();
    bool createRedirectFile(const std::string& name, FileHandle& handle);

    SettingsRecord& settings_;
    PrintJob& job_;
    DosFiles& files_;
    TextScreen& screen_;
    Input& input_;
    PrintRun& run_;
    std::string deviceReference_ = "Lpt1";
};

}  // namespace qv
