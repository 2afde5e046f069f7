// The formatter and page layout on their own: settings, a job, keys to press
// and the bytes each block hands to the output.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "printing/line_formatter.h"
#include "printing/page_layout.h"
#include "printing/print_job.h"
#include "settings/settings_record.h"

namespace qv::test {

class ScriptedKeys : public Keyboard {
public:
    std::deque<KeyCode> keys;
    // Characters taken before the first key becomes visible.
    long delay = 0;
    unsigned interval = 1;
    bool keyWaiting() override { return !keys.empty() && --delay < 0; }
    unsigned keyCheckInterval() const override { return interval; }
    KeyCode takeKey() override {
        const KeyCode k = keys.front();
        keys.pop_front();
        return k;
    }
    std::uint16_t shiftFlags() override { return 0; }
    void setShiftFlags(std::uint16_t) override {}
};

class FormatterRig : public FormatEvents, public PageEvents {
public:
    SettingsRecord settings;
    PrintJob job;
    ScriptedKeys keys;
    PageLayout layout{settings, job, *this};
    LineFormatter formatter{settings, job, layout, keys, *this};
    std::string written;
    std::vector<std::uint16_t> pages;
    int stopKeys = 0;
    StopRequest onKey = StopRequest::none;

    void checkStopKey() override {
        keys.takeKey();
        ++stopKeys;
        job.stopRequest = onKey;
    }
    void blockFormatted(std::size_t) override {
        if (!job.beforeRange)
            written.append(job.out.begin(), job.out.end());
    }
    void showPageNumber(std::uint16_t page) override { pages.push_back(page); }

    // The start of a file as the run makes it, without the header.
    void startFile() {
        job.startFile(LineFormatter::effectiveLeft(settings));
        job.lineOnPage = 1;
        job.pageNumber = 1;
        job.firstBlock = true;
        job.wrappedLine = false;
        job.stopRequest = StopRequest::none;
        job.pastRange = false;
    }

    // Formats text in blocks of blockSize; answers what was written.
    std::string format(std::string_view text, std::size_t blockSize = kBlockSize) {
        startFile();
        written.clear();
        for (std::size_t at = 0; at < text.size(); at += blockSize) {
            const std::size_t n = std::min(blockSize, text.size() - at);
            std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(at), n, job.block.begin());
            formatter.formatBlock(n);
            if (job.stopRequest != StopRequest::none || job.pastRange)
                break;
        }
        return written;
    }
};

inline std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

// The lines of a CR LF stream (the last one without its end).
inline std::vector<std::string> linesOf(const std::string& out) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = out.find("\r\n", from)) != std::string::npos; from = at + 2) {
        lines.push_back(out.substr(from, at - from));
    }
    lines.push_back(out.substr(from));
    return lines;
}

}  // namespace qv::test
