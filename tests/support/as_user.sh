#!/usr/bin/env bash
# Runs the tests that need an ordinary user: as the caller, or as uid 65534 when
# the caller is root (who may write every file and so would pass them through).
# Usage: as_user.sh TEST_BINARY GTEST_FILTER
set -euo pipefail
binary="${1:?usage: as_user.sh TEST_BINARY GTEST_FILTER}"
filter="${2:?usage: as_user.sh TEST_BINARY GTEST_FILTER}"

# A renamed suite would otherwise leave this entry passing with nothing run.
if ! "$binary" --gtest_list_tests --gtest_filter="$filter" | grep -q '^  '; then
  echo "no test matches $filter" >&2
  exit 1
fi

if [ "$(id -u)" -ne 0 ]; then
  exec "$binary" --gtest_filter="$filter"
fi

# A copy, as uid 65534 may not reach the build tree (under /root, say), and a
# home and TMPDIR it owns.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$binary" "$work/tests"
mkdir "$work/home"
chmod 755 "$work" "$work/tests"
chown 65534:65534 "$work/home"
cd "$work/home"
HOME="$work/home" TMPDIR="$work/home" \
  setpriv --reuid=65534 --regid=65534 --clear-groups -- "$work/tests" --gtest_filter="$filter"
