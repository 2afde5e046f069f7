#!/usr/bin/env bash
# Time from start to the listed folder on an 80 x 25 tmux pane, in a folder of
# N distinct names and in one of N names that share their first six letters
# (screenshot_00001.png ...), which all need an alias of the same stem.
# Usage: bench/list_time.sh path/to/quenvaril [names, default 20000] [runs, default 3]
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/quenvaril [names] [runs]" >&2
    exit 2
fi
command -v tmux >/dev/null || { echo "needs tmux (apt-get install tmux)" >&2; exit 2; }
bin=$(realpath "$1")
count=${2:-20000}
runs=${3:-3}
work=$(mktemp -d)
sock="qv-list-$$"
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/distinct" "$work/stem" "$work/data"
(cd "$work/distinct" && seq -f "f%05g.txt" 1 "$count" | xargs touch)
(cd "$work/stem" && seq -f "screenshot_%05g.png" 1 "$count" | xargs touch)
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 -s keep "sleep 600"
tmux -L "$sock" set -g status off >/dev/null

# Milliseconds until the status line of the list shows; keys are sent until
# then to pass the title screen.
list_ms() {
    local start now
    start=$(date +%s%N)
    tmux -L "$sock" new-window -d -t keep -n run -c "$1" "exec env MIRVDATA=$work/data $bin"
    for _ in $(seq 1 30000); do
        if tmux -L "$sock" capture-pane -p -t keep:run 2>/dev/null | grep -q 'All Tag Tog'; then
            now=$(date +%s%N)
            tmux -L "$sock" kill-window -t keep:run
            echo $(((now - start) / 1000000))
            return
        fi
        tmux -L "$sock" send-keys -t keep:run x 2>/dev/null || true
        sleep 0.005
    done
    tmux -L "$sock" kill-window -t keep:run 2>/dev/null || true
    echo 999999
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
for folder in distinct stem; do
    times=$(for _ in $(seq 1 "$runs"); do list_ms "$work/$folder"; done)
    echo "$folder ($count names): median $(echo "$times" | median) ms over $runs runs ($(echo $times))"
done
