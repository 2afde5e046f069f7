#!/usr/bin/env bash
# Copy of one large file through the program, side by side with cp, in one run
# (goal: within 1.2 times cp).
# Usage: bench/compare_copy.sh path/to/quenvaril [size in MB, default 1024] [runs, default 5]
# The program runs in an 80 x 25 tmux pane with C: mapped to a scratch
# directory on the file system of TMPDIR. Each run tags the file, opens File,
# Copy, types SUB and times from the Enter until the copy's name appears: a
# copy takes its name only once it is complete. cp is timed on the same file
# into the same directory; the source is in the page cache and the disk is
# synced before each copy, and the two take turns in going first.
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/quenvaril [MB] [runs]" >&2
    exit 2
fi
command -v tmux >/dev/null || { echo "needs tmux (apt-get install tmux)" >&2; exit 2; }
bin=$(realpath "$1")
mb=${2:-1024}
runs=${3:-5}
source "$(dirname "$0")/tmux_rig.sh"
tmux_rig copy

mkdir -p "$work/c/SUB" "$work/cp" "$work/data"
head -c "$((mb * 1024 * 1024))" /dev/urandom > "$work/c/BIG.BIN"
touch -d 2020-01-01 "$work/c/BIG.BIN"  # not today's, so its tag shows as ◄
cat "$work/c/BIG.BIN" > /dev/null

now_ns() { date +%s%N; }

tm new-session -d -x 80 -y 25 -s qv -c "$work/c" \
    "exec env TERM=xterm-256color LANG=C.UTF-8 MIRVDATA=$work/data 'QUENVARIL_DRIVES=C=$work/c;D=$work/data' $bin"
tm set -g status off >/dev/null
wait_for -F "Press a key"
tm send-keys -t qv x
wait_for -F "BIG.BIN"
tm send-keys -t qv Down  # the cursor on BIG.BIN, below SUB

time_cp() {
    rm -f "$work/cp/BIG.BIN"
    sync
    local start end
    start=$(now_ns)
    cp "$work/c/BIG.BIN" "$work/cp/BIG.BIN"
    end=$(now_ns)
    echo $(((end - start) / 1000000))
}
time_qv() {
    rm -f "$work/c/SUB/BIG.BIN"
    sync
    tm send-keys -t qv Space
    wait_for -F "BIG.BIN     "$'\u25c4'
    tm send-keys -t qv f
    wait_for -F "[C]opy   tagged files"
    tm send-keys -t qv c
    wait_for -F "Enter path to copy to:"
    tm send-keys -t qv -l SUB
    wait_for -F "SUB"
    local start end
    start=$(now_ns)
    tm send-keys -t qv Enter
    until [ -e "$work/c/SUB/BIG.BIN" ]; do sleep 0.001; done
    end=$(now_ns)
    wait_for -F "BIG.BIN     "$'\u2502'  # untagged: the list is back
    cmp "$work/c/BIG.BIN" "$work/c/SUB/BIG.BIN" || { echo "the copy differs" >&2; exit 1; }
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
least() { sort -n | head -1; }

qv_ms=()
cp_ms=()
for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then
        qv_ms+=("$(time_qv)")
        cp_ms+=("$(time_cp)")
    else
        cp_ms+=("$(time_cp)")
        qv_ms+=("$(time_qv)")
    fi
done
qv=$(printf '%s\n' "${qv_ms[@]}" | median)
cp=$(printf '%s\n' "${cp_ms[@]}" | median)
qv_least=$(printf '%s\n' "${qv_ms[@]}" | least)
cp_least=$(printf '%s\n' "${cp_ms[@]}" | least)
echo "file: $mb MB, $runs runs, $(df -T "$work" | awk 'NR == 2 { print $2 }') on $(uname -r)"
echo "cp:        ${cp_ms[*]} ms (median $cp, least $cp_least)"
echo "quenvaril: ${qv_ms[*]} ms (median $qv, least $qv_least)"
awk -v q="$qv" -v c="$cp" -v ql="$qv_least" -v cl="$cp_least" 'BEGIN {
    printf "ratio: %.2f times cp by the medians, %.2f by the least (goal: within 1.2)\n", q / c, ql / cl
}'
