// Reading a UTF-8 text into code page 437 beside reading the same text in
// code page 437, in one run: the reading helper alone, and whole print runs
// to NUL. QV_BENCH_TEXTS names the two files (PREFIX.utf8 and PREFIX.cp437,
// as bench/make_utf8_text.py writes them); without it 8 MB are made here.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "app/app.h"
#include "one_tagged_file.h"
#include "platform/host/posix/iconv_text.h"
#include "platform/host/posix/posix_dos_files.h"
#include "platform/sim/sim_platform.h"
#include "printing/print_run.h"
#include "printing/printer_output.h"
#include "screen/file_text_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMadeTextSize = 8u << 20;

// Lines of German words, umlauts and ß in one of three, and boxes now and then.
std::string makeUtf8Text(std::size_t size) {
    static const char* words[] = {"Grüße", "Straße", "Köln",  "Jürgen", "Müller", "Überweisung",
                                  "für",   "März",   "über",  "schön",  "die",    "der",
                                  "und",   "Seite",  "Zeile", "Rand,",  "Ende.",  "x",
                                  "an",    "im",     "von",   "mit",    "bitte",  "Drucker"};
    static const char* box[] = {"┌──────────┐", "│ Summe ░▒ │", "└──────────┘"};
    // The fixed seed makes the same text in every process, so figures from separate runs can be
    // compared.
    std::mt19937 random(1);
    std::string text;
    // The size counts UTF-8 bytes, not characters, and the text may pass it by the last line or
    // box.
    while (text.size() < size) {
        if (random() % 50 == 0) {
            for (const char* line : box) {
                text.append(line).append("\n");
            }
            continue;
        }
        const int n = static_cast<int>(random() % 14);
        for (int i = 0; i < n; ++i) {
            // The separator goes before each word but the first, so lines have no trailing blank;
            // n = 0 leaves an empty line.
            text.append(i ? " " : "").append(words[random() % std::size(words)]);
        }
        text += '\n';
    }
    return text;
}

// A folder with the two texts as U.TXT and C.TXT, gone at the end.
class Texts {
public:
    Texts() : root_(fs::temp_directory_path() / ("qv-bench-text-" + std::to_string(::getpid()))) {
        fs::create_directories(root_);
        // Nothing is overwritten here: copy_file without options throws if the target already
        // exists.
        if (const char* prefix = std::getenv("QV_BENCH_TEXTS")) {
            fs::copy_file(std::string(prefix) + ".utf8", root_ / "U.TXT");
            fs::copy_file(std::string(prefix) + ".cp437", root_ / "C.TXT");
            return;
        }
        const std::string utf8 = makeUtf8Text(kMadeTextSize);
        std::string cp437;
        // Converting the made text, rather than making a second one, keeps the words and line ends
        // the same in both files.
        qv::IconvText().toCp437(utf8, cp437);
        std::ofstream(root_ / "U.TXT", std::ios::binary) << utf8;
        std::ofstream(root_ / "C.TXT", std::ios::binary) << cp437;
    }
    ~Texts() { fs::remove_all(root_); }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

const Texts& texts() {
    // Built on the first call, which both benches make before their timed loops, and destroyed at
    // normal process exit, which removes the folder.
    static const Texts made;
    return made;
}

const char* fileOf(const benchmark::State& state) {
    return state.range(0) != 0 ? "U.TXT" : "C.TXT";
}

qv::PosixConfig configFor(const fs::path& root) {
    qv::PosixConfig config;
    config.drives = {{'C', root.string()}};
    config.startDirectory = root.string();
    config.lpt1 = "";
    return config;
}

void BM_ReadText(benchmark::State& state) {
    qv::PosixDosFiles files(configFor(texts().root()));
    qv::SimPlatform sim(files);
    qv::Platform& p = sim.platform();
    qv::FileTextReader reader(p.files, p.text, p.system);
    std::array<std::uint8_t, qv::kBlockSize> block{};
    std::size_t bytes = 0;
    for (auto _ : state) {
        qv::FileHandle h = qv::kNoHandle;
        if (!files.open(fileOf(state), qv::OpenMode::read, h) || !reader.start(h)) {
            state.SkipWithError("cannot read");
            break;
        }
        std::size_t got = 0;
        // The end shows only as a read that delivers nothing, so the body runs once more after the
        // last text.
        do {
            if (!reader.read(block.data(), block.size(), got)) {
                state.SkipWithError("read failed");
            }
            // The rate rests on bytes of the file, not on got: an ü takes two bytes in UTF-8 but
            // one in code page 437.
            bytes += reader.takeFileBytes();
        } while (got != 0);
        static_cast<void>(files.close(h));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// A whole print run to NUL: reading, formatting, status box and progress bar.
void BM_RunToNul(benchmark::State& state) {
    qv::PosixDosFiles files(configFor(texts().root()));
    qv::SimPlatform sim(files);
    qv::App app(sim.platform());
    app.settings.setOutputTarget(2);
    auto name = app.settings.deviceName();
    // Zeroing the whole field first leaves nothing of a longer earlier name behind the three
    // letters.
    std::fill(name.begin(), name.end(), 0);
    std::copy_n("NUL", 3, name.begin());
    const auto size = fs::file_size(texts().root() / fileOf(state));
    for (auto _ : state) {
        // The source gives out its file only once, so each iteration needs a new one, along with a
        // fresh job.
        bench::OneTaggedFile source(fileOf(state));
        qv::PrintJob job;
        qv::PrinterOutput output(app.settings, job, files, app.screen, app.input);
        qv::PrintRun run(sim.platform(), app.settings, job, app.screen, app.input, app.mouse,
                         app.dateTime, output);
        run.startPrintRun(source, false);
    }
    // The UTF-8 file is larger for the same words, so compare times rather than bytes per second
    // between the two arguments.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

BENCHMARK(BM_ReadText)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunToNul)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
