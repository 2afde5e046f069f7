#!/usr/bin/env bash
# The viewer on a real terminal: Enter on a file and V in the View menu, PgDn,
# End, Home, the wheel, finding and moving sideways show the file's own lines,
# Esc brings the list back exactly as it was, and control bytes in a file show
# as glyphs instead of acting on the terminal.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work" "$data"
for i in $(seq 1 300); do echo "line $i of the viewer test"; done > "$work/BIG.TXT"
printf 'A\033[2JB\007C\033]0;x\007D\r\nnext\r\n' > "$work/CTRL.TXT"

# The list without the free space (row 1), which other programs may change.
list_screen() { e2e_screen | sed '2s/^\(.\{60\}\).*/\1/'; }

e2e_start "$work" "MIRVDATA=$data"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "CTRL.TXT"
e2e_keys Down Down          # ".", "..", then BIG.TXT
e2e_keys Enter
e2e_wait_for "[V]iew file"
e2e_wait_for_regex "BIG\\.TXT +FILE SIZE"
e2e_keys Escape
e2e_wait_match -v "\[V\]iew file" 5
sleep 0.3
before="$(list_screen)"

e2e_keys Enter
e2e_wait_for "[V]iew file"
e2e_keys v
e2e_wait_row 0 "line 1 of the viewer test"
e2e_expect_row 23 "line 24 of the viewer test"
e2e_row 24 | grep -qF "BIG.TXT" || fail "no file name on the status row"
e2e_row 24 | grep -qF "[~Page∙Dn~]" || fail "no legend on the status row"

e2e_keys PgDn
e2e_wait_row 0 "line 25 of the viewer test"
e2e_expect_row 23 "line 48 of the viewer test"

e2e_keys End
e2e_wait_row 0 "line 278 of the viewer test"
e2e_expect_row 22 "line 300 of the viewer test"
e2e_expect_row 23 ""

e2e_keys Home
e2e_wait_row 0 "line 1 of the viewer test"
# The wheel: three lines a notch, as the terminal reports it.
e2e_keys -l $'\e[<65;10;10M'
e2e_wait_row 0 "line 4 of the viewer test"
e2e_keys -l $'\e[<64;10;10M'
e2e_wait_row 0 "line 1 of the viewer test"
# Finding and sideways movement, the keys as the terminal sends them.
e2e_keys /
e2e_wait_for "Find:"
e2e_keys -l "LINE 3"
e2e_keys Enter
e2e_wait_row 0 "line 3 of the viewer test"
e2e_keys n
e2e_wait_row 0 "line 30 of the viewer test"
e2e_keys F3
e2e_wait_row 0 "line 31 of the viewer test"
e2e_keys S-F3
e2e_wait_row 0 "line 30 of the viewer test"
e2e_keys C-Right
e2e_wait_row 0 ""
e2e_row 24 | grep -qF "Col 41[~Esc~~]" || fail "no first column before the legend"
e2e_keys C-Left
e2e_wait_row 0 "line 30 of the viewer test"
e2e_row 24 | grep -qF "Col" && fail "the first column still shown at column 1"
e2e_keys Home
e2e_wait_row 0 "line 1 of the viewer test"
e2e_keys Escape
e2e_wait_for "CTRL.TXT"
sleep 0.3
after="$(list_screen)"
[ "$before" = "$after" ] || fail "the list came back changed:
$(diff <(echo "$before") <(echo "$after"))"

# Escape sequences in a file are shown, never sent.
e2e_keys Down v
e2e_wait_for "[V]iew file"
e2e_keys v
e2e_wait_row 1 "next"
e2e_expect_row 0 "A←[2JB•C←]0;x•D"
e2e_row 24 | grep -qF "CTRL.TXT" || fail "the status row was cleared"
e2e_keys Escape
e2e_wait_for "BIG.TXT"
e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
code="$(e2e_wait_exit)"
[ "$code" = 0 ] || fail "exit code $code"
echo PASS
