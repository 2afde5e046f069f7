#!/usr/bin/env bash
# Builds the program if needed and starts it in the current directory.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh" build
build="$here/build/release"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target quenvaril >/dev/null
exec "$build/quenvaril" "$@"
