#!/usr/bin/env bash
# Builds the program if needed and starts it in the current directory.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh" build
build="$here/build/release"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "Configuring the build in $build ..."
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF >/dev/null
fi
# The build shows its progress; an up-to-date build prints nothing.
cmake --build "$build" -j"$(nproc)" --target quenvaril |
  { grep -v -e "^\[[ 0-9]*%\] Built target" -e "^gmake" || true; }
exec "$build/quenvaril" "$@"
