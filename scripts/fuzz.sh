#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them all at once for a short while; a
# crash, leak, overrun or hang fails the run and leaves its input in build/fuzz.
# Usage: scripts/fuzz.sh [SECONDS]   (each target's run; default 30)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
"$here/scripts/deps.sh" check
build="$here/build/fuzz"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_WERROR="${QV_WERROR:-OFF}" >/dev/null
names=()
for src in "$here"/fuzz/*.cpp; do
  names+=("$(basename "$src" .cpp)")
done
cmake --build "$build" -j"$(nproc)" --target "${names[@]}"

cd "$build"
pids=()
for name in "${names[@]}"; do
  # Each target's corpus grows from run to run where the build is kept.
  mkdir -p "corpus/$name"
  "./$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/$name-" "corpus/$name" >"$name.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  name="${names[$i]}"
  if wait "${pids[$i]}"; then
    echo "$name: $(grep -E '^Done [0-9]+ runs' "$name.log" || echo done)"
  else
    echo "$name failed; its log ends:" >&2
    tail -n 40 "$name.log" >&2
    failed=1
  fi
done
exit "$failed"
