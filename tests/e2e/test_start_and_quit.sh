#!/usr/bin/env bash
# Start with MIRVDATA naming a new directory: title screen, the listing, Quit with Q and Y,
# the sign-off, exit code 0 and a 362-byte settings file.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work" "$data"
echo "hello" > "$work/README.TXT"

e2e_start "$work" "MIRVDATA=$data"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "README.TXT"
e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
code="$(e2e_wait_exit)"
[ "$code" = 0 ] || fail "exit code $code"
e2e_screen | grep -qF "Quenvaril V6.3" || fail "no sign-off"
size="$(stat -c %s "$data/mirv6.dat" 2>/dev/null || echo none)"
[ "$size" = 362 ] || fail "settings file size $size"
echo PASS
