#!/usr/bin/env bash
# Lays out every C++ file as .clang-format says (scripts/check_format.sh checks it).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh" check
cd "$here"
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format-14 -i
