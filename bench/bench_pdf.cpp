// The page renderer alone: a printer stream as a print run in print mode 0
// writes it (CR LF line ends, the page mark after every 66 lines) laid onto
// PDF pages that go nowhere. QV_BENCH_FILE names the text (bench/compare_pdf.sh
// passes a generated 100 MB file); without it a text of 8 MB is made here.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_text.h"
#include "platform/host/pdf/page_renderer.h"

namespace {

// The text as the stream of print mode 0 with the defaults.
const std::string& benchStream() {
    static const std::string stream = [] {
        const std::string text = bench::loadText();
        std::string out;
        out.reserve(text.size() + text.size() / 16);
        int line = 1;
        for (const char c : text) {
            if (c != '\n') {
                out += c == '\t' ? ' ' : c;
                continue;
            }
            if (++line == 66) {
                out += '\xff';
                line = 0;
            }
            out += "\r\n";
        }
        return out;
    }();
    return stream;
}

class CountingSink : public qv::pdf::PdfSink {
public:
    bool put(const std::uint8_t*, std::size_t count) override {
        bytes += count;
        return true;
    }
    std::size_t bytes = 0;
};

void BM_RenderStream(benchmark::State& state) {
    const std::string& stream = benchStream();
    constexpr std::size_t kBlock = 8192;  // about what a block of 2,560 bytes formats to
    for (auto _ : state) {
        CountingSink sink;
        qv::pdf::PageRenderer renderer(qv::pdf::kA4, sink);
        for (std::size_t at = 0; at < stream.size(); at += kBlock)
            renderer.write(stream.data() + at, std::min(kBlock, stream.size() - at));
        renderer.finish(true);
        state.counters["pages"] = static_cast<double>(renderer.pages());
        state.counters["pages/s"] = benchmark::Counter(
            static_cast<double>(renderer.pages()), benchmark::Counter::kIsIterationInvariantRate);
        state.counters["pdfMB"] = static_cast<double>(sink.bytes) / 1e6;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_RenderStream)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
