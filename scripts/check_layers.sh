#!/usr/bin/env bash
# Checks the folder layering of src/ from its #include lines: a folder includes
# only its own headers and those of lower layers, no two folders include each
# other, and only platform sees system headers. Names every include that breaks
# this and exits 1.
# Usage: scripts/check_layers.sh [SRC_DIR]
set -euo pipefail

# Low to high; the folders of one entry share a level and keep out of each
# other's headers. Subfolders count as their top folder (platform/host is
# platform). src/main.cpp sits above them all and may include anything.
# CMakeLists.txt builds one library per folder, linked in the same order.
layers=(
  "platform"
  "settings"
  "screen"
  "filelist fileops printing viewer setup"
  "app"
)
# The headers a folder declares for the others on its level to include. None
# today: the features reach one another through interfaces in screen/ (the
# main screen's parts, the list's tagged slots).
level_interfaces=()
# <...> headers allowed outside platform; the C++ standard library's (no "."
# or "/" in the name) always are. The compiler's SSE2 intrinsics (the
# formatter's scan for control bytes) and SSSE3 ones (the text decoder's
# letters, chosen at run time) are no part of the operating system.
system_allowed=(emmintrin.h tmmintrin.h)

src="${1:-$(dirname "${BASH_SOURCE[0]}")/../src}"
src="$(cd "$src" && pwd)"

spec=""
for ((i = 0; i < ${#layers[@]}; i++)); do
  for folder in ${layers[i]}; do
    spec+="$folder:$i "
  done
done

mapfile -d '' files < <(find "$src" -type f -print0 | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "check_layers: no files under $src" >&2
  exit 1
fi

awk -v root="$src" -v spec="$spec" -v interfaces="${level_interfaces[*]}" \
  -v allowed="${system_allowed[*]-}" '
function report(text) {
  print text
  bad = 1
}
BEGIN {
  n = split(spec, entries, " ")
  for (i = 1; i <= n; i++) {
    split(entries[i], kv, ":")
    level[kv[1]] = kv[2] + 0
  }
  n = split(interfaces, list, " ")
  for (i = 1; i <= n; i++) interface[list[i]] = 1
  n = split(allowed, list, " ")
  for (i = 1; i <= n; i++) systemOk[list[i]] = 1
}
FNR == 1 {
  rel = substr(FILENAME, length(root) + 2)
  slash = index(rel, "/")
  top = slash ? substr(rel, 1, slash - 1) : ""
  dir = rel
  if (!sub(/\/[^\/]*$/, "", dir)) dir = "."
  isMain = rel == "main.cpp"
  known = 1
  if (isMain) {
    mine = 1000
  } else if (top == "") {
    report("src/" rel ": only main.cpp lives at the top of src/")
    known = 0
  } else if (!(top in level)) {
    if (!(top in unknownSeen)) report("src/" top "/: not a folder this script knows; add it to its layers")
    unknownSeen[top] = 1
    known = 0
  } else {
    mine = level[top]
  }
}
/^[ \t]*#[ \t]*include[ \t]*[<"]/ {
  text = $0
  sub(/^[ \t]*#[ \t]*include[ \t]*/, "", text)
  open = substr(text, 1, 1)
  end = index(substr(text, 2), open == "<" ? ">" : "\"")
  if (end == 0) next
  inc = substr(text, 2, end - 1)
  where = "src/" rel ":" FNR ": #include " open inc (open == "<" ? ">" : "\"")

  if (open == "<") {
    if (top != "platform" && inc ~ /[.\/]/ && !(inc in systemOk))
      report(where ": a system header outside src/platform/")
    next
  }
  if (!known) next
  if (inc ~ /(^|\/)\.\.(\/|$)/) {
    report(where ": include paths start at src/, without ..")
    next
  }
  if (index(inc, "/")) {
    to = inc
    sub(/\/[^\/]*$/, "", to)
    itop = substr(inc, 1, index(inc, "/") - 1)
  } else {  # the header beside the includer
    to = dir
    itop = top
  }
  if (isMain) next
  if (to != dir && !((dir, to) in edge)) edge[dir, to] = where
  if (!(itop in level)) {
    report(where ": src/" itop "/ is not a folder this script knows")
  } else if (level[itop] > mine) {
    report(where ": " top " may not include " itop ", a higher layer")
  } else if (level[itop] == mine && itop != top && !(inc in interface)) {
    report(where ": " top " and " itop " are on one level; only level_interfaces cross it")
  }
}
END {
  for (key in edge) {
    split(key, pair, SUBSEP)
    if (pair[1] < pair[2] && ((pair[2], pair[1]) in edge))
      report("src/" pair[1] "/ and src/" pair[2] "/ include each other: " edge[key] " and " edge[pair[2], pair[1]])
  }
  exit bad
}' "${files[@]}"
