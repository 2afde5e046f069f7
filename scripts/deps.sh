#!/usr/bin/env bash
# Installs the Debian 12 packages that building (and, with "test", testing; with
# "package", making the Debian package) needs; "check" adds what CI's further
# checks use: clang for the fuzz targets, and clang-format and clang-tidy.
# Usage: scripts/deps.sh [build|test|package|check]
set -euo pipefail

# libcairo2-dev brings fontconfig's and FreeType's headers; the pages are set
# in DejaVu Sans Mono, which has every glyph of code page 437.
build_pkgs=(g++ cmake make pkg-config libncurses-dev libcups2-dev libcairo2-dev fonts-dejavu-core)
# cups-daemon has cupsd, cups-client lpadmin and lpstat; the private scheduler's
# queue prints through the socket backend, which only the package cups carries.
# cups-filters has the generic PDF printer's PPD and its filters for a queue
# with a driver; poppler-utils reads the rendered pages back (pdftotext), and
# qpdf checks the structure of joined documents.
# dpkg-dev has dpkg-shlibdeps, which finds the Debian package's dependencies;
# man-db renders the manual page in the install test.
package_pkgs=(dpkg-dev)
test_pkgs=(libgtest-dev libgmock-dev tmux cups-daemon cups-client cups cups-filters poppler-utils qpdf
  man-db "${package_pkgs[@]}")
# libclang-rt-14-dev has clang's libFuzzer and sanitizer runtimes.
check_pkgs=(clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14)

wanted=("${build_pkgs[@]}")
case "${1:-build}" in
  test) wanted+=("${test_pkgs[@]}") ;;
  package) wanted+=("${package_pkgs[@]}") ;;
  check) wanted+=("${test_pkgs[@]}" "${check_pkgs[@]}") ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo_cmd=(sudo -n)
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them as root, then run this again:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
