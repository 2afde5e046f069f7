// The main screen's costs: reading, sorting and drawing a directory of 853 and
// of 5,000 entries (goal under 30 ms; the table keeps the first 853 and the
// bubble sort is quadratic), once as a directory that has not changed in the
// last seconds and once with every entry just changed (nothing the view keeps
// between listings can be trusted then), the sort alone on its worst case, and
// the bytes the terminal gets when the cursor moves one slot (goal under 200).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "platform/host/posix/posix_dos_files.h"
#include "platform/host/terminal/pty_pair.h"
#include "platform/host/terminal/terminal_backend.h"
#include "platform/sim/sim_platform.h"

namespace {

namespace fs = std::filesystem;

struct ListRig {
    fs::path root;
    std::vector<std::string> names;
    std::unique_ptr<qv::PosixDosFiles> files;
    std::unique_ptr<qv::SimPlatform> sim;
    std::unique_ptr<qv::App> app;

    explicit ListRig(int entries) {
        root = fs::temp_directory_path() /
               ("qv_bench_list_" + std::to_string(::getpid()) + "_" + std::to_string(entries));
        fs::remove_all(root);
        fs::create_directories(root);
        for (int i = 0; i < entries; ++i) {
            char name[32];
            // Names out of order, so the sort has work to do.
            std::snprintf(name, sizeof name, "F%05d.TXT", (i * 7919) % entries);
            std::ofstream(root / name) << "x";
            names.emplace_back(name);
        }
        qv::PosixConfig config;
        config.drives = {{'C', root.string()}};
        config.startDirectory = root.string();
        config.lpt1 = (root / "lpt1.out").string();
        files = std::make_unique<qv::PosixDosFiles>(config);
        sim = std::make_unique<qv::SimPlatform>(*files);
        app = std::make_unique<qv::App>(sim->platform());
    }
    // Past the two seconds after which the view trusts a stamp to change
    // with the next change.
    void settle() const { std::this_thread::sleep_for(std::chrono::milliseconds(2100)); }
    // Every entry's change time and the directory's modification time now.
    void changeEverything() const {
        const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
        for (const std::string& name : names) {
            ::utimensat(AT_FDCWD, (root / name).c_str(), now, 0);
        }
        const fs::path extra = root / "EXTRA.TMP";
        std::ofstream(extra) << "x";
        fs::remove(extra);
    }
    ~ListRig() {
        app.reset();
        sim.reset();
        files.reset();
        fs::remove_all(root);
    }
};

void BM_ReadSortDraw(benchmark::State& state) {
    ListRig rig(static_cast<int>(state.range(0)));
    rig.settle();
    for (auto _ : state) {
        rig.app->mainLoop.rebuild();
    }
    state.counters["listed"] = static_cast<double>(rig.app->fileList.entryCount());
}
BENCHMARK(BM_ReadSortDraw)->Arg(853)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReadSortDrawJustChanged(benchmark::State& state) {
    ListRig rig(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        rig.changeEverything();
        state.ResumeTiming();
        rig.app->mainLoop.rebuild();
    }
    state.counters["listed"] = static_cast<double>(rig.app->fileList.entryCount());
}
BENCHMARK(BM_ReadSortDrawJustChanged)->Arg(5000)->Unit(benchmark::kMillisecond);

// The sort alone on 853 names in reverse order: the bubble sort's worst case.
void BM_SortWorstCase(benchmark::State& state) {
    ListRig rig(0);
    auto& list = rig.app->fileList;
    std::vector<qv::FileEntry> block(qv::kFileListCapacity);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < block.size(); ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%05zu.TXT", qv::kFileListCapacity - i);
            block[i] = qv::FileEntry::fromName(name);
        }
        state.ResumeTiming();
        list.sortBlock(block, true);
    }
}
BENCHMARK(BM_SortWorstCase)->Unit(benchmark::kMillisecond);

// One cursor step on a full page, shown by the terminal backend on a
// pseudo-terminal (xterm-256color): the bytes of the frame that follows.
void BM_CursorMoveBytes(benchmark::State& state) {
    auto pty = qv::term::PtyPair::open(25, 80);
    if (pty == nullptr) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    qv::term::TerminalBackend backend;
    std::string error;
    if (!backend.start(qv::term::TerminalStreams{pty->slaveFd(), pty->slaveFd(), "xterm-256color",
                                                 false, false},
                       error)) {
        state.SkipWithError("no terminal backend");
        return;
    }
    backend.buffer().cursorStart = 0x20;
    ListRig rig(853);
    rig.app->mainLoop.rebuild();
    auto& page = rig.app->listPage;
    page.drawCursor();
    auto show = [&] {
        backend.buffer().cells = rig.sim->video.buffer().cells;
        backend.showFrame();
    };
    show();
    pty->takeOutput();
    std::size_t bytes = 0;
    bool down = true;
    for (auto _ : state) {
        if (down) {
            page.cursorDown();
        } else {
            page.cursorUp();
        }
        down = !down;
        show();
        state.PauseTiming();
        bytes += pty->takeOutput(2).size();
        state.ResumeTiming();
    }
    state.counters["bytes_per_move"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CursorMoveBytes)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
