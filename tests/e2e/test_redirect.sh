#!/usr/bin/env bash
# Tag two files, redirect them with R into a file, and compare the file's bytes:
# with the defaults (Pmode 0, no header, no codes when redirected) each line ends
# in CR LF and no form feed follows a file.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work" "$data"
printf 'one\ntwo\r\n' > "$work/A.TXT"
printf '\tx\n' > "$work/B.TXT"
touch -d 2020-01-01 "$work/A.TXT" "$work/B.TXT"

e2e_start "$work" "MIRVDATA=$data"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "B.TXT"
# Slots down column 1: ".  ROOT", "..", A.TXT, B.TXT.
e2e_keys Down Down Space Down Space
e2e_wait_for_regex "^ B\\.TXT .*◄"
e2e_keys Up r
e2e_wait_for "Enter Filename to Redirect"
e2e_keys -l "OUT.PRN"
e2e_keys Enter
e2e_wait_for "OUT.PRN"   # the list is read again and shows the new file

expected="$E2E_TMP/expected"
printf 'one\r\ntwo\r\n' > "$expected"
printf '         x\r\n' >> "$expected"   # a tab opening a file's first line gives 9 spaces
cmp "$expected" "$work/OUT.PRN" || fail "redirected bytes differ: $(od -c "$work/OUT.PRN" | head -5)"

e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
[ "$(e2e_wait_exit)" = 0 ] || fail "exit code"
echo PASS
