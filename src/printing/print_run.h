// The print run: the tagged files of the list page (or the file under the
// cursor) one by one, each as many times as its copy count says, through the
// formatter to the output, with the status box, stop keys, page range and
// single-sheet prompts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/keyboard.h"
#include "printing/line_formatter.h"
#include "printing/page_layout.h"
#include "printing/print_job.h"
#include "printing/printer_output.h"
#include "screen/file_text_reader.h"
#include "screen/tagged_slots.h"

namespace qv {

class SettingsRecord;
class TextScreen;
class Input;
class Mouse;
class DateTime;
struct Platform;

// The file inspection feeding the margin deletion (the results go to
// job.inspection); wait: show the result and wait for a key.
class FileInspection {
public:
    virtual ~FileInspection() = default;
    virtual void inspectFile(const std::string& name, bool wait) = 0;
};

// Every run takes its files from the source it is started with.
class PrintRun : public FormatEvents, public PageEvents, public SheetFeed {
public:
    PrintRun(Platform& platform, SettingsRecord& settings, PrintJob& job, TextScreen& screen,
             Input& input, Mouse& mouse, DateTime& dateTime, PrinterOutput& output);

    // A print run to the output target; Ctrl-P asks for a page range first.
    void startPrintRun(TaggedSlots& source, bool withPageRange);
    // The print menu's Redirect item: a run into a file asked for. True when
    // the file list is to be read again.
    bool redirectToFile(TaggedSlots& source);
    // The files and copies of the run under way, from its source.
    void runPrintJob(RunKind kind);
    // The copy count of the slot under the source's cursor.
    void askCopies(TaggedSlots& source);
    // True when the sheet was refused (Esc).
    bool sheetPrompt() override;

    // One mode of the page-count preview: the file under the source's cursor is
    // formatted in the current pmode and counted, nothing is written, the count
    // shows at (countRow, countCol) and an empty last page is not counted.
    // False when Esc stopped it.
    bool previewPass(TaggedSlots& source, int countRow, int countCol);
    void setInspection(FileInspection* inspection) { inspection_ = inspection; }

    void checkStopKey() override;
    void blockFormatted(std::size_t count) override;
    void showPageNumber(std::uint16_t pageNumber) override;

    LineFormatter& formatter() { return formatter_; }
    PageLayout& layout() { return layout_; }

private:
    enum class FileEnd { next, endRun };
    void beginRun(RunKind kind, TaggedSlots& source);
    // Both answer false when cancelled with Esc.
    bool askPageRange();
    bool confirmSingleFile();
    void reportPrinterNotReady();
    void closeInput();
    FileEnd printOneFile();
    FileEnd formatFile();
    FileEnd endOfFile();
    FileEnd endRunWithBeep();
    bool takeNextFile();
    void setUpProgress();
    void drawStatusBox();
    void drawProgress(std::size_t count);
    bool isEsc(KeyCode k) const;

    Platform& platform_;
    SettingsRecord& settings_;
    PrintJob& job_;
    TextScreen& screen_;
    Input& input_;
    Mouse& mouse_;
    DateTime& dateTime_;
    PrinterOutput& output_;
    TaggedSlots* source_ = nullptr;  // of the run under way
    PageLayout layout_;
    LineFormatter formatter_;
    FileTextReader reader_;  // the file of the run, as text
    FileInspection* inspection_ = nullptr;
    bool lastFileRefused_ = false;
    // The progress bar as last drawn over its track (cells 0: none yet).
    struct Bar {
        int cells = 0;
        std::uint8_t attr = 0;
    } barShown_;
    int countRow_ = 18;
    int countCol_ = 45;
};

}  // namespace qv
