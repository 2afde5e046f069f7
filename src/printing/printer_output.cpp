/*
 * Carries printed bytes from staging to their destination. A run opens a target or a redirect file
 * into job_.output, bytes gather in job_.out, and they are written either in one piece or split at
 * page ends when single sheets are on. The first failure's error and cause are kept until the next
 * open, while job_.writeFailed stops the stream writes that follow. Settings supply the target,
 * the device name and the code sequences, so a change there takes effect at the next call that
 * reads them.
 */
#include "printing/printer_output.h"

#include <algorithm>

#include "printing/printer_codes.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/message_box.h"
#include "screen/text_screen.h"

namespace qv {

namespace {

constexpr std::uint8_t kFormFeedByte = 12;
constexpr std::uint8_t kRedirectErrorAttr = 0x4E;
constexpr std::uint8_t kTargetNamed = 2;

// Indexed by the output target, so an index above 2 would read past the table; callers of
// setTarget keep to 0 to 2.
constexpr std::uint16_t kSelectors[3] = {kSelectorLpt1, kSelectorLpt2, kSelectorNamed};

// A redirect file named .PDF (any case) gets the pages, not the stream.
bool namesPdf(const std::string& name) {
    // The extension is held in capitals because only the name's character is folded. With
    // "report.pdf" the last four characters become ".PDF" and match; a name shorter than four
    // characters is turned down before the iterator arithmetic could step before its start.
    const std::string_view ext = ".PDF";
    return name.size() >= ext.size() &&
           std::equal(
               ext.begin(), ext.end(), name.end() - static_cast<std::ptrdiff_t>(ext.size()),
               [](char a, char b) { return a == Input::toUpper(static_cast<std::uint8_t>(b)); });
}

struct TextAt {
    int row, col;
    const char* text;
};

constexpr TextAt kDeviceNameTexts[] = {
    {13, 21, "Input the output device here."},
    {14, 21, "Example: PRN      FILENAME     COM1"},
    {18, 21, "If a FILE, will APPEND to it."},
};

}  // namespace

PrinterOutput::PrinterOutput(SettingsRecord& settings, PrintJob& job, DosFiles& files,
                             TextScreen& screen, Input& input)
    : settings_(settings), job_(job), files_(files), screen_(screen), input_(input) {}

// ---------------------------------------------------------------- target

std::string PrinterOutput::targetName() const {
    switch (settings_.outputTarget()) {
        case 0:
            return "Lpt1";
        case 1:
            return "Lpt2";
        default: {
            // Up to the NUL, and never more than the 40 characters the field holds.
            const auto name = settings_.deviceName();
            // A name that fills all 40 characters has no NUL among them; find then returns the
            // limit itself and the whole field is the name.
            const auto end = std::find(name.begin(), name.begin() + kDeviceNameMax, 0);
            return std::string(name.begin(), end);
        }
    }
}

// The target has to be stored before the reference is refreshed, because targetName reads it back
// from the settings.
void PrinterOutput::setTarget(std::uint8_t target) {
    settings_.setOutputTarget(target);
    settings_.setDeviceSelector(kSelectors[target]);
    deviceReference_ = targetName();
}

void PrinterOutput::cycleOutputTarget() {
    const std::uint8_t current = settings_.outputTarget();
    // Runs 0, 1, 2 and back to 0. A stored value above 2 also goes to 0, which keeps the index
    // into kSelectors valid.
    setTarget(current >= kTargetNamed ? 0 : static_cast<std::uint8_t>(current + 1));
    FileHandle h = kNoHandle;
    // Opening is the check; nothing was written, so the close has nothing to report.
    if (files_.open(deviceReference_, OpenMode::write, h))
        static_cast<void>(files_.close(h));
}

void PrinterOutput::refreshOutputTarget() {
    // A target out of range (a crafted settings file) counts as Lpt1.
    if (settings_.outputTarget() > kTargetNamed)
        settings_.setOutputTarget(0);
    // Three steps through three targets end where they began, for example 1, 2, 0, 1. On the way
    // each target is opened once, and the last step leaves the selector and deviceReference_
    // matching the stored target.
    for (int i = 0; i < 3; ++i)
        cycleOutputTarget();
}

void PrinterOutput::editDeviceName() {
    screen_.openFramedWindow(12, 20, 19, 62, settings_.normal(), settings_.normal());
    for (const TextAt& t : kDeviceNameTexts)
        screen_.putStringAt(t.row, t.col, t.text);
    screen_.fillRect(16, 21, 16, 61, settings_.highlite());
    screen_.currentAttr = settings_.highlite();
    screen_.moveTo(16, 21);
    screen_.showCursor();
    // The limit given to the line buffer is what keeps the copy below inside the 40 characters of
    // the name field.
    LineBuffer line(static_cast<std::uint8_t>(kDeviceNameMax));
    input_.readLine(line);
    screen_.hideCursor();
    if (line.cancelled()) {
        // Only the length byte records the cancel. The name's bytes stay, and since targetName
        // reads those bytes and not the length, the former name remains in use.
        settings_.setDeviceNameLength(LineBuffer::kCancelled);
    } else {
        const std::string typed = line.str();
        auto name = settings_.deviceName();
        // Clearing the field first gives a shorter name its end: "COM1" typed over "FILENAME"
        // would otherwise read back as "COM1NAME".
        std::fill(name.begin(), name.end(), 0);
        std::copy(typed.begin(), typed.end(), name.begin());
        settings_.setDeviceNameCapacity(static_cast<std::uint8_t>(kDeviceNameMax));
        settings_.setDeviceNameLength(static_cast<std::uint8_t>(typed.size()));
    }
    // For targets 0 and 1 the reference holds a printer port's name, which an edit of the device
    // name must not replace.
    if (settings_.outputTarget() == kTargetNamed)
        deviceReference_ = targetName();
    screen_.closeWindow();
}

bool PrinterOutput::openTarget() {
    const std::string name = targetName();
    const bool named = settings_.outputTarget() >= kTargetNamed;
    forgetFailure();
    FileHandle h = kNoHandle;
    DosStatus status = files_.open(name, OpenMode::write, h);
    if (!status && named) {
        // Only a name with no file behind it is created: creating truncates, and
        // an existing file that failed to open must not lose its contents.
        std::uint16_t attributes = 0;
        if (!files_.getAttributes(name, attributes))
            status = files_.create(name, h);
    }
    // The status is that of the last attempt: the create's when one was made, otherwise that of
    // the open.
    if (!status) {
        noteFailure(status.error);
        return false;
    }
    if (named) {
        // Written anywhere but at its end, the file would lose what it held.
        std::uint64_t position = 0;
        if (const DosStatus atEnd = files_.seek(h, 0, SeekFrom::end, position); !atEnd) {
            noteFailure(atEnd.error);
            static_cast<void>(files_.close(h));
            return false;
        }
    }
    job_.output = h;
    // Page output belongs to redirect files alone; a device name ending in .PDF still gets the
    // plain stream.
    redirectPdf_ = false;
    return true;
}

void PrinterOutput::closeOutput() {
    // With no output open this does nothing, so a repeated call is harmless. The handle is dropped
    // even when the close fails, and redirectFile_ is kept so that removeRedirectFile can still
    // find the file.
    if (job_.output != kNoHandle) {
        if (const DosStatus closed = files_.close(job_.output); !closed) {
            noteFailure(closed.error);
            job_.writeFailed = true;
        }
    }
    job_.output = kNoHandle;
    redirectPdf_ = false;
}

PrintJobInfo PrinterOutput::jobInfo(const std::string& title) const {
    PrintJobInfo info;
    info.title = title;
    // Each slot is paired with the field it fills, and the bytes come through the same function
    // that sendCode uses, so the description and the stream agree on every sequence.
    const std::pair<PrinterCode, std::vector<std::uint8_t>*> slots[] = {
        {PrinterCode::initialize, &info.initialize},
        {PrinterCode::formFeed, &info.formFeed},
        {PrinterCode::special, &info.special},
        {PrinterCode::pica, &info.pica},
        {PrinterCode::compress, &info.compress},
        {PrinterCode::nlq, &info.nlq},
        {PrinterCode::end, &info.end}};
    for (const auto& [code, bytes] : slots)
        appendPrinterCode(settings_, code, *bytes);
    info.pageLength = settings_.pageLength();
    info.compressOn = settings_.compressOn() != 0;
    info.picaOn = settings_.picaOn() != 0;
    info.nlqOn = settings_.nlqOn() != 0;
    // Set when the output is opened, so a description made before that would carry the state of no
    // output.
    info.pdfFile = redirectPdf_;
    return info;
}

void PrinterOutput::describeJob(const std::string& title) {
    if (job_.output == kNoHandle)
        return;
    if (const DosStatus described = files_.describeJob(job_.output, jobInfo(title)); !described) {
        noteFailure(described.error);
        job_.writeFailed = true;
    }
}

bool PrinterOutput::redirectCodesOff() const {
    return settings_.redirectCodesOff() != 0 && !redirectPdf_;
}

bool PrinterOutput::isOutputFile(FileHandle input) {
    // Both handles are checked first, so that two absent files are never compared as if they were
    // the same one.
    return job_.output != kNoHandle && input != kNoHandle && files_.sameFile(input, job_.output);
}

// ---------------------------------------------------------------- stream

void PrinterOutput::sendCode(PrinterCode which) {
    appendPrinterCode(settings_, which, job_.out);
}

void PrinterOutput::sendFormFeed() {
    if (job_.runKind != RunKind::preview)
        sendCode(PrinterCode::formFeed);
}

void PrinterOutput::sendStartCodes() {
    // Anything still staged is dropped here, so the start codes must be sent before the run's text
    // is added.
    emptyOutputBuffer();
    sendCode(PrinterCode::initialize);
    if (settings_.compressOn())
        sendCode(PrinterCode::compress);
    if (settings_.picaOn())
        sendCode(PrinterCode::pica);
    if (settings_.nlqOn())
        sendCode(PrinterCode::nlq);
    if (settings_.specialOn())
        sendCode(PrinterCode::special);
    // The codes go out through the plain flush and not the sheet-wise write, so a byte 12 inside
    // one of them brings up no sheet prompt.
    flushOutput();
}

bool PrinterOutput::writeAll(FileHandle h, const std::uint8_t* data, std::size_t count) {
    std::size_t written = 0;
    const DosStatus status = files_.write(h, data, count, written);
    // A write that reports success can still be short: 300 of 512 bytes written counts as a
    // failure.
    if (status && written == count)
        return true;
    noteFailure(status ? dos::diskFull : status.error);  // short: the disk is full
    return false;
}

void PrinterOutput::forgetFailure() {
    failedError_ = dos::ok;
    failureCause_.clear();
    redirectFile_.clear();
}

void PrinterOutput::noteFailure(std::uint16_t error) {
    // Later errors are often consequences of the first, so they leave it in place. The host's
    // reason is fetched right here, and the fixed texts serve only when it gives none.
    if (failedError_ != dos::ok)
        return;
    failedError_ = error;
    failureCause_ = files_.failureReason();
    if (failureCause_.empty()) {
        failureCause_ = error == dos::diskFull       ? "The disk is full."
                        : error == dos::accessDenied ? "Permission denied."
                                                     : "";
    }
}

void PrinterOutput::showFailureCause(int row, int col, std::uint8_t attribute) {
    if (failureCause_.empty())
        return;
    // The host's words may hold any byte: each is shown as its character, up
    // to the box's right edge.
    constexpr int kBoxRight = 78;
    const std::string text = " " + failureCause_;
    // From column 70 there are nine cells up to 78: the leading blank and eight characters of the
    // cause, with the rest cut off.
    for (int at = col; at <= kBoxRight && at - col < static_cast<int>(text.size()); ++at) {
        screen_.moveTo(row, at);
        screen_.writeCell(static_cast<std::uint8_t>(text[static_cast<std::size_t>(at - col)]),
                          attribute);
    }
}

void PrinterOutput::removeRedirectFile() {
    if (!redirectFile_.empty())
        static_cast<void>(files_.remove(redirectFile_));  // a file left is no worse
    redirectFile_.clear();
}

void PrinterOutput::flushOutput() {
    // Bytes held back by a preview or an earlier failure are still emptied below, so they cannot
    // turn up in a later write.
    if (job_.runKind != RunKind::preview && !job_.out.empty() && !job_.writeFailed) {
        if (!writeAll(job_.output, job_.out.data(), job_.out.size()))
            job_.writeFailed = true;
    }
    emptyOutputBuffer();
}

void PrinterOutput::writeBlockOutput(SheetFeed& feed) {
    // Pages before the range are formatted like the others, and their bytes are discarded here.
    if (job_.beforeRange || job_.runKind == RunKind::preview || job_.writeFailed ||
        job_.out.empty()) {
        emptyOutputBuffer();
        return;
    }
    if (settings_.singleSheet()) {
        writeSheetBySheet(feed);
    } else if (!writeAll(job_.output, job_.out.data(), job_.out.size())) {
        job_.writeFailed = true;
    }
    emptyOutputBuffer();
}

void PrinterOutput::writeSheetBySheet(SheetFeed& feed) {
    // The bytes go out up to each page end (12, or the page mark sent as 12),
    // which is followed by the prompt for the next sheet.
    job_.firstSheet = false;
    auto& out = job_.out;
    std::size_t from = 0;
    while (from < out.size()) {
        std::size_t end = from;
        // Every byte 12 counts as a page end, including one that a printer code put into the
        // stream.
        while (end < out.size() && out[end] != kFormFeedByte && out[end] != kPageMark)
            ++end;
        const bool pageEnd = end < out.size();
        if (pageEnd)
            out[end] = kFormFeedByte;
        // The page end byte goes out with its own page. For the bytes A, B, 12, C the first write
        // takes three bytes, the prompt follows, and C is written alone without one.
        const std::size_t stop = pageEnd ? end + 1 : end;
        if (!writeAll(job_.output, out.data() + from, stop - from)) {
            job_.writeFailed = true;
            return;
        }
        from = stop;
        if (!pageEnd)
            return;
        // No further sheet is needed after the range's last page. For pages 3 to 5 the difference
        // is 2, so the prompt is skipped once sheetNumber is 3 or more.
        const bool lastOfRange =
            job_.rangeActive &&
            static_cast<int>(job_.sheetNumber) > static_cast<int>(job_.rangeLast) - job_.rangeFirst;
        if (!lastOfRange && feed.sheetPrompt())
            return;  // refused: the rest stays unprinted
    }
}

// ---------------------------------------------------------------- commands

void PrinterOutput::formFeedNow() {
    // The message shows whether or not the code got out, as it does when the
    // target cannot be opened.
    FileHandle h = kNoHandle;
    // Uses a handle of its own and leaves job_.output alone. A named file that does not exist is
    // not created for the sake of one code.
    if (files_.open(targetName(), OpenMode::write, h)) {
        std::uint64_t position = 0;
        // A file that cannot be positioned at its end would get the code over
        // its first byte.
        const bool atEnd = files_.isDevice(h) || files_.seek(h, 0, SeekFrom::end, position);
        // A destination that renders pages reads the code as the page end it is.
        static_cast<void>(files_.describeJob(h, jobInfo({})));
        std::vector<std::uint8_t> bytes;
        appendPrinterCode(settings_, PrinterCode::formFeed, bytes);
        if (atEnd && !bytes.empty())
            writeAll(h, bytes.data(), bytes.size());
        static_cast<void>(files_.close(h));
    }
    const std::uint8_t n = settings_.normal();
    flashMessage(screen_, input_,
                 {.top = 17,
                  .left = 22,
                  .bottom = 19,
                  .right = 40,
                  .row = 18,
                  .col = 24,
                  .text = "Form Feed sent!",
                  .fill = n,
                  .frame = n,
                  .beep = BeepKind::done});
}

bool PrinterOutput::askOverwrite() {
    screen_.putStringAt(3, 9, " File Exist!  Overwrite? (y/n)");
    return input_.askYesNo();
}

bool PrinterOutput::createRedirectFile(const std::string& name, FileHandle& handle) {
    const DosStatus status = files_.create(name, handle);
    if (status)
        return true;
    screen_.putStringAt(2, 8,
                        status.error == dos::accessDenied ? "WRITE PROTECT ON / Too many Files"
                                                          : "WRITE ERROR!  Disk in drive? ",
                        kRedirectErrorAttr);
    input_.beep(BeepKind::error);
    // The caller closes the window straight after this returns, so without the pause the message
    // would vanish unread.
    input_.delayHundredths(kMessagePause);
    return false;
}

void PrinterOutput::refuseOwnInput() {
    // Creating the file would empty an input before it is read.
    screen_.putStringAt(2, 8, "Cannot redirect a file onto itself!", kRedirectErrorAttr);
    input_.beep(BeepKind::error);
    input_.delayHundredths(kMessagePause);
}

bool PrinterOutput::openRedirectFile(const std::function<bool(const std::string&)>& isInput) {
    screen_.openFramedWindow(0, 0, 4, 79, settings_.highlite(), settings_.highlite());
    screen_.putStringAt(0, 2, " Enter Filename to Redirect: > to:");
    screen_.currentAttr = settings_.today();
    screen_.moveTo(2, 1);
    screen_.showCursor();
    LineBuffer line(static_cast<std::uint8_t>(kFileNameCapacity));
    input_.readLine(line);
    screen_.hideCursor();
    screen_.currentAttr = settings_.highlite();
    const std::string name = line.str();
    FileHandle h = kNoHandle;
    bool opened = false;
    if (!line.cancelled() && !name.empty()) {
        std::uint16_t attributes = 0;
        // Only an existing file can be one of the inputs, so isInput is not asked about a new
        // name.
        const bool exists = static_cast<bool>(files_.getAttributes(name, attributes));
        if (exists && isInput(name)) {
            refuseOwnInput();
        } else {
            // The order matters: a new name skips the question, and a refused overwrite returns
            // before the create that would empty the file.
            opened = (!exists || askOverwrite()) && createRedirectFile(name, h);
        }
    }
    screen_.closeWindow();
    // This also clears redirectFile_, so it has to come before the new name is stored below.
    forgetFailure();
    if (opened) {
        job_.output = h;
        redirectPdf_ = namesPdf(name);
        // A device is left out, which keeps removeRedirectFile from trying to delete it after a
        // failed run.
        if (!files_.isDevice(h))
            redirectFile_ = name;
    }
    return opened;
}

}  // namespace qv
