#!/usr/bin/env bash
# The viewer as a user sees it, in an 80 x 25 tmux pane beside less in the same run:
#   - End on a 1 GB text file and back with Home, against `less +G` (counts
#     lines) and `less -n +G` (seeks); goal under 20 ms;
#   - paging down through 100 MB: pages per second, against `less -n`;
#   - peak memory (VmHWM) while viewing 1 MB and 1 GB.
# Usage: bench/compare_viewer.sh [path/to/quenvaril]   (default: a Release build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BENCH_BUILD:-$here/build-bench}
bin=${1:-$build/quenvaril}
command -v tmux >/dev/null || { echo "needs tmux (apt-get install tmux)" >&2; exit 2; }
command -v less >/dev/null || { echo "needs less" >&2; exit 2; }
if [ $# -lt 1 ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF >/dev/null
  cmake --build "$build" -j8 --target quenvaril >/dev/null
fi
work=$(mktemp -d)
trap 'tmux -L "qv-view-$$" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
python3 "$here/bench/viewer_tmux.py" "$(realpath "$bin")" "$work" "qv-view-$$"
