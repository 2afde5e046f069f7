#!/usr/bin/env bash
# The listing as a user sees it: tag with Space and the right mouse button, enter a
# subdirectory with the mouse, come back with "..", quit with Q and Y.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work/SUB" "$data"
printf 'one\r\n' > "$work/A.TXT"
printf 'two\r\n' > "$work/B.TXT"
printf 'inner\r\n' > "$work/SUB/INNER.TXT"
touch -d 2020-01-01 "$work/A.TXT" "$work/B.TXT"  # not today's, so tags show as ◄

row_of() { e2e_screen | grep -nF -- "$1" | head -1 | cut -d: -f1; }

e2e_start "$work" "MIRVDATA=$data"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "B.TXT"
# Slots down column 1: ".  ROOT", "..", SUB, A.TXT, B.TXT on rows 5 to 9.
[ "$(row_of 'A.TXT')" = 9 ] || fail "A.TXT not on row 8"
e2e_keys Down Down Down Space
e2e_wait_for "A.TXT       ◄"
e2e_click 9 9 2          # the right button tags B.TXT
e2e_wait_for_regex "^ B\\.TXT .*◄$"   # the pointer cell may sit in the row

e2e_click 7 9            # cursor to SUB
e2e_click 7 9            # again: Enter, which opens the Dir menu for a directory
e2e_wait_for "[D] change Dir"
e2e_click 6 50           # the menu's change item
e2e_wait_for "INNER.TXT"
e2e_screen | head -1 | grep -qF 'SUB' || fail "the title row does not show SUB"

e2e_keys Down Enter      # ".." under the cursor: the Dir menu, then its change item
e2e_wait_for "[D] change Dir"
e2e_keys Enter
e2e_wait_for "B.TXT"
e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
code="$(e2e_wait_exit)"
[ "$code" = 0 ] || fail "exit code $code"
[ "$(stat -c %s "$data/mirv6.dat")" = 362 ] || fail "no settings file"
echo PASS
