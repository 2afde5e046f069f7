#!/usr/bin/env bash
# How long the screen waits on a print spooler that takes the connection and never
# answers (goal: 3 s at most for any screen), beside one that refuses at once, with
# LPT1 on the default CUPS destination, on an 80 x 25 tmux pane.
# Usage: bench/print_menu_silent.sh path/to/quenvaril [runs, default 3]
# Each run starts the program and times, from the key or the start to the text:
#   start-up   start to the title screen ("Press a key"; start-up tests the port)
#   menu       P in the list to the Print menu, 11 s after the title showed, so
#              the spooler is asked again (a silent one is left alone for 10 s)
#   print      P in the menu to " Printer not ready. Press a key"
# The anchor is CUPS's own lpstat against the same silent spooler (cut off at 20 s).
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/quenvaril [runs]" >&2
    exit 2
fi
command -v tmux >/dev/null || { echo "needs tmux (apt-get install tmux)" >&2; exit 2; }
bin=$(realpath "$1")
runs=${2:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
sock="qv-spool-$$"
listener=
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null || true
    [ -z "$listener" ] || kill "$listener" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/list"
echo hello >"$work/list/README.TXT"

perl "$here/tests/support/silent_listener.pl" >"$work/port" &
listener=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
silent="127.0.0.1:$(cat "$work/port")"
# A port nobody listens on: connections are refused at once.
refused="127.0.0.1:$(perl -MIO::Socket::INET -e \
    'print IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1")->sockport')"

tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 -s keep "sleep 3600"
tmux -L "$sock" set -g status off >/dev/null

shown() { tmux -L "$sock" capture-pane -p -t keep:run 2>/dev/null | grep -qF -- "$1"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Milliseconds from $1 (ms) until the pane shows $2; 99999 when it never does.
until_shown() {
    local from="$1" text="$2"
    for _ in $(seq 1 6000); do
        if shown "$text"; then
            echo $(($(now_ms) - from))
            return
        fi
        sleep 0.005
    done
    echo 99999
}

# One run against spooler $1: "start-up menu print" in milliseconds.
one_run() {
    local data="$work/data-$RANDOM" start t_start t_menu t_print
    mkdir -p "$data"
    start=$(now_ms)
    tmux -L "$sock" new-window -d -t keep -n run -c "$work/list" \
        "exec env MIRVDATA=$data CUPS_SERVER=$1 QUENVARIL_LPT1=cups $bin"
    t_start=$(until_shown "$start" "Press a key")
    tmux -L "$sock" send-keys -t keep:run x
    until_shown "$(now_ms)" "README.TXT" >/dev/null
    local idle=$((start + t_start + 11000 - $(now_ms)))
    [ "$idle" -le 0 ] || sleep "$((idle / 1000)).$(printf %03d $((idle % 1000)))"
    start=$(now_ms)
    tmux -L "$sock" send-keys -t keep:run p
    t_menu=$(until_shown "$start" "[R]edirect to file")
    start=$(now_ms)
    tmux -L "$sock" send-keys -t keep:run p
    t_print=$(until_shown "$start" "Printer not ready. Press a key")
    tmux -L "$sock" kill-window -t keep:run
    echo "$t_start $t_menu $t_print"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
column() { awk -v c="$1" '{ print $c }'; }

for kind in silent refused; do
    address=$silent
    [ "$kind" = silent ] || address=$refused
    results=$(for _ in $(seq "$runs"); do one_run "$address"; done)
    printf '%-8s spooler: start-up %5s ms   menu %5s ms   print to "not ready" %5s ms  (median of %s)\n' \
        "$kind" "$(column 1 <<<"$results" | median)" "$(column 2 <<<"$results" | median)" \
        "$(column 3 <<<"$results" | median)" "$runs"
done

start=$(now_ms)
timeout 20 lpstat -h "$silent" -p >/dev/null 2>&1 || true
echo "anchor: lpstat -p against the silent spooler: $(($(now_ms) - start)) ms (cut off at 20000)"
