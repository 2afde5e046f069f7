#!/usr/bin/env bash
# Blank cells in a colour reach tmux as blanks: F2 in an empty directory, whose
# row 7 holds no text, shows the format options shadow's top row (columns 14 to
# 52) in MARK, white on blue by default.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work/EMPTY" "$data"

e2e_start "$work/EMPTY" "MIRVDATA=$data"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "ROOT"
e2e_keys F2
e2e_wait_for "[R]eset"
row7="$(e2e_tmux capture-pane -e -p -N -t "$E2E_SESSION" | sed -n 8p)"
echo "$row7" | grep -q $'^ \\{14\\}\e\\[97m\e\\[44m \\{39\\}' || fail "no shadow on row 7: $(echo "$row7" | cat -v)"
e2e_keys Escape
e2e_wait_gone "[R]eset"
e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
[ "$(e2e_wait_exit)" = 0 ] || fail "exit code"
echo PASS
