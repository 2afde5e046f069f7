// Random settings and random text through the formatter: it must never crash,
// hang or overrun, whatever a crafted settings file holds, and its fast paths
// must give the bytes its byte-by-byte path gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/keyboard.h"
#include "printing/line_formatter.h"
#include "printing/page_layout.h"
#include "printing/print_job.h"
#include "settings/settings_record.h"

namespace {

// Formats each input twice, with the fast paths on and off, and traps if the bytes written or the
// page numbers shown differ. formatWith takes a settings image from the front of the input and
// feeds the rest to the formatter as text, while Sink gathers the results after each block. Both
// passes build all their state afresh from the same input, so the switch is the only difference
// between them.
class NoKeys : public qv::Keyboard {
public:
    bool keyWaiting() override { return false; }
    qv::KeyCode takeKey() override { return 0; }
    std::uint16_t shiftFlags() override { return 0; }
    void setShiftFlags(std::uint16_t) override {}
};

class Sink : public qv::FormatEvents, public qv::PageEvents {
public:
    explicit Sink(qv::PrintJob& job) : job_(job) {}
    void checkStopKey() override {}
    void blockFormatted(std::size_t) override {
        written.insert(written.end(), job_.out.begin(), job_.out.end());
    }
    void showPageNumber(std::uint16_t page) override { pages.push_back(page); }
    std::vector<std::uint8_t> written;
    std::vector<std::uint16_t> pages;

private:
    qv::PrintJob& job_;
};

struct Formatted {
    std::vector<std::uint8_t> written;
    std::vector<std::uint16_t> pages;
    bool operator==(const Formatted&) const = default;
};

Formatted formatWith(bool fastPaths, const std::uint8_t* data, std::size_t size) {
    qv::SettingsRecord settings;
    // An input shorter than the settings image overwrites only its front, leaves the defaults
    // behind that, and has no text.
    const std::size_t head = std::min(size, qv::kSettingsSize);
    std::memcpy(settings.image().data(), data, head);
    qv::PrintJob job;
    NoKeys keys;
    Sink sink(job);
    qv::PageLayout layout(settings, job, sink);
    qv::LineFormatter formatter(settings, job, layout, keys, sink);
    formatter.setFastPaths(fastPaths);
    job.column = qv::LineFormatter::effectiveLeft(settings);
    job.firstBlock = true;
    // These fields come from the input's length, so they use up no bytes and are equal in both
    // passes. A size of 1003 gives a found margin of 3 and an active range from page 4 to 5, with
    // beforeRange set.
    job.inspection.marginFound = (size & 1) != 0;
    job.inspection.foundMargin = static_cast<std::uint16_t>(size % 1000);
    job.rangeActive = (size & 2) != 0;
    job.rangeFirst = static_cast<std::uint16_t>(size % 5 + 1);
    job.rangeLast = static_cast<std::uint16_t>(job.rangeFirst + size % 3);
    job.beforeRange = job.rangeFirst > 1;
    const std::uint8_t* text = data + head;
    std::size_t left = size - head;
    // Stops early once the formatter reports the range as passed; otherwise every block but the
    // last is full.
    while (left > 0 && !job.pastRange) {
        const std::size_t n = std::min(left, qv::kBlockSize);
        std::memcpy(job.block.data(), text, n);
        formatter.formatBlock(n);
        text += n;
        left -= n;
    }
    return {std::move(sink.written), std::move(sink.pages)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Formatted fast = formatWith(true, data, size);
    if (!(fast == formatWith(false, data, size)))
        __builtin_trap();
    return 0;
}
