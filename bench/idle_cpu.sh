#!/usr/bin/env bash
# CPU the idle program uses in an 80 x 25 tmux pane (goal: under 1%), beside
# `less` waiting on a file in a pane of its own over the same seconds.
# Usage: bench/idle_cpu.sh path/to/quenvaril [seconds, default 10] [tmux keys ...]
# It starts the program in a scratch directory (where it waits on its title
# screen), sends the keys given (e.g. Enter, to wait on the file list instead),
# lets it settle, then reads its CPU time before and after.
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/quenvaril [seconds]" >&2
    exit 2
fi
command -v tmux >/dev/null || { echo "needs tmux (apt-get install tmux)" >&2; exit 2; }
bin=$(realpath "$1")
secs=${2:-10}
shift $(($# >= 2 ? 2 : 1))
source "$(dirname "$0")/tmux_rig.sh"
tmux_rig idle

tm new-session -d -x 80 -y 25 -c "$work" "exec env MIRVDATA=$work $bin"
tm set -g status off >/dev/null
pid=$(tm list-panes -F '#{pane_pid}' | head -1)
seq 1 1000 >"$work/lines.txt"
tm new-window -d -n less "exec less $work/lines.txt"
less_pid=$(tm list-panes -t less -F '#{pane_pid}')
sleep 1
if [ $# -gt 0 ]; then
    tm send-keys "$@"
fi
sleep 1
if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended early" >&2
    exit 1
fi

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks "$pid")
less_before=$(ticks "$less_pid")
if command -v perf >/dev/null && perf stat -e task-clock -p "$pid" -o "$work/perf.txt" -- sleep "$secs" 2>/dev/null; then
    ms=$(awk '/task-clock/ {gsub(",", "", $1); print $1}' "$work/perf.txt")
    after=$(ticks "$pid")
    awk -v ms="$ms" -v s="$secs" 'BEGIN { printf "idle CPU (perf task-clock): %.3f%% over %d s\n", ms / (s * 10), s }'
else
    sleep "$secs"
    after=$(ticks "$pid")
fi
less_after=$(ticks "$less_pid")
awk -v t=$((after - before)) -v hz="$hz" -v s="$secs" \
    'BEGIN { printf "idle CPU (/proc ticks):     %.3f%% over %d s (goal under 1%%)\n", t * 100 / hz / s, s }'
awk -v t=$((less_after - less_before)) -v hz="$hz" -v s="$secs" \
    'BEGIN { printf "less beside it:             %.3f%% over %d s\n", t * 100 / hz / s, s }'
