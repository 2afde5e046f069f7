// The terminal backend's costs: bytes sent for a change of one cell (goal under
// 64), a full repaint, the idle key check the print run makes after every
// character, and decoding. Runs on a pseudo-terminal as xterm-256color.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/host/terminal/input_decoder.h"
#include "platform/host/terminal/pty_pair.h"
#include "platform/host/terminal/terminal_backend.h"

namespace {

using qv::Cell;
using qv::term::PtyPair;
using qv::term::TerminalBackend;
using qv::term::TerminalStreams;

// Runs a terminal backend on the slave side of a 25 by 80 pseudo-terminal, while the benches read
// what it sent through `pty`. `ok` stays false when either the pair or the backend fails to start,
// so a bench must test it before using the rest. `backend` is declared after `pty` and so is
// destroyed first, while the pair still exists.
struct PtyBackend {
    std::unique_ptr<PtyPair> pty = PtyPair::open(25, 80);
    TerminalBackend backend;
    bool ok = false;

    PtyBackend() {
        if (pty == nullptr) {
            return;
        }
        std::string error;
        ok = backend.start(
            TerminalStreams{pty->slaveFd(), pty->slaveFd(), "xterm-256color", false, false}, error);
        if (ok) {
            backend.buffer().cursorStart = 0x20;
            backend.showFrame();
            // Takes off the output of start-up and the first frame, so that the benches' byte
            // counts begin with their own frames.
            pty->takeOutput();
        }
    }
};

void BM_OneCellChange(benchmark::State& state) {
    PtyBackend t;
    if (!t.ok) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::size_t bytes = 0;
    std::uint8_t ch = 'A';
    for (auto _ : state) {
        // Alternates B, A, B and so on, so that every frame differs from the one before in this
        // one cell.
        ch = ch == 'A' ? 'B' : 'A';
        // A cell in the middle of the list, in a colour of its own.
        t.backend.buffer().at(12, 40) = Cell{ch, 0x1E};
        t.backend.showFrame();
        state.PauseTiming();
        // Collecting the output is untimed, but its size is summed for the average below.
        bytes += t.pty->takeOutput(2).size();
        state.ResumeTiming();
    }
    state.counters["bytes_per_change"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneCellChange)->Iterations(200);

void BM_FullRepaint(benchmark::State& state) {
    PtyBackend t;
    if (!t.ok) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::size_t bytes = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Adding `round` to both character and attribute changes every cell from one frame to the
        // next: cell 81 has character 82 and attribute 2 in round 1, then 83 and 3 in round 2.
        for (int i = 0; i < qv::kScreenRows * qv::kScreenCols; ++i) {
            t.backend.buffer().cells[static_cast<std::size_t>(i)] =
                Cell{static_cast<std::uint8_t>((i + round) & 0xFF),
                     static_cast<std::uint8_t>((i / 80 + round) & 0x7F)};
        }
        t.backend.showFrame();
        state.PauseTiming();
        bytes += t.pty->takeOutput(5).size();
        state.ResumeTiming();
    }
    state.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullRepaint)->Iterations(50);

void BM_KeyWaitingIdle(benchmark::State& state) {
    PtyBackend t;
    if (!t.ok) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    for (auto _ : state) {
        // Nothing is written to the master side, so each call takes the path where no key has
        // come.
        benchmark::DoNotOptimize(t.backend.keyWaiting());
    }
}
BENCHMARK(BM_KeyWaitingIdle);

void BM_DecodeMixedInput(benchmark::State& state) {
    // Mixes plain text, cursor and function keys, a mouse press and release, a two-byte UTF-8
    // character and a modified arrow. It ends on a complete key, so no sequence runs on into the
    // next feed.
    const std::string chunk =
        "hello world\x1b[A\x1b[B\x1b[5~\x1bOP\x1b[<0;10;5M\x1b[<0;10;5m\xc3\xa9\x1b[1;5C\r";
    qv::term::InputDecoder decoder;
    std::int64_t now = 0;
    for (auto _ : state) {
        decoder.feed(chunk, ++now);
        // Emptying the queue each time keeps events from piling up over the iterations.
        while (decoder.hasEvent()) {
            benchmark::DoNotOptimize(decoder.popEvent());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * chunk.size()));
}
BENCHMARK(BM_DecodeMixedInput);

}  // namespace

BENCHMARK_MAIN();
