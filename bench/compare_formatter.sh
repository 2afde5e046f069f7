#!/usr/bin/env bash
# Formatter throughput side by side with pr and expand on one generated text.
#   bench/compare_formatter.sh [size-in-MB]   (default 100)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BENCH_BUILD:-$here/build-bench}
mb=${1:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -x "$build/bench_formatter" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=ON -DQV_TESTS=OFF >/dev/null
  cmake --build "$build" -j8 --target bench_formatter >/dev/null
fi

"$here/bench/make_text.py" "$work/text.txt" "$mb"
file="$work/text.txt"
bytes=$(stat -c %s "$file")
cat "$file" >/dev/null  # into the page cache

rate() {  # seconds -> MB/s
  python3 -c "print(f'{$bytes / $1 / 1e6:8.1f} MB/s  ({$1:.3f} s)')"
}
timeit() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

echo "text: $bytes bytes"
printf '%-34s %s\n' "pr -l 66" "$(rate "$(timeit pr -l 66 "$file")")"
printf '%-34s %s\n' "pr -l 66 -n -o 4" "$(rate "$(timeit pr -l 66 -n -o 4 "$file")")"
printf '%-34s %s\n' "expand" "$(rate "$(timeit expand "$file")")"
QV_BENCH_FILE="$file" "$build/bench_formatter" --benchmark_filter='BM_Format' \
  --benchmark_min_time=1 --benchmark_counters_tabular=true
QV_BENCH_FILE="$file" /usr/bin/time -v "$build/bench_formatter" \
  --benchmark_filter='BM_WholeRun' --benchmark_min_time=1 \
  --benchmark_counters_tabular=true 2>"$work/time.txt"
grep -E "Maximum resident" "$work/time.txt"
