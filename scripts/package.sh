#!/usr/bin/env bash
# Builds the program and its Debian package (CPack; the dependencies found by
# dpkg-shlibdeps) in build/release, and says how to install it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh" package
build="$here/build/release"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "Configuring the build in $build ..."
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target quenvaril |
  { grep -v -e "^\[[ 0-9]*%\] Built target" -e "^gmake" || true; }
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/quenvaril_*.deb | head -1)"
echo "Built $deb"
echo "Install it with: sudo apt install $deb"
