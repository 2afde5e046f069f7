#!/usr/bin/env bash
# F4 installs printer preset 2; the settings screen turns R-control codes on; a
# redirect of A.TXT then holds the preset's Initialize code first, the text, the
# form feed at the end of the file and the End code the preset set.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work" "$data"
printf 'one\ntwo\r\n' > "$work/A.TXT"
touch -d 2020-01-01 "$work/A.TXT"

e2e_start "$work" "MIRVDATA=$data"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "A.TXT"
e2e_keys F4
e2e_wait_for "Choose number of printer to install."
e2e_keys 2
e2e_wait_gone "Choose number of printer to install."
e2e_keys s
e2e_wait_for "[S]ettings"
e2e_keys s
e2e_wait_for "DEFAULT SETTINGS"
e2e_keys r
e2e_wait_for_regex "R-control codes +ON"
e2e_keys Escape
e2e_wait_gone "DEFAULT SETTINGS"
e2e_keys Escape
e2e_wait_gone "[S]ettings"
# Slots down column 1: ".  ROOT", "..", A.TXT.
e2e_keys Down Down r
e2e_wait_for "Enter Filename to Redirect"
e2e_keys -l "OUT.PRN"
e2e_keys Enter
e2e_wait_for "OUT.PRN"

expected="$E2E_TMP/expected"
printf '\033@\033\007one\r\ntwo\r\n\014\033@' > "$expected"
cmp "$expected" "$work/OUT.PRN" || fail "redirected bytes differ: $(od -An -tu1 "$work/OUT.PRN")"

e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
[ "$(e2e_wait_exit)" = 0 ] || fail "exit code"
echo PASS
