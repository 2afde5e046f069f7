#!/usr/bin/env bash
# The command line: --version, --help and -h print to standard output and exit
# 0; a wrong option or path gets one line on standard error and exit code 2
# before the terminal is touched (on a pseudo-terminal nothing else is written).
set -uo pipefail
bin="${1:?usage: test_options.sh path/to/quenvaril}"
fail() { echo "FAIL: $*"; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/dir"
touch "$tmp/dir/file.txt"
cd "$tmp"

out="$("$bin" --version)" || fail "--version exit code"
[[ "$out" == "Quenvaril V6.3"* ]] || fail "--version printed: $out"
help="$("$bin" --help)" || fail "--help exit code"
for text in "Usage: quenvaril [DIR | FILE]" "Ctrl-Z" "MIRVDATA" "XDG_CONFIG_HOME" "QUENVARIL_DRIVES"; do
  [[ "$help" == *"$text"* ]] || fail "--help lacks $text"
done
[ "$("$bin" -h)" = "$help" ] || fail "-h is not --help"
[ "$("$bin" dir -h)" = "$help" ] || fail "-h after a directory"

# arguments | QUENVARIL_DRIVES | what standard error says
cases=(
  "--bogus||quenvaril: unknown option '--bogus'; try --help"
  "nothing-here||quenvaril: cannot open 'nothing-here': No such file or directory"
  "dir/file.txt/||quenvaril: cannot open 'dir/file.txt/': Not a directory"
  "dir dir||quenvaril: one DIR or FILE at most; try --help"
  "/etc|C=$tmp/dir|quenvaril: no drive reaches '/etc'; QUENVARIL_DRIVES maps C=$tmp/dir"
  "dir/file.txt|C=$tmp/dir/sub;D=/nowhere|quenvaril: no drive reaches 'dir/file.txt'; QUENVARIL_DRIVES maps C=$tmp/dir/sub;D=/nowhere"
)
for c in "${cases[@]}"; do
  IFS='|' read -r args drives expected <<< "$c"
  read -ra argv <<< "$args"
  err="$(QUENVARIL_DRIVES="$drives" "$bin" "${argv[@]}" 2>&1 >/dev/null)"
  code=$?
  [ "$code" = 2 ] || fail "$args: exit code $code"
  [ "$err" = "$expected" ] || fail "$args said: $err"
  # On a terminal: that line and nothing else, no mode or screen changed.
  shown="$(QUENVARIL_DRIVES="$drives" script -qec "'$bin' $args" /dev/null | tr -d '\r')"
  [ "$shown" = "$expected" ] || fail "$args on a terminal wrote: $(printf %q "$shown")"
done

# A terminal that cannot move the cursor is refused with what it lacks.
err="$(TERM=dumb script -qec "$bin" /dev/null 2>&1)"
code=$?
[ "$code" = 1 ] || fail "TERM=dumb exit code $code"
[ "$(echo "$err" | tr -d '\r')" = 'quenvaril: terminal type "dumb" cannot move the cursor (it has no cup capability)' ] ||
    fail "TERM=dumb said: $err"
echo PASS
