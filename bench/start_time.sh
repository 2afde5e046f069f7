#!/usr/bin/env bash
# Time from start to the first frame on an 80 x 25 terminal: in an empty
# folder (goal under 50 ms), in folders of 853, 5,000 and 20,000 files (goal:
# 20,000 under 60 ms and within 2 times 853), and in one of 20,000 names that
# share their first six letters (screenshot_00001.png ...), which all need an
# alias of the same stem. The settings file is made
# by a first run in tmux that is quit at once (keys in QV_QUIT_KEYS, default
# Enter, Q, Y); its title screen is then turned off, so that the first frame
# is the file list. Each start runs on a pseudo-terminal of its own and is
# timed to the last byte of its first screen (bench/first_frame.py). In the
# same run and folders `ls -l | head -25` shows a folder's first screen: the
# anchor. Figures are medians over the runs.
# Usage: bench/start_time.sh path/to/quenvaril [runs, default 9]
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/quenvaril [runs]" >&2
    exit 2
fi
for tool in tmux python3; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "$1")
runs=${2:-9}
source "$here/tmux_rig.sh"
tmux_rig start
mkdir -p "$work/data" "$work/empty"
for n in 853 5000 20000; do
    mkdir -p "$work/f$n"
    (cd "$work/f$n" && seq -f "f%05g.txt" 1 "$n" | xargs touch)
done
mkdir -p "$work/stem20000"
(cd "$work/stem20000" && seq -f "screenshot_%05g.png" 1 20000 | xargs touch)

# The settings file, written by a run that is quit at once, then without the title.
tm new-session -d -x 80 -y 25 -c "$work/empty" \
    "exec env MIRVDATA=$work/data $bin"
sleep 1
for key in ${QV_QUIT_KEYS:-Enter q y}; do
    tm send-keys "$key" 2>/dev/null || true
    sleep 0.3
done
sleep 1
tm kill-server 2>/dev/null || true
settings=$(ls "$work"/data/mirv6.* 2>/dev/null | head -1)
if [ -z "$settings" ]; then
    echo "no settings file was written: the figures include the title screen and its beep"
else
    printf '\0' | dd of="$settings" bs=1 seek=213 conv=notrunc status=none
fi
sleep 2.5  # the folders' change times settle, as those of a folder in use have

frame() { MIRVDATA=$work/data python3 "$here/first_frame.py" --runs "$runs" "$@"; }
ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }

printf '%-10s %12s %14s %8s\n' folder program "ls -l | head" ratio
for folder in empty f853 f5000 f20000 stem20000; do
    prog=$(frame "$work/$folder" "$bin")
    anchor=$(frame "$work/$folder" sh -c 'ls -l | head -25')
    printf '%-10s %9s ms %11s ms %8s\n' "$folder" "$prog" "$anchor" "$(ratio "$prog" "$anchor")"
    eval "ms_$folder=$prog"
done
echo "20,000 files against 853: $(ratio "$ms_f20000" "$ms_f853") (goal within 2)"
