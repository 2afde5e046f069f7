#!/usr/bin/env bash
# Builds the program if needed and starts it in the current directory.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh" build
"$here/scripts/build_release.sh"
exec "$here/build/release/quenvaril" "$@"
