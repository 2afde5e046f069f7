#!/usr/bin/env bash
# F1 opens the Help menu and F1 there the help screen; Esc leaves it and Esc the
# menu, and the list is back as it was, the tag and the file information
# included. (The cells' colours are compared on the simulated backend: the
# terminal may encode the same colours in more than one way.)
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
mkdir -p "$work"
printf 'a\n' > "$work/A.TXT"
printf 'b\n' > "$work/B.TXT"
touch -d 2020-01-01 "$work/A.TXT" "$work/B.TXT"

# The free space on row 1 may change meanwhile: it is left out.
pane() { e2e_screen | sed -E '2s/[0-9]+( [KMGT]B)?( *║)$/#\2/'; }

e2e_start "$work" "MIRVDATA=$E2E_TMP"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "B.TXT"
# Slots down column 1: ".  ROOT", "..", A.TXT, B.TXT; the tag must survive.
e2e_keys Down Down Down Space
e2e_wait_for_regex "^ B\\.TXT .*◄"
before="$(pane)"
e2e_keys F1
e2e_wait_for "[H]elp screen"
e2e_keys F1
e2e_wait_for "Use the cursor keys to move to the file you want to print."
e2e_wait_for "Mouse Help"
e2e_keys Escape
e2e_wait_for "[H]elp screen"
e2e_keys Escape
for i in $(seq 1 100); do
  [ "$(pane)" = "$before" ] && break
  sleep 0.05
done
[ "$(pane)" = "$before" ] || fail "the list is not as it was: $(diff <(echo "$before") <(pane) | head -20)"

e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
[ "$(e2e_wait_exit)" = 0 ] || fail "exit code"
echo PASS
