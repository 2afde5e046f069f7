#!/usr/bin/env bash
# Configures (once) and builds the Release program in build/release; what
# scripts/run.sh and scripts/package.sh share.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build/release"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "Configuring the build in $build ..."
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF >/dev/null
fi
# The build shows its progress; an up-to-date build prints nothing.
cmake --build "$build" -j"$(nproc)" --target quenvaril |
  { grep -v -e "^\[[ 0-9]*%\] Built target" -e "^gmake" || true; }
