/*
 * Takes files from a list through the formatter to the output, for print, redirect and preview
 * runs. Each entry point resets the shared PrintJob with beginRun and calls runPrintJob, which
 * gets names from takeNextFile and passes each copy through printOneFile; there formatFile feeds
 * the blocks and endOfFile finishes the page. The formatter calls back into this object while it
 * works on a block, so stops and write failures travel as flags in the job and are looked at
 * between blocks. source_ is valid only from beginRun to the end of the entry point, and the
 * methods that use it need a run under way.
 */
#include "printing/print_run.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "printing/printer_output.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/main_screen.h"
#include "screen/mouse.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr std::uint8_t kNotReadyAttr = 0x40;
// In hundredths of a second, so half a second.
constexpr unsigned kStopBoxPause = 50;
constexpr std::uint8_t kMaxCopies = 99;

struct TextAt {
    int row, col;
    const char* text;
};

// The gap after "Insert page:" is for the sheet number: the text starts at column 9, its first 12
// characters end at column 20, and sheetPrompt writes five cells from column 21.
constexpr TextAt kSheetTexts[] = {
    {9, 9, "S I N G L E   S H E E T   F E E D"},
    {12, 9, "Insert page:       and press a key."},
};

void putRepeated(TextScreen& screen, int row, int col, std::uint8_t ch, int count) {
    screen.moveTo(row, col);
    for (int i = 0; i < count; ++i)
        screen.putChar(ch);
}

// What a job is called in the queue: its file, or the first of its files and
// how many more follow.
std::string jobTitle(const std::vector<std::string>& names) {
    if (names.size() <= 1)
        return names.empty() ? std::string() : names.front();
    return names.front() + " and " + std::to_string(names.size() - 1) + " more";
}

// Takes no colour: callers set currentAttr first.
void putNumber(TextScreen& screen, int row, int col, std::uint16_t value, int width) {
    screen.moveTo(row, col);
    ScreenSink sink(screen);
    formatDecimal(value, width, false, sink);
}

}  // namespace

PrintRun::PrintRun(Platform& platform, SettingsRecord& settings, PrintJob& job, TextScreen& screen,
                   Input& input, Mouse& mouse, DateTime& dateTime, PrinterOutput& output)
    : platform_(platform),
      settings_(settings),
      job_(job),
      screen_(screen),
      input_(input),
      mouse_(mouse),
      dateTime_(dateTime),
      output_(output),
      layout_(settings, job, *this),
      formatter_(settings, job, layout_, platform.keyboard, *this),
      reader_(platform.files, platform.text, platform.system) {}

// Either half of the key code is enough to count as Esc.
bool PrintRun::isEsc(KeyCode k) const {
    return key::charOf(k) == key::kEsc || key::scanOf(k) == key::scanEsc;
}

// ---------------------------------------------------------------- runs

// A run before this one leaves its walk, range and failure flags behind; with
// them the next run would stop after one file or write nothing.
void PrintRun::beginRun(RunKind kind, TaggedSlots& source) {
    // Only the address is kept, so source must outlive the run. The page range is not reset here:
    // startPrintRun and previewPass set it, and redirectToFile relies on startPrintRun having left
    // it switched off.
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
        // For a lone file this title is provisional: takeNextFile describes the job again after
        // confirmSingleFile, where another name can be typed.
        if (names.empty())
            names.push_back(source.nameUnderCursor());
        output_.describeJob(jobTitle(names));
        runPrintJob(RunKind::print);
    } else {
        job_.writeFailed = true;
        input_.beep(BeepKind::error);
    }
    // drawStatusBox shows rangeFirst as the opening page number, so a leftover 5 would make the
    // next redirect start its display at page 5.
    job_.rangeFirst = 1;
    job_.pageNumber = 1;
    input_.beep(BeepKind::done);
    // The closing code has to go out before closeOutput. It is left out when the target failed or
    // when the last file ended with a refused sheet.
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
    // Cleared last, because reportPrinterNotReady still redraws the list through it.
    source_ = nullptr;
}

// The result says only whether the output file was opened. A write that fails later is reported on
// the screen and still gives true.
bool PrintRun::redirectToFile(TaggedSlots& source) {
    // No sheet prompts while the output goes to a file; the setting is put back after.
    const std::uint8_t savedSingleSheet = settings_.singleSheet();
    settings_.setSingleSheet(0);
    // The run's inputs: the tagged files, or the file under the cursor.
    std::vector<std::string> inputs = source.taggedNames();
    if (inputs.empty())
        inputs.push_back(source.nameUnderCursor());
    // The callback tells openRedirectFile whether a name is one of this run's inputs, since output
    // written over an input would damage text still to be read. The list is gathered beforehand
    // because takeNextFile removes the tags as the run goes on.
    const bool opened = output_.openRedirectFile([&](const std::string& name) {
        return std::any_of(inputs.begin(), inputs.end(), [&](const std::string& in) {
            return platform_.files.sameFileAt(name, in);
        });
    });
    if (opened) {
        beginRun(RunKind::redirect, source);
        output_.describeJob(jobTitle(inputs));
        runPrintJob(RunKind::redirect);
        job_.pageNumber = 1;
        // Matches the test in runPrintJob: with the codes off, the file gets neither the start
        // codes nor the end code.
        if (!settings_.redirectCodesOff() && !job_.writeFailed) {
            output_.sendCode(PrinterCode::end);
            output_.flushOutput();
        }
        output_.closeOutput();
        closeInput();
        // A file that could not be written whole is not reported as done.
        if (job_.writeFailed)
            reportPrinterNotReady();
        source_ = nullptr;
    }
    settings_.setSingleSheet(savedSingleSheet);
    // Between runs runKind stands at print, also when no output file was opened.
    job_.runKind = RunKind::print;
    return opened;
}

// Returns false when the pass was stopped with Esc, which checkStopKey turns into skipFile for a
// preview without asking.
bool PrintRun::previewPass(TaggedSlots& source, int countRow, int countCol) {
    countRow_ = countRow;
    countCol_ = countCol;
    closeInput();
    beginRun(RunKind::preview, source);
    job_.rangeActive = false;
    job_.rangeFirst = 1;
    job_.fileName = source.nameUnderCursor();
    runPrintJob(RunKind::preview);
    // A last page with nothing on it is not counted: with pageNumber at 4 and pageBlank set, the
    // count shown goes back to 3. An empty file keeps its one page.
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

// Needs source_ still set, as the list is redrawn over the message once a key is pressed.
void PrintRun::reportPrinterNotReady() {
    screen_.fillRect(1, 1, 3, 78, kNotReadyAttr);
    screen_.putStringAt(2, 2, " Printer not ready. Press a key", kNotReadyAttr);
    input_.beep(BeepKind::error);
    input_.readKey();
    source_->redrawList();
}

void PrintRun::closeInput() {
    // Only read from: a failed close loses nothing.
    if (job_.input != kNoHandle)
        static_cast<void>(platform_.files.close(job_.input));
    // Makes a second call do nothing. That happens regularly: endOfFile closes the file and the
    // entry point closes again after the run.
    job_.input = kNoHandle;
}

// ---------------------------------------------------------------- files and copies

void PrintRun::runPrintJob(RunKind kind) {
    job_.runKind = kind;
    source_->startWalk();
    if (kind == RunKind::redirect)
        job_.copiesLeft = 1;
    if (kind != RunKind::redirect || !settings_.redirectCodesOff()) {
        output_.sendStartCodes();
        // The caller sees the failure in writeFailed; no file has been taken yet, so the tags are
        // still in place.
        if (job_.writeFailed)
            return;
    }

    // True while fileName already names the file for the next turn, so that takeNextFile is passed
    // over: for a preview, whose caller has set the name, and for further copies of the same file.
    bool haveFile = false;
    if (kind == RunKind::preview) {
        job_.copiesLeft = 1;
        job_.lastFile = true;
        haveFile = true;
    } else if (job_.rangeActive) {
        // printOneFile clears this again when the range starts at page 1, as there are then no
        // pages to pass over.
        job_.beforeRange = true;
    }

    for (;;) {
        if (!haveFile) {
            // A request to skip holds for the file it was made in, not for the next one.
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
        // A tagged file with 3 copies has 2 left after the first pass and is printed again under
        // the same name. At 0, or after a stop request, the next turn looks for another tag.
        haveFile = job_.copiesLeft > 0 && job_.stopRequest == StopRequest::none;
    }
}

// Finds the next file of the run into fileName and copiesLeft; false when the
// run is over or was cancelled.
bool PrintRun::takeNextFile() {
    if (const std::optional<TaggedFile> tagged =
            job_.rangeActive ? std::nullopt : source_->nextTagged()) {
        // Acts on the file nextTagged has just found. As the tag goes before printing starts, a
        // run that is broken off leaves tags only on files it had not begun.
        source_->untagFound();
        job_.taggedSeen = true;
        job_.fileName = tagged->name;
        // A redirect run always writes one copy.
        job_.copiesLeft = job_.runKind == RunKind::redirect ? 1 : tagged->copies;
        showCopies(screen_, settings_, tagged->copies);
        return true;
    }
    // Running out of tags ends a run that had some. The file under the cursor is taken only when
    // no tag was found, or when a page range is active.
    job_.lastFile = true;
    if (job_.taggedSeen)
        return false;
    job_.fileName = source_->nameUnderCursor();
    // Only a print run asks. A redirect goes on with the name under the cursor, the same one its
    // output name was checked against.
    if (job_.runKind == RunKind::print) {
        if (!confirmSingleFile())
            return false;
        output_.describeJob(job_.fileName);  // another name may have been typed
        if (job_.rangeActive && !askPageRange())
            return false;
    }
    job_.copiesLeft = 1;
    return true;
}

// ---------------------------------------------------------------- one copy of one file

void PrintRun::setUpProgress() {
    std::uint64_t size = 0;
    FileHandle h = kNoHandle;
    // Only the progress bar's steps depend on the size: a file that cannot
    // tell it counts as empty.
    if (platform_.files.open(job_.fileName, OpenMode::read, h)) {
        if (!platform_.files.seek(h, 0, SeekFrom::end, size))
            size = 0;
        static_cast<void>(platform_.files.close(h));
    }
    // An empty file, or one shorter than kProgressCells bytes, would give 0; drawProgress divides
    // by this value, so it is at least 1. The upper bound makes the narrowing cast lossless.
    job_.stepBytes = static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(size / kProgressCells, 1, 0xFFFFFFFFu));
    job_.progressCells = 1;
    job_.stepCount = 0;
    job_.trackDrawn = false;
    // Runs for each copy, so the sheets count from 1 again. While firstSheet holds, sheetPrompt
    // shows the number without raising it.
    job_.firstSheet = true;
    job_.sheetNumber = 1;
}

void PrintRun::drawStatusBox() {
    const std::uint8_t attr = settings_.highlite();
    screen_.fillRect(1, 1, 3, 78, attr);
    // drawFrame works on windowBox, so the box is lent to it and the caller's window put back at
    // once.
    const WindowBox saved = screen_.windowBox;
    screen_.windowBox = WindowBox{1, 1, 78, 3};
    screen_.currentAttr = attr;
    screen_.drawFrame();
    screen_.windowBox = saved;
    screen_.putStringAt(2, 45,
                        job_.runKind == RunKind::redirect ? " Writing.. Press [Esc] to abort"
                                                          : " Printing. Press [Esc] to abort",
                        attr);
    screen_.putStringAt(2, 3, job_.fileName, attr);
    screen_.putStringAt(2, 20, " PAGE # : ", attr);
    screen_.currentAttr = attr;
    // Stands there until showPageNumber writes over the same five cells.
    putNumber(screen_, 2, 30, job_.rangeFirst, 5);
}

// The way out for failures once the input is open. It leaves writeFailed alone, so a read error or
// a refused sheet ends the run without the printer report.
PrintRun::FileEnd PrintRun::endRunWithBeep() {
    closeInput();
    input_.beep(BeepKind::error);
    return FileEnd::endRun;
}

PrintRun::FileEnd PrintRun::printOneFile() {
    const bool preview = job_.runKind == RunKind::preview;
    lastFileRefused_ = false;
    setUpProgress();
    if (settings_.deleteLeftMargin() && !preview && inspection_ != nullptr) {
        inspection_->inspectFile(job_.fileName, false);
    }
    if (job_.rangeFirst == 1)
        job_.beforeRange = false;
    job_.startFile(LineFormatter::effectiveLeft(settings_));

    if (!platform_.files.open(job_.fileName, OpenMode::read, job_.input)) {
        // Whatever the failed open left in the handle, closeInput must not try to close it.
        job_.input = kNoHandle;
        input_.beep(BeepKind::error);
        return FileEnd::endRun;
    }
    if (!preview && output_.isOutputFile(job_.input)) {
        // Printing the output into itself would never end: skip this file.
        closeInput();
        input_.beep(BeepKind::error);
        // The request also drops the remaining copies of this file, which would meet the same
        // refusal; other tagged files still follow.
        job_.stopRequest = StopRequest::skipFile;
        return FileEnd::next;
    }

    if (!preview) {
        // Read afresh for each copy, before emitHeader is given the date and time.
        dateTime_.readSystemDate();
        dateTime_.readSystemTime();
        drawStatusBox();
    }
    job_.lineOnPage = 1;
    if (settings_.headerOff() == 0) {
        layout_.emitHeader(dateTime_);
        job_.lineOnPage = 6;
    }
    // Asked before the flush below, so that what the header left in the buffer goes out only once
    // the sheet is in. Refusing here ends the whole run, whereas a sheetRefused that formatFile
    // finds between blocks ends only the current file.
    if (settings_.singleSheet() && !preview && sheetPrompt()) {
        lastFileRefused_ = true;
        return endRunWithBeep();
    }
    job_.firstBlock = true;
    output_.flushOutput();
    job_.wrappedLine = false;
    if (job_.writeFailed)
        return endRunWithBeep();
    // On endRun the input is already closed and endOfFile is passed over, so no further form feed
    // is sent.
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
        // Nothing read without an error is the end of the file; an empty file gets here on the
        // first turn.
        if (got == 0)
            return FileEnd::next;
        formatter_.formatBlock(got);
        // formatBlock hands back no result, so its outcome is read from the job's flags. The write
        // failure is tested first, because the abort branch below would send still more output.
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
                // This path does not reach endOfFile, so the page begun is ejected and the input
                // closed here.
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
        // Code 13 is a carriage return; a redirected file goes without this extra one.
        output_.appendByte(13);
        output_.flushOutput();
    }
    const bool refused = job_.stopRequest == StopRequest::sheetRefused;
    // Set anew for each file, so startPrintRun learns only how the last one ended.
    lastFileRefused_ = refused;
    // A form feed is sent only if a page is still open. Text that ended with code 12, itself a
    // form feed, has already ejected its page, and a second one would waste a sheet.
    const bool noFormFeed = job_.lastChar == 12 || job_.pageBlank || refused ||
                            job_.lineOnPage == 0 || (redirect && settings_.redirectCodesOff());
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
    // Looks without waiting, so formatting goes on when no key has been pressed.
    if (!platform_.keyboard.keyWaiting())
        return;
    if (!isEsc(platform_.keyboard.takeKey()))
        return;  // other keys are dropped
    if (job_.runKind == RunKind::preview) {
        job_.stopRequest = StopRequest::skipFile;
        return;
    }
    screen_.openFramedWindow(11, 0, 13, 79, settings_.highlite(), settings_.highlite());
    screen_.putStringAt(12, 10, "[Esc] Abort ALL     [T]his file  or     [C]ontinue");
    input_.delayHundredths(kStopBoxPause);
    // The answer is only noted in stopRequest; formatFile acts on it once formatBlock returns. C
    // leaves the request as it was, and keys other than Esc, C and T keep the box open.
    for (;;) {
        const KeyCode k = input_.readKey();
        if (isEsc(k)) {
            job_.stopRequest = StopRequest::abortAll;
            break;
        }
        const std::uint8_t ch = Input::toUpper(key::charOf(k));
        if (ch == 'C')
            break;
        if (ch == 'T') {
            job_.stopRequest = StopRequest::skipFile;
            input_.beep(BeepKind::error);
            break;
        }
    }
    screen_.closeWindow();
}

// The bar goes by the file's bytes, which a converted text has more of than
// the formatter was given.
void PrintRun::blockFormatted(std::size_t) {
    if (job_.runKind != RunKind::preview)
        drawProgress(reader_.takeFileBytes());
    output_.writeBlockOutput(*this);
}

void PrintRun::showPageNumber(std::uint16_t pageNumber) {
    const bool preview = job_.runKind == RunKind::preview;
    const std::uint8_t saved = screen_.currentAttr;
    // putNumber draws in currentAttr, so the colour is swapped and then put back for whoever was
    // drawing.
    screen_.currentAttr = preview ? settings_.today() : settings_.highlite();
    putNumber(screen_, preview ? countRow_ : 2, preview ? countCol_ : 30, pageNumber, 5);
    screen_.currentAttr = saved;
    if (preview)
        platform_.wait.present();  // a preview has no progress bar to show it
}

// ---------------------------------------------------------------- page range

bool PrintRun::askPageRange() {
    const std::uint8_t attr = settings_.highlite();
    screen_.openFramedWindow(10, 25, 15, 55, attr, attr);
    // Clears the field before asking, so that a rejected entry is gone the next time round. The
    // prompts are 14 characters from column 27, which puts the entry at column 41. Returns false
    // when the entry was cancelled.
    auto ask = [&](int row, const char* text) {
        screen_.fillRect(row, 27, row, 46, attr);
        screen_.putStringAt(row, 27, text, attr);
        screen_.currentAttr = attr;
        screen_.moveTo(row, 41);
        screen_.showCursor();
        input_.readLine(input_.numberBuffer);
        screen_.hideCursor();
        return !input_.numberBuffer.cancelled();
    };
    for (;;) {
        if (!ask(11, "Start at page:")) {
            screen_.closeWindow();
            return false;
        }
        // Enter alone means page 1. A typed 0 is raised to 1 below, and text that is no number
        // asks again.
        if (input_.numberBuffer.length == 0) {
            job_.rangeFirst = 1;
            break;
        }
        if (const auto value = input_.parseNumber(input_.numberBuffer)) {
            job_.rangeFirst = std::max<std::uint16_t>(*value, 1);
            break;
        }
    }
    for (;;) {
        if (!ask(14, "Last page    :")) {
            screen_.closeWindow();
            return false;
        }
        // Enter alone prints a single page: 5 and then nothing gives the range 5 to 5.
        if (input_.numberBuffer.length == 0) {
            job_.rangeLast = job_.rangeFirst;
            break;
        }
        const auto value = input_.parseNumber(input_.numberBuffer);
        // A last page before the first asks again, so rangeLast is never below rangeFirst.
        if (value && *value >= job_.rangeFirst) {
            job_.rangeLast = *value;
            break;
        }
    }
    job_.pastRange = false;
    job_.rangeActive = true;
    screen_.closeWindow();
    return true;
}

// ---------------------------------------------------------------- the single file

bool PrintRun::confirmSingleFile() {
    // Keeps the frame, which reaches one row and column outside the name, on the screen: a cursor
    // in row 0 is moved to row 1, and the largest column plus 13 is the last one.
    const int row = std::clamp(source_->cursorRow(), 1, kScreenRows - 2);
    const int col = std::clamp(source_->cursorCol(), 1, kScreenCols - 14);
    const std::uint8_t attr = settings_.highlite();
    screen_.openFramedWindow(row - 1, col - 1, row + 1, col + 13, attr, attr);
    screen_.putStringAt(row, col, job_.fileName, attr);
    screen_.moveTo(row, col);
    screen_.showCursor();

    bool confirmed = false;
    std::optional<KeyCode> k = input_.waitKeyOrClick();
    // No key means a mouse click. The left button confirms and another one declines; it has to be
    // read before waitButtonsUp ends the press.
    if (!k) {
        confirmed = mouse_.left != 0;
        mouse_.waitButtonsUp();
    } else if (key::charOf(*k) == key::kEnter) {
        confirmed = true;
    } else if (!isEsc(*k)) {
        // Typing starts a wider entry for another name or a path.
        screen_.openFramedWindow(row - 1, 1, row + 1, 69, attr, attr);
        screen_.moveTo(row, 2);
        LineBuffer line(static_cast<std::uint8_t>(kFileNameCapacity));
        // The key that started the entry is passed on as its first, so it is not lost.
        input_.readLine(line, *k);
        if (!line.cancelled()) {
            job_.fileName = line.str();
            confirmed = true;
        }
        // Closes only the wide entry; the small box under it is closed at the end, on every path.
        screen_.closeWindow();
    }
    screen_.hideCursor();
    screen_.closeWindow();
    return confirmed;
}

// ---------------------------------------------------------------- sheets, progress and copies

bool PrintRun::sheetPrompt() {
    const std::uint8_t attr = settings_.highlite();
    screen_.openFramedWindow(7, 7, 18, 63, attr, attr);
    putRepeated(screen_, 8, 9, 176, 34);
    putRepeated(screen_, 10, 9, 176, 34);
    for (const TextAt& t : kSheetTexts)
        screen_.putStringAt(t.row, t.col, t.text, attr);
    // The first prompt of a copy shows sheet 1; later ones raise the number before showing it.
    if (!job_.firstSheet)
        ++job_.sheetNumber;
    screen_.currentAttr = attr;
    putNumber(screen_, 12, 21, job_.sheetNumber, 5);

    bool refused = false;
    // A click or a key other than Esc accepts the sheet.
    if (const std::optional<KeyCode> k = input_.waitKeyOrClick()) {
        refused = isEsc(*k);
    } else {
        mouse_.waitButtonsUp();
    }
    // Recorded as well as returned: printOneFile goes by the result, formatFile and endOfFile by
    // the request.
    if (refused)
        job_.stopRequest = StopRequest::sheetRefused;
    screen_.closeWindow();
    return refused;
}

// Bytes that do not fill a step are kept for the next call: with stepBytes 1000 and 400 left over,
// a count of 2700 makes 3100, so the bar grows by three cells and 100 are carried.
void PrintRun::drawProgress(std::size_t count) {
    job_.stepCount += static_cast<std::uint32_t>(count);
    const std::uint32_t steps = job_.stepCount / job_.stepBytes;
    job_.stepCount %= job_.stepBytes;
    job_.progressCells = static_cast<int>(std::min<std::uint32_t>(
        static_cast<std::uint32_t>(job_.progressCells) + steps, kProgressCells));
    const std::uint8_t saved = screen_.currentAttr;
    if (!job_.trackDrawn) {
        screen_.currentAttr = settings_.normal();
        screen_.moveTo(3, 2);
        screen_.putChar(176);
        for (int i = 0; i < kProgressCells; ++i)
            screen_.putChar(178);
        screen_.putChar(176);
        job_.trackDrawn = true;
        // The new track has covered the old bar. As progressCells is at least 1, a remembered
        // length of 0 forces the bar to be drawn below.
        barShown_ = {};
    }
    const std::uint8_t barAttr =
        job_.beforeRange ? settings_.normal() : settings_.mousePointerAttr();
    // Most blocks move the bar by no cell: the screen already shows it.
    if (barShown_.cells != job_.progressCells || barShown_.attr != barAttr) {
        screen_.currentAttr = barAttr;
        putRepeated(screen_, 3, 3, 196, job_.progressCells);
        screen_.putChar(219);
        barShown_ = {job_.progressCells, barAttr};
    }
    screen_.currentAttr = saved;
    platform_.wait.present();
}

void PrintRun::askCopies(TaggedSlots& source) {
    const std::uint8_t attr = settings_.mark();
    screen_.openFramedWindow(1, 5, 3, 27, attr, attr);
    screen_.putStringAt(2, 6, "How many copies?", attr);
    screen_.currentAttr = attr;
    screen_.moveTo(2, 23);
    screen_.showCursor();
    input_.readLine(input_.numberBuffer);
    screen_.hideCursor();
    const LineBuffer& line = input_.numberBuffer;
    // A cancelled or empty entry, or one that is no number, leaves the copies as they were.
    if (!line.cancelled() && line.length != 0) {
        if (const auto value = input_.parseNumber(line)) {
            // Limited before the cast, since 300 cut down to eight bits would become 44 instead of
            // 99.
            const auto copies =
                static_cast<std::uint8_t>(std::min<std::uint16_t>(*value, kMaxCopies));
            source.setCopiesUnderCursor(copies);
        }
    }
    screen_.closeWindow();
}

}  // namespace qv
