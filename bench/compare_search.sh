#!/usr/bin/env bash
# The viewer's search for a string absent from 1 GB of text (the whole file
# read), beside grep -c and a pager's search (less -n +/pattern) on the same
# file in the same run; figures in MB/s. Goal: at least 1 GB/s.
# Usage: bench/compare_search.sh [path/to/quenvaril]   (default: a Release build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BENCH_BUILD:-$here/build-bench}
bin=${1:-$build/quenvaril}
command -v tmux >/dev/null || { echo "needs tmux (apt-get install tmux)" >&2; exit 2; }
command -v less >/dev/null || { echo "needs less (apt-get install less)" >&2; exit 2; }
if [ $# -lt 1 ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF >/dev/null
  cmake --build "$build" -j8 --target quenvaril >/dev/null
fi
work=$(mktemp -d)
trap 'tmux -L "qv-search-$$" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
python3 "$here/bench/search_tmux.py" "$(realpath "$bin")" "$work" "qv-search-$$"
