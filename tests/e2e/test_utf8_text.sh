#!/usr/bin/env bash
# A UTF-8 file with a UTF-8 name on a real terminal: the list shows its alias
# in code page 437, the viewer its rows as written, and a redirect into a name
# typed with ü writes the code-page-437 bytes into a file named in UTF-8.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work" "$data"
printf 'Überweisung an Jürgen Müller\nGrüße aus Köln – Straße\n┌──┐\n└──┘\n' > "$work/Überweisung 2026.txt"


e2e_start "$work" "MIRVDATA=$data"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "ÜBERWE~1.TXT"
e2e_keys Down Down          # ".", "..", then the file
e2e_keys Enter
e2e_wait_for "[V]iew file"
e2e_keys v
e2e_wait_row 0 "Überweisung an Jürgen Müller"
e2e_wait_row 1 "Grüße aus Köln - Straße"
e2e_wait_row 2 "┌──┐"
e2e_wait_row 3 "└──┘"
e2e_keys Escape
e2e_wait_gone "[~Esc~~]"    # the list is back
sleep 0.1                   # so the next key is no Alt key

e2e_keys r
e2e_wait_for "Enter Filename to Redirect"
e2e_keys -l "müll.prn"
e2e_wait_for "müll.prn"
e2e_keys Enter
e2e_wait_for "MÜLL.PRN"   # the list is read again and shows the new file

expected="$E2E_TMP/expected"
printf '\x9aberweisung an J\x81rgen M\x81ller\r\nGr\x81\xe1e aus K\x94ln - Stra\xe1e\r\n' > "$expected"
printf '\xda\xc4\xc4\xbf\r\n\xc0\xc4\xc4\xd9\r\n' >> "$expected"
[ -f "$work/müll.prn" ] || fail "no file named müll.prn in UTF-8: $(ls "$work")"
cmp "$expected" "$work/müll.prn" || fail "redirected bytes differ: $(od -c "$work/müll.prn" | head -5)"

e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
[ "$(e2e_wait_exit)" = 0 ] || fail "exit code"
echo PASS
