// The one output stream of the printing side: where it points, the printer
// codes and when they go, the staging of bytes, single-sheet feeding on the
// output side, the immediate form feed and the file a redirect writes to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dos_files.h"
#include "printing/print_job.h"
#include "settings/settings_record.h"

namespace qv {

class TextScreen;
class Input;

inline constexpr std::size_t kDeviceNameMax = 40;

// Asked at every page end while the output goes out sheet by sheet.
class SheetFeed {
public:
    virtual ~SheetFeed() = default;
    // True when the sheet was refused (Esc).
    virtual bool sheetPrompt() = 0;
};

class PrinterOutput {
public:
    PrinterOutput(SettingsRecord& settings, PrintJob& job, DosFiles& files, TextScreen& screen,
                  Input& input);

    // ---- the target
    // "Lpt1", "Lpt2" or the device name of target 2.
    std::string targetName() const;
    void cycleOutputTarget();
    void refreshOutputTarget();
    void editDeviceName();
    // Opens the target for a print run into job.output (target 2: created when
    // there is no such file, written at its end). False when it cannot be opened.
    bool openTarget();
    // A close that fails (a queue refusing the job at its end, a write error
    // the disk reports only then) sets writeFailed like a failed write.
    void closeOutput();
    // Before the run's first byte, and again when the name is settled: what
    // the job is called and how its stream reads (for a destination that
    // renders pages); a redirect file named .PDF takes the stream as pages.
    void describeJob(const std::string& title);
    // Whether a redirect run leaves out the printer codes and the end-of-file
    // form feed: as the setting says, except into a file named .PDF, whose
    // pages are laid out as a print's, each file from a new page.
    bool redirectCodesOff() const;

    // ---- the stream
    void appendByte(std::uint8_t b) { job_.out.push_back(b); }
    void sendCode(PrinterCode which);
    void sendFormFeed();
    void sendStartCodes();
    // Writes the staged bytes in one write and empties them; a failed write
    // sets writeFailed like a failed block write.
    void flushOutput();
    void emptyOutputBuffer() { job_.out.clear(); }
    // With single sheets on, feed is asked for the next sheet at every page end.
    void writeBlockOutput(SheetFeed& feed);

    // ---- commands
    void formFeedNow();
    // Asks for the file a redirect writes to and creates it into job.output;
    // false when cancelled, not to be overwritten or not created. A name that
    // isInput says is one of the run's inputs is refused before anything is
    // created.
    bool openRedirectFile(const std::function<bool(const std::string&)>& isInput);

    // Whether input is the very file the output goes to (a run would read its
    // own growing output).
    bool isOutputFile(FileHandle input);

    // ---- after a failure
    // Why the output failed since it was opened, as far as that is known: a
    // line for under " Printer not ready. Press a key" ("" when nothing more
    // is known), and whether its disk was full.
    const std::string& failureCause() const { return failureCause_; }
    bool failedFull() const { return failedError_ == dos::diskFull; }
    // The cause on row, from col to the box's right edge (column 78).
    void showFailureCause(int row, int col, std::uint8_t attribute);
    // A redirect file that could not be written whole goes, so that no cut
    // file looks complete.
    void removeRedirectFile();

private:
    bool writeAll(FileHandle h, const std::uint8_t* data, std::size_t count);
    // The first failure since the output was opened is the one told.
    void noteFailure(std::uint16_t error);
    void forgetFailure();
    void writeSheetBySheet(SheetFeed& feed);
    void setTarget(std::uint8_t target);
    bool askOverwrite();
    bool createRedirectFile(const std::string& name, FileHandle& handle);
    void refuseOwnInput();
    PrintJobInfo jobInfo(const std::string& title) const;

    SettingsRecord& settings_;
    PrintJob& job_;
    DosFiles& files_;
    TextScreen& screen_;
    Input& input_;
    std::string deviceReference_ = "Lpt1";
    bool redirectPdf_ = false;  // the open output is a redirect file named .PDF
    std::string redirectFile_;  // the redirect's output, when it is a disk file
    std::uint16_t failedError_ = dos::ok;
    std::string failureCause_;
};

}  // namespace qv
