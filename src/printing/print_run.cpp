#include "printing/print_run.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "printing/printer_output.h"
#include "screen/input.h"
#include "screen/main_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

// What a job is called in the queue: its file, or the first of its files and
// how many more follow.
std::string jobTitle(const std::vector<std::string>& names) {
    if (names.size() <= 1)
        return names.empty() ? std::string() : names.front();
    return names.front() + " and " + std::to_string(names.size() - 1) + " more";
}

}  // namespace

PrintRun::PrintRun(Platform& platform, SettingsRecord& settings, PrintJob& job, TextScreen& screen,
                   Input& input, Mouse& mouse, DateTime& dateTime, PrinterOutput& output)
    : platform_(platform),
      settings_(settings),
      job_(job),
      screen_(screen),
      input_(input),
      dateTime_(dateTime),
      output_(output),
      dialogs_(settings, job, screen, input, mouse),
      progress_(settings, job, screen, platform.files, platform.wait),
      layout_(settings, job, *this),
      formatter_(settings, job, layout_, platform.keyboard, *this),
      reader_(platform.files, platform.text, platform.system) {}

// ---------------------------------------------------------------- runs

// A run before this one leaves its walk, range and failure flags behind; with
// them the next run would stop after one file or write nothing.
void PrintRun::beginRun(RunKind kind, TaggedSlots& source) {
    source_ = &source;
    job_.runKind = kind;
    job_.stopRequest = StopRequest::none;
    job_.beforeRange = false;
    job_.pastRange = false;
    job_.taggedSeen = false;
    job_.lastFile = false;
    job_.writeFailed = false;
    job_.pageNumber = 1;
    lastFileRefused_ = false;
    output_.emptyOutputBuffer();
}

void PrintRun::startPrintRun(TaggedSlots& source, bool withPageRange) {
    beginRun(RunKind::print, source);
    job_.rangeActive = withPageRange;

    if (output_.openTarget()) {
        // A page-range run prints the file under the cursor, never the tags.
        std::vector<std::string> names =
            withPageRange ? std::vector<std::string>{} : source.taggedNames();
        if (names.empty())
            names.push_back(source.nameUnderCursor());
        output_.describeJob(jobTitle(names));
        runPrintJob(RunKind::print);
    } else {
        job_.writeFailed = true;
        input_.beep(BeepKind::error);
    }
    job_.rangeFirst = 1;
    job_.pageNumber = 1;
    input_.beep(BeepKind::done);
    if (!job_.writeFailed && !lastFileRefused_) {
        output_.sendCode(PrinterCode::end);
        output_.flushOutput();
    }
    job_.rangeActive = false;
    closeInput();
    output_.closeOutput();
    source_->redrawList();
    if (job_.writeFailed)
        reportPrinterNotReady();
    source_ = nullptr;
}

Refresh PrintRun::redirectToFile(TaggedSlots& source) {
    // No sheet prompts while the output goes to a file; the setting is put back after.
    const std::uint8_t savedSingleSheet = settings_.singleSheet();
    settings_.setSingleSheet(0);
    // The run's inputs: the tagged files, or the file under the cursor.
    std::vector<std::string> inputs = source.taggedNames();
    if (inputs.empty())
        inputs.push_back(source.nameUnderCursor());
    const bool opened = output_.openRedirectFile([&](const std::string& name) {
        return std::any_of(inputs.begin(), inputs.end(), [&](const std::string& in) {
            return platform_.files.sameFileAt(name, in);
        });
    });
    Refresh refresh = Refresh::none;
    if (opened) {
        beginRun(RunKind::redirect, source);
        output_.describeJob(jobTitle(inputs));
        runPrintJob(RunKind::redirect);
        job_.pageNumber = 1;
        if (!output_.redirectCodesOff() && !job_.writeFailed) {
            output_.sendCode(PrinterCode::end);
            output_.flushOutput();
        }
        output_.closeOutput();
        closeInput();
        // A file that could not be written whole is not reported as done, nor
        // left to look complete; a full disk says so as a full disk.
        if (job_.writeFailed) {
            output_.removeRedirectFile();
            if (output_.failedFull())
                refresh |= Refresh::diskFull;
            else
                reportPrinterNotReady();
        }
        source_ = nullptr;
    }
    settings_.setSingleSheet(savedSingleSheet);
    job_.runKind = RunKind::print;
    return opened ? refresh | Refresh::reread : Refresh::none;
}

bool PrintRun::previewPass(TaggedSlots& source, int countRow, int countCol) {
    progress_.placePreviewCount(countRow, countCol);
    closeInput();
    beginRun(RunKind::preview, source);
    job_.rangeActive = false;
    job_.rangeFirst = 1;
    job_.fileName = source.nameUnderCursor();
    runPrintJob(RunKind::preview);
    if (job_.pageBlank && job_.pageNumber > 1) {
        --job_.pageNumber;
        showPageNumber(job_.pageNumber);
    }
    closeInput();
    output_.emptyOutputBuffer();
    const bool stopped = job_.stopRequest == StopRequest::skipFile;
    // The preview flag lasts for the pass only.
    job_.runKind = RunKind::print;
    source_ = nullptr;
    return !stopped;
}

void PrintRun::reportPrinterNotReady() {
    dialogs_.reportPrinterNotReady(output_);
    source_->redrawList();
}

void PrintRun::closeInput() {
    // Only read from: a failed close loses nothing.
    if (job_.input != kNoHandle)
        static_cast<void>(platform_.files.close(job_.input));
    job_.input = kNoHandle;
}

// ---------------------------------------------------------------- files and copies

void PrintRun::runPrintJob(RunKind kind) {
    job_.runKind = kind;
    source_->startWalk();
    if (kind == RunKind::redirect)
        job_.copiesLeft = 1;
    if (kind != RunKind::redirect || !output_.redirectCodesOff()) {
        output_.sendStartCodes();
        if (job_.writeFailed)
            return;
    }

    bool haveFile = false;
    if (kind == RunKind::preview) {
        job_.copiesLeft = 1;
        job_.lastFile = true;
        haveFile = true;
    } else if (job_.rangeActive) {
        job_.beforeRange = true;
    }

    for (;;) {
        if (!haveFile) {
            job_.stopRequest = StopRequest::none;
            if (!takeNextFile())
                return;
        }
        haveFile = false;
        if (printOneFile() == FileEnd::endRun)
            return;
        if (job_.lastFile) {
            if (job_.stopRequest != StopRequest::none)
                return;
            if (--job_.copiesLeft <= 0)
                return;
            job_.pageNumber = 1;
            haveFile = true;
            continue;
        }
        job_.pageNumber = 1;
        --job_.copiesLeft;
        haveFile = job_.copiesLeft > 0 && job_.stopRequest == StopRequest::none;
    }
}

// Finds the next file of the run into fileName and copiesLeft; false when the
// run is over or was cancelled.
bool PrintRun::takeNextFile() {
    if (const std::optional<TaggedFile> tagged =
            job_.rangeActive ? std::nullopt : source_->nextTagged()) {
        source_->untagFound();
        job_.taggedSeen = true;
        job_.fileName = tagged->name;
        // A redirect run always writes one copy.
        job_.copiesLeft = job_.runKind == RunKind::redirect ? 1 : tagged->copies;
        showCopies(screen_, settings_, tagged->copies);
        return true;
    }
    job_.lastFile = true;
    if (job_.taggedSeen)
        return false;
    job_.fileName = source_->nameUnderCursor();
    if (job_.runKind == RunKind::print) {
        if (!dialogs_.confirmSingleFile(source_->cursorRow(), source_->cursorCol()))
            return false;
        output_.describeJob(job_.fileName);  // another name may have been typed
        if (job_.rangeActive && !dialogs_.askPageRange())
            return false;
    }
    job_.copiesLeft = 1;
    return true;
}

// ---------------------------------------------------------------- one copy of one file

PrintRun::FileEnd PrintRun::endRunWithBeep() {
    closeInput();
    input_.beep(BeepKind::error);
    return FileEnd::endRun;
}

PrintRun::FileEnd PrintRun::printOneFile() {
    const bool preview = job_.runKind == RunKind::preview;
    lastFileRefused_ = false;
    progress_.setUpProgress();
    job_.firstSheet = true;
    job_.sheetNumber = 1;
    if (settings_.deleteLeftMargin() && !preview && inspection_ != nullptr) {
        inspection_->inspectFile(job_.fileName, false);
    }
    if (job_.rangeFirst == 1)
        job_.beforeRange = false;
    job_.startFile(LineFormatter::effectiveLeft(settings_));

    if (!platform_.files.open(job_.fileName, OpenMode::read, job_.input)) {
        job_.input = kNoHandle;
        input_.beep(BeepKind::error);
        return FileEnd::endRun;
    }
    if (!preview && output_.isOutputFile(job_.input)) {
        // Printing the output into itself would never end: skip this file.
        closeInput();
        input_.beep(BeepKind::error);
        job_.stopRequest = StopRequest::skipFile;
        return FileEnd::next;
    }

    if (!preview) {
        dateTime_.readSystemDate();
        dateTime_.readSystemTime();
        progress_.drawStatusBox();
    }
    job_.lineOnPage = 1;
    if (settings_.headerOff() == 0) {
        layout_.emitHeader(dateTime_);
        job_.lineOnPage = 6;
    }
    if (settings_.singleSheet() && !preview && sheetPrompt()) {
        lastFileRefused_ = true;
        return endRunWithBeep();
    }
    job_.firstBlock = true;
    output_.flushOutput();
    job_.wrappedLine = false;
    if (job_.writeFailed)
        return endRunWithBeep();
    if (formatFile() == FileEnd::endRun)
        return FileEnd::endRun;
    return endOfFile();
}

PrintRun::FileEnd PrintRun::formatFile() {
    if (!reader_.start(job_.input)) {
        return endRunWithBeep();
    }
    for (;;) {
        std::size_t got = 0;
        if (!reader_.read(job_.block.data(), kBlockSize, got)) {
            return endRunWithBeep();
        }
        if (got == 0)
            return FileEnd::next;
        formatter_.formatBlock(got);
        if (job_.writeFailed)
            return endRunWithBeep();
        if (job_.pastRange)
            return FileEnd::next;
        switch (job_.stopRequest) {
            case StopRequest::none:
                break;
            case StopRequest::skipFile:
            case StopRequest::sheetRefused:
                return FileEnd::next;
            case StopRequest::abortAll:
                output_.sendFormFeed();
                output_.flushOutput();
                closeInput();
                return FileEnd::endRun;
        }
    }
}

PrintRun::FileEnd PrintRun::endOfFile() {
    closeInput();
    const bool redirect = job_.runKind == RunKind::redirect;
    if (!redirect) {
        output_.appendByte(13);
        output_.flushOutput();
    }
    const bool refused = job_.stopRequest == StopRequest::sheetRefused;
    lastFileRefused_ = refused;
    const bool noFormFeed = job_.lastChar == 12 || job_.pageBlank || refused ||
                            job_.lineOnPage == 0 || (redirect && output_.redirectCodesOff());
    if (!noFormFeed) {
        output_.sendFormFeed();
        output_.flushOutput();
    }
    if (job_.writeFailed) {
        input_.beep(BeepKind::error);
        return FileEnd::endRun;
    }
    return FileEnd::next;
}

// ---------------------------------------------------------------- the formatter's calls

void PrintRun::checkStopKey() {
    if (!platform_.keyboard.keyWaiting())
        return;
    if (!isEsc(platform_.keyboard.takeKey()))
        return;  // other keys are dropped
    if (job_.runKind == RunKind::preview) {
        job_.stopRequest = StopRequest::skipFile;
        return;
    }
    dialogs_.askStop();
}

// The bar goes by the file's bytes, which a converted text has more of than
// the formatter was given.
void PrintRun::blockFormatted(std::size_t) {
    if (job_.runKind != RunKind::preview)
        progress_.drawProgress(reader_.takeFileBytes());
    output_.writeBlockOutput(*this);
}

void PrintRun::showPageNumber(std::uint16_t pageNumber) {
    progress_.showPageNumber(pageNumber);
}

bool PrintRun::sheetPrompt() {
    return dialogs_.sheetPrompt();
}

void PrintRun::askCopies(TaggedSlots& source) {
    if (const std::optional<std::uint8_t> copies = dialogs_.askCopies())
        source.setCopiesUnderCursor(*copies);
}

}  // namespace qv
