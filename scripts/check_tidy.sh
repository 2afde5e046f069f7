#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the C++ files of src/,
# tests/ and fuzz/; prints each finding once and exits 1 if there is any.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh" check
# Configured for its compile commands only, with clang's own warning options.
build="$here/build/tidy"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQV_TESTS=ON -DQV_FUZZ=ON >/dev/null
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
cd "$here"
status=0
find src tests fuzz -name '*.cpp' -print0 | sort -z |
  xargs -0 -n 4 -P "$(nproc)" clang-tidy-14 -p "$build" --quiet >"$log" 2>&1 || status=1
# A header's finding comes once from each file that includes it.
if grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$log" | sort -u | sed "s|^$here/||" | grep .; then
  exit 1
elif [ "$status" -ne 0 ]; then
  cat "$log"
  exit 1
fi
echo "clang-tidy: no findings"
