#!/usr/bin/env bash
# Checks that every C++ file is laid out as .clang-format says; names each
# place that is not and exits 1. scripts/format_all.sh lays them out.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/deps.sh" check
cd "$here"
mapfile -d '' files < <(find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
clang-format-14 --dry-run --Werror "${files[@]}"
echo "clang-format: ${#files[@]} files laid out"
