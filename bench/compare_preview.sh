#!/usr/bin/env bash
# The page-count preview of a generated text through the real program (Release,
# in an 80 x 25 tmux pane: from Alt-P until all four counts show), beside four
# bare formatter passes over the text in memory and pr -l 66, in one run.
#   bench/compare_preview.sh [size-in-MB]   (default 100)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BENCH_BUILD:-$here/build-bench}
mb=${1:-100}
command -v tmux >/dev/null || { echo "needs tmux (apt-get install tmux)" >&2; exit 2; }
source "$here/bench/tmux_rig.sh"
tmux_rig preview

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=ON -DQV_TESTS=OFF >/dev/null
cmake --build "$build" -j8 --target bench_formatter quenvaril >/dev/null

mkdir -p "$work/dir" "$work/data"
file="$work/dir/BIG.TXT"
"$here/bench/make_text.py" "$file" "$mb"
bytes=$(stat -c %s "$file")
cat "$file" >/dev/null  # into the page cache

seconds() { python3 -c "print(f'{$2 - $1:.3f}')"; }

start=$(now)
pr -l 66 "$file" >/dev/null
pr_s=$(seconds "$start" "$(now)")

QV_BENCH_FILE="$file" "$build/bench_formatter" --benchmark_filter='BM_PreviewBarePasses' \
  --benchmark_format=json >"$work/bare.json" 2>/dev/null
read -r bare_s pages < <(python3 - "$work/bare.json" <<'PY'
import json, sys
b = json.load(open(sys.argv[1]))['benchmarks'][0]
pages = ' '.join(str(int(b['pages%d' % m])) for m in range(4))
print(f"{b['real_time'] / 1000:.3f} {pages}")
PY
)
read -r -a counts <<<"$pages"

tm new-session -d -s qv -x 80 -y 25 -c "$work/dir" \
  "env TERM=xterm-256color LANG=C.UTF-8 MIRVDATA=$work/data $build/quenvaril"
wait_for "Press a key"
tm send-keys -t qv x
wait_for "BIG\\.TXT"
tm send-keys -t qv Down Down
sleep 0.5
# All four rows with their final counts; the mode digit sits at column 24.
done_pattern() {
  local m=$1
  echo "^║ {23}$m {5}║ +${counts[$m]} page\\(s\\)"
}
start=$(now)
tm send-keys -t qv M-p
for m in 0 1 2 3; do wait_for "$(done_pattern "$m")"; done
preview_s=$(seconds "$start" "$(now)")
screen | grep -qF "BIG.TXT" || { echo "the preview did not name BIG.TXT" >&2; exit 1; }
tm send-keys -t qv Space q y

echo "text: $bytes bytes; pages per mode ${counts[*]}"
printf '%-44s %8s s\n' "pr -l 66" "$pr_s"
printf '%-44s %8s s\n' "four bare formatter passes (in memory)" "$bare_s"
printf '%-44s %8s s\n' "preview through the program (Alt-P, tmux)" "$preview_s"
python3 -c "print(f'preview / four bare passes: {$preview_s / $bare_s:.2f}   per 100 MB: {$preview_s * 1e8 / $bytes:.3f} s')"
