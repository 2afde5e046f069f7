// The bare formatter as a whole process, to be timed beside pr, expand and
// cat: reads a file in the print run's blocks and writes what the formatter
// makes of them to standard output. With QV_BYTE_BY_BYTE set it takes every
// byte on its own, which the program's output can be checked against.
//   format_file [--dressed] FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "format_rig.h"
#include "printing/line_formatter.h"
#include "printing/page_layout.h"

namespace {

bool writeAll(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Gathers the output of the blocks and writes it in large pieces.
class Output : public qv::FormatEvents, public qv::PageEvents {
public:
    explicit Output(qv::PrintJob& job) : job_(job) {}
    ~Output() override { flush(); }
    void checkStopKey() override {}
    void blockFormatted(std::size_t) override {
        held_.insert(held_.end(), job_.out.begin(), job_.out.end());
        if (held_.size() >= 64 * 1024)
            flush();
    }
    void showPageNumber(std::uint16_t) override {}
    void flush() {
        failed_ = failed_ || !writeAll(held_.data(), held_.size());
        held_.clear();
    }
    bool failed() const { return failed_; }

private:
    qv::PrintJob& job_;
    std::vector<std::uint8_t> held_;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const bool dressed = argc == 3 && std::strcmp(argv[1], "--dressed") == 0;
    if (argc != (dressed ? 3 : 2)) {
        std::fprintf(stderr, "usage: %s [--dressed] FILE\n", argv[0]);
        return 2;
    }
    const int in = ::open(argv[argc - 1], O_RDONLY);
    if (in < 0) {
        std::perror(argv[argc - 1]);
        return 1;
    }
    const qv::SettingsRecord settings = bench::benchSettings(dressed);
    qv::PrintJob job;
    bench::NoKeys keys;
    Output output(job);
    qv::PageLayout layout(settings, job, output);
    qv::LineFormatter formatter(settings, job, layout, keys, output);
    formatter.setFastPaths(std::getenv("QV_BYTE_BY_BYTE") == nullptr);
    job.column = qv::LineFormatter::effectiveLeft(settings);
    job.firstBlock = true;
    // Reads of many blocks at once, handed over block by block as the run's
    // read-ahead does: every block but the last is whole, as the output
    // depends on where blocks end.
    std::vector<std::uint8_t> piece(26 * qv::kBlockSize);
    for (;;) {
        std::size_t got = 0;
        while (got < piece.size()) {
            const ssize_t n = ::read(in, piece.data() + got, piece.size() - got);
            if (n < 0) {
                std::perror("read");
                return 1;
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        for (std::size_t at = 0; at < got; at += qv::kBlockSize) {
            const std::size_t n = std::min(qv::kBlockSize, got - at);
            std::memcpy(job.block.data(), piece.data() + at, n);
            formatter.formatBlock(n);
        }
        if (got < piece.size())
            break;
    }
    output.flush();
    return output.failed() ? 1 : 0;
}
