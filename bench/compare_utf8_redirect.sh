#!/usr/bin/env bash
# A redirect of a UTF-8 text beside the same text in code page 437, in one run:
# the program (Release, in an 80 x 25 tmux pane) writes each into a file with R,
# timed from the Enter that starts it to the list showing the new file. The
# UTF-8 file is converted as it is read; the goal is at most 1.5 times the
# code-page-437 redirect. Both redirects must write the same bytes. Two texts
# (bench/make_utf8_text.py): German words, and dense ones where about one byte
# in ten starts a two-byte character.
#   bench/compare_utf8_redirect.sh [size-in-MB, default 100] [runs, default 3]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BENCH_BUILD:-$here/build-bench}
mb=${1:-100}
runs=${2:-3}
command -v tmux >/dev/null || { echo "needs tmux (apt-get install tmux)" >&2; exit 2; }
source "$here/bench/tmux_rig.sh"
tmux_rig utf8

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=ON -DQV_TESTS=OFF >/dev/null
cmake --build "$build" -j8 --target quenvaril >/dev/null

mkdir -p "$work/data"

seconds() { python3 -c "print(f'{$2 - $1:.3f}')"; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Polls until the list's slots (rows 5 on) show OUT.PRN.
wait_for_new_file() {
  until tm capture-pane -p -t qv -S 5 | grep -qF "OUT.PRN"; do sleep 0.005; done
}

# One redirect of DIR/TEXT.TXT into DIR/OUT.PRN; prints its seconds.
redirect_s() {
  local dir=$1 start
  rm -f "$dir/OUT.PRN"
  tm new-session -d -s qv -x 80 -y 25 -c "$dir" \
    "env TERM=xterm-256color LANG=C.UTF-8 MIRVDATA=$work/data $build/quenvaril"
  wait_for "Press a key"
  tm send-keys -t qv x
  wait_for "TEXT\\.TXT"
  tm send-keys -t qv Down Down r
  wait_for "Enter Filename to Redirect"
  tm send-keys -t qv -l OUT.PRN
  sleep 0.2
  start=$(now)
  tm send-keys -t qv Enter
  wait_for_new_file  # the list, read again, shows it
  seconds "$start" "$(now)"
  tm send-keys -t qv q y
  sleep 0.3
  tm kill-server 2>/dev/null || true
}

for kind in german dense; do
  mkdir -p "$work/utf8" "$work/cp437"
  "$here/bench/make_utf8_text.py" "$work/text" "$mb" $([ "$kind" = dense ] && echo dense)
  mv "$work/text.utf8" "$work/utf8/TEXT.TXT"
  mv "$work/text.cp437" "$work/cp437/TEXT.TXT"
  cat "$work"/*/TEXT.TXT >/dev/null  # into the page cache
  cp437_times=() utf8_times=()
  for _ in $(seq "$runs"); do
    cp437_times+=("$(redirect_s "$work/cp437")")
    utf8_times+=("$(redirect_s "$work/utf8")")
  done
  cmp -s "$work/cp437/OUT.PRN" "$work/utf8/OUT.PRN" ||
    { echo "the two redirects wrote different bytes: $(cmp "$work/cp437/OUT.PRN" "$work/utf8/OUT.PRN")" >&2; exit 1; }
  c=$(printf '%s\n' "${cp437_times[@]}" | median)
  u=$(printf '%s\n' "${utf8_times[@]}" | median)
  echo "$kind text: UTF-8 $(stat -c %s "$work/utf8/TEXT.TXT") bytes, code page 437 $(stat -c %s "$work/cp437/TEXT.TXT") bytes; the same $(stat -c %s "$work/utf8/OUT.PRN") bytes written"
  echo "  code page 437 redirect: ${cp437_times[*]} s (median $c s)"
  echo "  UTF-8 redirect:         ${utf8_times[*]} s (median $u s)"
  python3 -c "print(f'  UTF-8 / code page 437: {$u / $c:.2f} (goal: 1.5 at most)')"
  rm -rf "$work/utf8" "$work/cp437"
done
