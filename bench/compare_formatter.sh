#!/usr/bin/env bash
# The formatter beside pr, expand and cat on two texts of MB x 10^6 bytes
# (generated words, and the machine's licence texts and C headers repeated),
# every tool timed the same way: as a whole process on the file in the page
# cache, writing to /dev/null (median of the runs), the formatter as
# bench/format_file. Figures in decimal MB/s, each also as a ratio to
# `pr -l 66` on the same text. Then the formatter in memory (Google
# Benchmark; decimal_bytes_per_second is in 10^9 bytes for G) and the peak
# memory of a whole print run.
#   bench/compare_formatter.sh [MB, default 100] [runs, default 5]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/bench/texts.sh"
build=${QV_BENCH_BUILD:-$here/build-bench}
mb=${1:-100}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -x "$build/bench_formatter" ] || [ ! -x "$build/format_file" ]; then
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=ON -DQV_TESTS=OFF >/dev/null
    cmake --build "$build" -j8 --target bench_formatter format_file >/dev/null
fi
bench_texts "$work" "$mb"

# Milliseconds of the command's median run, its output to /dev/null.
time_ms() {
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        echo $(((end - start) / 1000000))
    done | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

for text in generated real; do
    file="$work/$text.txt"
    bytes=$(stat -c %s "$file")
    cat "$file" >/dev/null  # into the page cache
    echo "$text text, $bytes bytes, whole processes, median of $runs:"
    pr_ms=$(time_ms pr -l 66 "$file")
    while IFS='|' read -r label command; do
        if [ "$label" = "pr -l 66" ]; then
            ms=$pr_ms  # the anchor, timed once
        else
            ms=$(eval time_ms "$command")
        fi
        python3 -c "print(f'  {\"$label\":<34} {$ms:6d} ms {$bytes / max($ms, 1) / 1000:8.0f} MB/s  {$pr_ms / max($ms, 1):6.2f}x pr -l 66')"
    done <<LIST
cat|cat "$file"
expand|expand "$file"
pr -l 66|pr -l 66 "$file"
pr -l 66 -n -o 4 -w 64|pr -l 66 -n -o 4 -w 64 "$file"
formatter, defaults|"$build/format_file" "$file"
formatter, margins numbers wrap|"$build/format_file" --dressed "$file"
LIST
    echo "  in memory:"
    QV_BENCH_FILE="$file" "$build/bench_formatter" --benchmark_filter='BM_Format' \
        --benchmark_min_time=1 --benchmark_counters_tabular=true 2>/dev/null |
        grep -E 'BM_|Benchmark' | sed 's/^/    /'
done
QV_BENCH_FILE="$work/real.txt" /usr/bin/time -v "$build/bench_formatter" \
    --benchmark_filter='BM_WholeRun' --benchmark_min_time=1 \
    --benchmark_counters_tabular=true 2>"$work/time.txt" | grep -E 'BM_|Benchmark'
grep -E "Maximum resident" "$work/time.txt"
