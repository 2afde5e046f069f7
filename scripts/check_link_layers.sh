#!/usr/bin/env bash
# Checks that the project's libraries link as they are layered: every symbol a
# library takes from another of them is defined in one it links (directly or
# through those), never in a library beside or above it. The link of a static
# library does not catch this; the executables' link only does by chance.
# Usage: scripts/check_link_layers.sh MANIFEST
# MANIFEST (written by CMake): one line per library, "NAME ARCHIVE LINKED...".
set -euo pipefail
manifest="$1"

symbols="$(mktemp)"
trap 'rm -f "$symbols"' EXIT
while read -r name archive _; do
  # -P: "SYMBOL TYPE ..."; U is undefined, capital letters are definitions.
  nm -g -P "$archive" 2>/dev/null | awk -v lib="$name" 'NF >= 2 && $2 ~ /^[A-Z]$/ {
    print lib, ($2 == "U" ? "U" : "D"), $1
  }'
done <"$manifest" >"$symbols"

awk '
FNR == NR {
  known[$1] = 1
  for (i = 3; i <= NF; i++) links[$1] = links[$1] " " $i
  next
}
$2 == "D" { definedIn[$3] = definedIn[$3] " " $1; next }
{ needs[++count] = $1 " " $3 }
function reach(lib, from,    n, list, i) {
  if ((from, lib) in below) return
  below[from, lib] = 1
  n = split(links[lib], list, " ")
  for (i = 1; i <= n; i++) if (list[i] in known) reach(list[i], from)
}
END {
  for (lib in known) reach(lib, lib)
  for (i = 1; i <= count; i++) {
    split(needs[i], pair, " ")
    lib = pair[1]; sym = pair[2]
    if (!(sym in definedIn)) continue  # from outside the project
    n = split(definedIn[sym], owners, " ")
    ok = 0
    for (j = 1; j <= n; j++) if ((lib, owners[j]) in below) ok = 1
    if (!ok && !((lib, sym) in told)) {
      told[lib, sym] = 1
      print lib " uses " sym " from" definedIn[sym] ", which it does not link"
      bad = 1
    }
  }
  exit bad
}' "$manifest" "$symbols" | c++filt
