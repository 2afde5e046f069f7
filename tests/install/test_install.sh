#!/usr/bin/env bash
# cmake --install into a DESTDIR puts the program, the manual page and README in
# their places, and man renders the page without a warning; the Debian package
# (CPack) holds the same files under /usr, with the libraries the program links
# in its Depends line, as dpkg-shlibdeps found them.
# Usage: tests/install/test_install.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: test_install.sh BUILD_DIR}"
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in man dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || fail "needs $tool: scripts/deps.sh test installs it"
done
# man-db's sandbox is refused in some containers; the page is our own file.
export MAN_DISABLE_SECCOMP=1
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
installed=(bin/quenvaril share/man/man1/quenvaril.1 share/doc/quenvaril/README.md)

DESTDIR="$tmp/root" cmake --install "$build" --prefix /opt/qv >/dev/null
prefix="$tmp/root/opt/qv"
for file in "${installed[@]}"; do
  [ -f "$prefix/$file" ] || fail "cmake --install put no $file: $(cd "$tmp/root" && find . -type f)"
done
[ "$("$prefix/bin/quenvaril" --version)" = "Quenvaril V6.3 for Linux terminals" ] ||
  fail "the installed program does not run"
page="$prefix/share/man/man1/quenvaril.1"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "man -l warns: $warnings"
rendered="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT FILES PRINTERS; do
  grep -qx "$section" <<< "$rendered" || fail "the manual page has no $section"
done

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/package" > "$tmp/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$tmp/cpack.log")"
debs=("$tmp"/package/quenvaril_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no package: $(ls "$tmp/package")"
deb="${debs[0]}"
[ "$(dpkg-deb -f "$deb" Package)" = quenvaril ] || fail "package name"
contents="$(dpkg-deb -c "$deb" | awk '{ print $6 }')"
for file in "${installed[@]}"; do
  grep -qx "./usr/$file" <<< "$contents" || fail "the package lacks /usr/$file: $contents"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libcups2 libcairo2 libncursesw6 libc6; do
  grep -qE "(^|, )$library( |,|$)" <<< "$depends" || fail "Depends lacks $library: $depends"
done
echo PASS
