#!/usr/bin/env bash
# Options: --version and --help print to standard output and exit 0; anything
# else gets one line on standard error and exit code 2, the terminal untouched.
set -uo pipefail
bin="${1:?usage: test_options.sh path/to/quenvaril}"
fail() { echo "FAIL: $*"; exit 1; }

out="$("$bin" --version)" || fail "--version exit code"
[[ "$out" == "Quenvaril V6.3"* ]] || fail "--version printed: $out"
"$bin" --help | grep -q "MIRVDATA" || fail "--help"

err="$("$bin" --bogus 2>&1 >/dev/null)"
code=$?
[ "$code" = 2 ] || fail "--bogus exit code $code"
[ "$err" = "unknown option '--bogus'; try --help" ] || fail "--bogus said: $err"
[ -z "$("$bin" --bogus 2>/dev/null)" ] || fail "--bogus wrote to standard output"

# A terminal that cannot move the cursor is refused with what it lacks.
err="$(TERM=dumb script -qec "$bin" /dev/null 2>&1)"
code=$?
[ "$code" = 1 ] || fail "TERM=dumb exit code $code"
[ "$(echo "$err" | tr -d '\r')" = 'quenvaril: terminal type "dumb" cannot move the cursor (it has no cup capability)' ] ||
    fail "TERM=dumb said: $err"
echo PASS
