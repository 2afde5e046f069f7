#!/usr/bin/env bash
# A redirect as a user runs it: the program in a private tmux pane of 80 x 25
# writes a text of MB x 10^6 bytes into a file with R, timed from the Enter
# that starts it to the finished file with the list back on screen. Two texts:
# generated words and the machine's licence texts and C headers repeated.
# In the same run `pr -l 66 > out` and `cat > out` write the same text, each
# as a whole process; every figure is shown beside them as a ratio (their time
# over the program's: above 1, the program is faster).
# Usage: bench/e2e_redirect.sh path/to/quenvaril [MB, default 100] [runs, default 3]
# The program's main thread's time on a CPU and waiting for one (from /proc)
# tell a slow run from a busy machine. With strace, one more run counts the
# program's terminal writes and file calls. The bench programs beside the
# program (or in QV_BENCH_BUILD) add the bare formatter's time on the same
# file, in memory (bench_formatter) and as a whole process (format_file), and
# check the program's file byte for byte against the formatter taking every
# byte on its own.
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/quenvaril [MB] [runs]" >&2
    exit 2
fi
for tool in tmux pr python3; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
here=$(cd "$(dirname "$0")" && pwd)
source "$here/texts.sh"
bin=$(realpath "$1")
mb=${2:-100}
runs=${3:-3}
tools=${QV_BENCH_BUILD:-$(dirname "$bin")}
formatter=$tools/bench_formatter
format_file=$tools/format_file
work=$(mktemp -d)
sock="qv-redirect-$$"
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data" "$work/texts" "$work/out"  # out: what the anchors write
bench_texts "$work/texts" "$mb"
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 -s keep "sleep 3600"
tmux -L "$sock" set -g status off >/dev/null

now_ns() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
pane() { tmux -L "$sock" capture-pane -p -t keep:run "$@" 2>/dev/null; }

# wait_for TEXT [first-row]: polls the pane until it shows TEXT (at most 120 s).
wait_for() {
    local i
    for ((i = 0; i < 60000; i++)); do
        if pane -S "${2:-0}" | grep -qF -- "$1"; then
            return 0
        fi
        sleep 0.002
    done
    echo "the screen never showed: $1" >&2
    pane >&2
    exit 1
}

keys() { tmux -L "$sock" send-keys -t keep:run "$@"; }

# start_program DIR: the program on its file list in DIR, cursor on TEXT.TXT.
start_program() {
    tmux -L "$sock" new-window -d -t keep -n run -c "$1" \
        "exec env MIRVDATA=$work/data TERM=xterm-256color LANG=C.UTF-8 $bin"
    wait_for "Press a key"
    keys x
    wait_for "TEXT.TXT"
    keys Down Down  # past "." and ".."
    sleep 0.2
}

pid_of_program() { tmux -L "$sock" list-panes -t keep:run -F '#{pane_pid}'; }

# One redirect of DIR/TEXT.TXT into DIR/OUT.PRN; prints its milliseconds.
# With a second argument, strace logs the program's reads and writes there.
redirect_ms() {
    local dir=$1 log=${2:-} start end tracer=
    rm -f "$dir/OUT.PRN"
    start_program "$dir"
    keys r
    wait_for "Enter Filename to Redirect"
    keys -l OUT.PRN
    sleep 0.2
    if [ -n "$log" ]; then
        # The descriptors that reach the terminal (ncurses writes through a copy).
        find "/proc/$(pid_of_program)/fd" -lname '/dev/pts/*' -printf '%f\n' >"$log.tty"
        strace -qq -e trace=read,write -o "$log" -p "$(pid_of_program)" &
        tracer=$!
        sleep 0.5
    fi
    local before
    before=$(cat "/proc/$(pid_of_program)/schedstat")
    start=$(now_ns)
    keys Enter
    wait_for "OUT.PRN" 5  # the list, read again, shows the new file
    end=$(now_ns)
    # The main thread's time on a CPU and waiting for one, in milliseconds.
    echo "$before $(cat "/proc/$(pid_of_program)/schedstat")" |
        awk '{ print int(($4 - $1) / 1e6), int(($5 - $2) / 1e6) }' >"$work/sched"
    if [ -n "$tracer" ]; then
        kill "$tracer"
        wait "$tracer" 2>/dev/null || true
    fi
    grep VmHWM "/proc/$(pid_of_program)/status" | awk '{ print $2 }' >"$work/peak_kb"
    tmux -L "$sock" kill-window -t keep:run
    echo $(((end - start) / 1000000))
}

# A whole process writing into a file; prints its milliseconds.
process_ms() {
    local out=$1 start end
    shift
    rm -f "$out"
    start=$(now_ns)
    "$@" >"$out"
    end=$(now_ns)
    echo $(((end - start) / 1000000))
}

# The bare formatter on the file in memory (defaults), in milliseconds.
formatter_ms() {
    QV_BENCH_FILE=$1 "$formatter" --benchmark_filter='BM_FormatDefaults$' \
        --benchmark_min_time=1 --benchmark_format=csv 2>/dev/null |
        awk -F, '/BM_FormatDefaults/ { print $3 }'
}

ratio() { python3 -c "print(f'{$1 / max($2, 1):.2f}x')"; }
rate() { python3 -c "print(f'{$bytes / max($1, 1) / 1000:.0f} MB/s')"; }

# The first run makes the settings file, so later runs start without the beep.
mkdir -p "$work/first"
: >"$work/first/TEXT.TXT"
tmux -L "$sock" new-window -d -t keep -n run -c "$work/first" \
    "exec env MIRVDATA=$work/data TERM=xterm-256color LANG=C.UTF-8 $bin"
wait_for "Press a key"
keys x
wait_for "TEXT.TXT"
keys q
wait_for "Quit"
keys y
sleep 0.5
tmux -L "$sock" kill-window -t keep:run 2>/dev/null || true

echo "program: $bin"
for text in generated real; do
    dir="$work/$text"
    mkdir -p "$dir"
    ln "$work/texts/$text.txt" "$dir/TEXT.TXT"
    bytes=$(stat -c %s "$dir/TEXT.TXT")
    cat "$dir/TEXT.TXT" >/dev/null  # into the page cache
    prog=() on_cpu=() run_queue=() pr_times=() cat_times=()
    for _ in $(seq "$runs"); do
        prog+=("$(redirect_ms "$dir")")
        peak_kb=$(cat "$work/peak_kb")
        read -r cpu queued <"$work/sched"
        on_cpu+=("$cpu") run_queue+=("$queued")
        pr_times+=("$(process_ms "$work/out/pr" pr -l 66 "$dir/TEXT.TXT")")
        cat_times+=("$(process_ms "$work/out/cat" cat "$dir/TEXT.TXT")")
        rm -f "$work/out/pr" "$work/out/cat"
    done
    p=$(printf '%s\n' "${prog[@]}" | median)
    pr_ms=$(printf '%s\n' "${pr_times[@]}" | median)
    cat_ms=$(printf '%s\n' "${cat_times[@]}" | median)
    echo "$text text, $bytes bytes, median of $runs runs:"
    echo "  program redirect  $p ms ($(rate "$p")), peak memory $((peak_kb / 1024)) MB"
    echo "    its main thread: $(printf '%s\n' "${on_cpu[@]}" | median) ms on a CPU," \
        "$(printf '%s\n' "${run_queue[@]}" | median) ms waiting for one (medians)"
    echo "  pr -l 66 > out    $pr_ms ms ($(rate "$pr_ms")): program at $(ratio "$pr_ms" "$p") pr"
    echo "  cat > out         $cat_ms ms ($(rate "$cat_ms")): program at $(ratio "$cat_ms" "$p") cat"
    if [ -x "$formatter" ]; then
        f=$(formatter_ms "$dir/TEXT.TXT")
        f=${f%.*}
        echo "  bare formatter    $f ms in memory: program takes $(ratio "$p" "$f") its time"
    fi
    if [ -x "$format_file" ]; then
        f=$(process_ms "$work/out/ff" "$format_file" "$dir/TEXT.TXT")
        echo "  format_file > out $f ms as a process: program takes $(ratio "$p" "$f") its time"
        redirect_ms "$dir" >/dev/null
        QV_BYTE_BY_BYTE=1 "$format_file" "$dir/TEXT.TXT" >"$work/out/ff"
        if cmp -s "$work/out/ff" "$dir/OUT.PRN"; then
            echo "  the program's file is the byte-by-byte formatter's, byte for byte"
        else
            echo "  the program's file DIFFERS from the byte-by-byte formatter's:" \
                "$(cmp "$work/out/ff" "$dir/OUT.PRN" | head -1)"
        fi
        rm -f "$work/out/ff"
    fi
    if command -v strace >/dev/null; then
        redirect_ms "$dir" "$work/trace" >/dev/null
        tty_writes=$(grep -cE "^write\(($(paste -sd'|' "$work/trace.tty")),"  "$work/trace" || true)
        echo "  system calls of one run (under strace): $tty_writes terminal" \
            "writes, $(grep -c '^write(' "$work/trace") writes and $(grep -c '^read(' "$work/trace") reads in all"
    fi
    rm -f "$dir/OUT.PRN"
done
