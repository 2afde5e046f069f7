#!/usr/bin/env bash
# Alt-C: make NORMAL black on blue (row 2 of the grid), leave with Q and Y, start
# again: the list is drawn in the new colour, read back from the settings file.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work" "$data"
printf 'a\n' > "$work/A.TXT"

# Whether the pane shows a cell with the terminal's blue background (BIOS blue
# is ANSI 4) around TEXT.
blue_behind() { e2e_tmux capture-pane -e -p -t "$E2E_SESSION" | grep -F "$1" | grep -Eq $'\e\\[([0-9;]*;)?44(;[0-9;]*)?m'; }

e2e_start "$work" "MIRVDATA=$data"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "A.TXT"
blue_behind "A.TXT" && fail "blue before any change"
e2e_keys M-c
e2e_wait_for "Pick one of these to change colors"
e2e_keys Down Enter
e2e_wait_for "in NORMAL   text."
e2e_keys Escape
e2e_wait_for "A.TXT"
blue_behind "A.TXT" || fail "the list is not drawn in the new NORMAL"
e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
[ "$(e2e_wait_exit)" = 0 ] || fail "exit code"
[ "$(od -An -tx1 -N1 "$data/mirv6.dat" | tr -d ' ')" = 10 ] || fail "NORMAL not saved as 10h"

e2e_tmux kill-server 2>/dev/null || true
rm -f "$E2E_TMP/exit"
e2e_start "$work" "MIRVDATA=$data"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "A.TXT"
blue_behind "A.TXT" || fail "the new colour was not kept"
e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
[ "$(e2e_wait_exit)" = 0 ] || fail "exit code"
echo PASS
