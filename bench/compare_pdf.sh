#!/usr/bin/env bash
# A generated text rendered to PDF pages by the real program (Release, in an
# 80 x 25 tmux pane: R into BIG.PDF, from Enter until the list shows the new
# file), beside enscript -p (PostScript) and CUPS's texttopdf on the same file,
# in one run: seconds, pages, pages per second and peak memory of each. Every
# tool runs at two sizes, so memory that grows with the text shows.
#   bench/compare_pdf.sh [size-in-MB]   (default 100; the small run is a tenth)
# Needs tmux, poppler-utils (pdfinfo), enscript and cups-filters (texttopdf):
#   apt-get install tmux poppler-utils enscript cups-filters
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BENCH_BUILD:-$here/build-bench}
mb=${1:-100}
texttopdf=/usr/lib/cups/filter/texttopdf
for tool in tmux pdfinfo enscript "$texttopdf" /usr/bin/time; do
  command -v "$tool" >/dev/null || {
    echo "needs $tool: apt-get install tmux poppler-utils enscript cups-filters time" >&2
    exit 2
  }
done
source "$here/bench/tmux_rig.sh"
tmux_rig pdf
wait_seconds=600 wait_poll=0.01  # a large text takes minutes

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=ON -DQV_TESTS=OFF >/dev/null
cmake --build "$build" -j8 --target quenvaril >/dev/null

# seconds pages kB -> one row of the table
row() {
  python3 -c "print(f'{\"$1\":<22} {$2:>8}  {$3:>8.2f} s  {$3 and $2 / $3:>9.0f} pages/s  {$4 / 1024:>7.1f} MB')"
}
peak_kb() { sed -n 's/^\tMaximum resident set size (kbytes): //p' "$1"; }
pdf_pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }

# The program: started under time(1), R into BIG.PDF, timed from Enter until the
# list is read again; then it quits, and time(1) tells its peak memory.
program() {
  local dir="$1"
  rm -f "$dir/BIG.PDF"
  tm new-session -d -s qv -x 80 -y 25 -c "$dir" \
    "env TERM=xterm-256color LANG=C.UTF-8 MIRVDATA=$work/data /usr/bin/time -v -o $work/qv.time $build/quenvaril; sleep 60"
  wait_for "Press a key"
  tm send-keys -t qv x
  wait_for "BIG.TXT"
  tm send-keys -t qv Home Down Down r
  wait_for "Enter Filename to Redirect"
  tm send-keys -t qv -l BIG.PDF
  local start
  start=$(now)
  tm send-keys -t qv Enter
  wait_for "^ BIG\.PDF "  # a slot of the list, read again after the run
  local seconds
  seconds=$(python3 -c "print($(now) - $start)")
  sleep 0.3  # the list flushes type-ahead when it takes over
  tm send-keys -t qv q
  wait_for "Quit Quenvaril\?"
  tm send-keys -t qv y
  for _ in $(seq 200); do [ -s "$work/qv.time" ] && break; sleep 0.05; done
  tm kill-session -t qv
  row "quenvaril R to .PDF" "$(pdf_pages "$dir/BIG.PDF")" "$seconds" "$(peak_kb "$work/qv.time")"
}

timed() {  # command... -> seconds and peak kB
  local start seconds
  start=$(now)
  /usr/bin/time -v -o "$work/tool.time" "$@"
  seconds=$(python3 -c "print($(now) - $start)")
  echo "$seconds $(peak_kb "$work/tool.time")"
}

mkdir -p "$work/data"
for size in $((mb / 10)) "$mb"; do
  dir="$work/$size"
  mkdir -p "$dir"
  "$here/bench/make_text.py" "$dir/BIG.TXT" "$size"
  cat "$dir/BIG.TXT" >/dev/null  # into the page cache
  echo "text: $(stat -c %s "$dir/BIG.TXT") bytes"
  program "$dir"
  read -r s kb < <(timed enscript -q -p "$dir/big.ps" "$dir/BIG.TXT")
  row "enscript -p (PS)" "$(grep -c '^%%Page:' "$dir/big.ps")" "$s" "$kb"
  read -r s kb < <(timed sh -c "$texttopdf 1 user title 1 '' '$dir/BIG.TXT' > '$dir/big.pdf' 2>/dev/null")
  row "texttopdf (CUPS)" "$(pdf_pages "$dir/big.pdf")" "$s" "$kb"
  rm -rf "$dir"
done
