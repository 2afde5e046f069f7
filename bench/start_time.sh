#!/usr/bin/env bash
# Time from start to the first frame on an 80 x 25 tmux pane (goal: under 50 ms).
# Usage: bench/start_time.sh path/to/quenvaril [runs, default 7]
# Each run starts the program in a fresh tmux window and polls the pane until it
# shows anything; the same measure of a program that prints one character at
# once is the baseline (tmux and polling), subtracted from the median.
# Without a settings file the program sounds the error beep (two tones of 10
# hundredths) before its title, so a first run makes one: it is started, sent
# the keys in QV_QUIT_KEYS (default: Enter, then Q and Y) and left to write it.
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/quenvaril [runs]" >&2
    exit 2
fi
command -v tmux >/dev/null || { echo "needs tmux (apt-get install tmux)" >&2; exit 2; }
bin=$(realpath "$1")
runs=${2:-7}
work=$(mktemp -d)
sock="qv-start-$$"
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 -s keep "sleep 600"
tmux -L "$sock" set -g status off >/dev/null

# Milliseconds until the new window shows a non-blank character.
first_frame_ms() {
    local start now
    start=$(date +%s%N)
    tmux -L "$sock" new-window -d -t keep -n run -c "$work" "$1"
    for _ in $(seq 1 2000); do
        if tmux -L "$sock" capture-pane -p -t keep:run 2>/dev/null | grep -q '[^[:space:]]'; then
            now=$(date +%s%N)
            tmux -L "$sock" kill-window -t keep:run
            echo $(((now - start) / 1000000))
            return
        fi
        sleep 0.002
    done
    tmux -L "$sock" kill-window -t keep:run 2>/dev/null || true
    echo 99999
}

# The settings file, written by a run that is quit at once.
tmux -L "$sock" new-window -d -t keep -n warm -c "$work" "exec env MIRVDATA=$work $bin"
sleep 1
for key in ${QV_QUIT_KEYS:-Enter q y}; do
    tmux -L "$sock" send-keys -t keep:warm "$key" 2>/dev/null || true
    sleep 0.3
done
sleep 1
tmux -L "$sock" kill-window -t keep:warm 2>/dev/null || true
if ! ls "$work"/mirv6.* >/dev/null 2>&1; then
    echo "note: no settings file was written; the figure includes the start-up beep"
fi

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

base=$(for _ in $(seq "$runs"); do first_frame_ms "printf X; sleep 5"; done | median)
prog=$(for _ in $(seq "$runs"); do first_frame_ms "exec env MIRVDATA=$work $bin"; done | median)
echo "first frame: median ${prog} ms, baseline ${base} ms (tmux and polling)"
echo "start to first frame: $((prog - base)) ms (goal under 50 ms)"
