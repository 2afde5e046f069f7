#!/usr/bin/env bash
# Builds the program and its Debian package (CPack; the dependencies found by
# dpkg-shlibdeps) in build/release, and says how to install it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh" package
"$here/scripts/build_release.sh"
build="$here/build/release"
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/quenvaril_*.deb | head -1)"
echo "Built $deb"
echo "Install it with: sudo apt install $deb"
