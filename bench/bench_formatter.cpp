// Formatter throughput, and a whole print run into a file on the simulated
// backend. QV_BENCH_FILE names the text to use (bench/compare_formatter.sh
// passes a generated 100 MB file); without it a text of 8 MB is made here.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/app.h"
#include "bench_text.h"
#include "format_rig.h"
#include "one_tagged_file.h"
#include "platform/host/posix/posix_dos_files.h"
#include "platform/host/terminal/terminal_backend.h"
#include "platform/sim/sim_platform.h"
#include "printing/line_formatter.h"
#include "printing/print_run.h"
#include "printing/printer_output.h"

namespace {

const std::string& benchText() {
    static const std::string text = bench::loadText();
    return text;
}

class Discard : public qv::FormatEvents, public qv::PageEvents {
public:
    explicit Discard(qv::PrintJob& job) : job_(job) {}
    void checkStopKey() override {}
    void blockFormatted(std::size_t) override { bytes += job_.out.size(); }
    void showPageNumber(std::uint16_t) override {}
    std::size_t bytes = 0;

private:
    qv::PrintJob& job_;
};

// One file's pass of the formatter over the text, as a run starts it; answers
// the bytes of output.
std::size_t formatOnce(const qv::SettingsRecord& settings, const std::string& text,
                       qv::PrintJob& job) {
    bench::NoKeys keys;
    Discard sink(job);
    qv::PageLayout layout(settings, job, sink);
    qv::LineFormatter formatter(settings, job, layout, keys, sink);
    job.column = qv::LineFormatter::effectiveLeft(settings);
    job.firstBlock = true;
    for (std::size_t at = 0; at < text.size(); at += qv::kBlockSize) {
        const std::size_t n = std::min(qv::kBlockSize, text.size() - at);
        std::copy_n(text.data() + at, n, job.block.data());
        formatter.formatBlock(n);
    }
    return sink.bytes;
}

void formatAll(benchmark::State& state, bool dressed) {
    const std::string& text = benchText();
    for (auto _ : state) {
        const qv::SettingsRecord settings = bench::benchSettings(dressed);
        qv::PrintJob job;
        const std::size_t bytes = formatOnce(settings, text, job);
        benchmark::DoNotOptimize(bytes);
        state.counters["out_MB"] = static_cast<double>(bytes) / 1e6;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // bytes_per_second counts in MiB; this one in decimal units (G/s: 10^9 bytes).
    state.counters["decimal_bytes_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * text.size()), benchmark::Counter::kIsRate);
}

void BM_FormatDefaults(benchmark::State& state) {
    formatAll(state, false);
}
void BM_FormatMarginsNumbersHeaderWrap(benchmark::State& state) {
    formatAll(state, true);
}

// The page-count preview's work without its file reads and screen: one pass
// per print mode with the defaults; the counters are the pages each would print.
void BM_PreviewBarePasses(benchmark::State& state) {
    const std::string& text = benchText();
    for (auto _ : state) {
        for (int mode = 0; mode < 4; ++mode) {
            qv::SettingsRecord settings;
            settings.setPmode(static_cast<std::uint8_t>(mode));
            qv::PrintJob job;
            formatOnce(settings, text, job);
            const bool emptyLastPage = job.pageBlank && job.pageNumber > 1;
            state.counters["pages" + std::to_string(mode)] =
                job.pageNumber - (emptyLastPage ? 1 : 0);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// A print run of the whole file to a named target file (written at its end),
// through the DOS file view, status box and progress bar included.
struct RunPair {
    RunPair(qv::App& app, qv::Platform& platform, qv::PrintJob& job)
        : output(app.settings, job, platform.files, app.screen, app.input),
          run(platform, app.settings, job, app.screen, app.input, app.mouse, app.dateTime, output) {
    }
    qv::PrinterOutput output;
    qv::PrintRun run;
};

// A print run of the whole file to a named target (a file written at its end,
// or the NUL device, which leaves out the kernel's cost of writing the output),
// through the DOS file view, status box and progress bar included. The text is
// copied on disk, not held here, so the peak memory is that of the run.
void wholeRun(benchmark::State& state, const std::string& target) {
    const auto root =
        std::filesystem::temp_directory_path() / ("qv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    std::uintmax_t size = 0;
    if (const char* path = std::getenv("QV_BENCH_FILE")) {
        std::filesystem::copy_file(path, root / "BENCH.TXT",
                                   std::filesystem::copy_options::overwrite_existing);
    } else {
        std::ofstream(root / "BENCH.TXT", std::ios::binary)
            << bench::makeText(bench::kMadeTextSize);
    }
    size = std::filesystem::file_size(root / "BENCH.TXT");
    qv::PosixConfig config;
    config.drives = {{'C', root.string()}};
    config.startDirectory = root.string();
    config.lpt1 = "";
    qv::PosixDosFiles files(config);
    qv::SimPlatform sim(files);
    qv::App app(sim.platform());
    app.settings.setOutputTarget(2);
    auto name = app.settings.deviceName();
    std::fill(name.begin(), name.end(), 0);
    std::copy(target.begin(), target.end(), name.begin());
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(root / "OUT.PRN");
        bench::OneTaggedFile source("BENCH.TXT");
        qv::PrintJob job;
        RunPair pair(app, sim.platform(), job);
        state.ResumeTiming();
        pair.run.startPrintRun(source, false);
        if (job.writeFailed)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove_all(root);
}

void BM_WholeRunToFile(benchmark::State& state) {
    wholeRun(state, "OUT.PRN");
}
void BM_WholeRunToNul(benchmark::State& state) {
    wholeRun(state, "NUL");
}

BENCHMARK(BM_FormatDefaults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatMarginsNumbersHeaderWrap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRunToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRunToNul)->Unit(benchmark::kMillisecond);
// Once, as the preview it stands beside runs once.
BENCHMARK(BM_PreviewBarePasses)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
