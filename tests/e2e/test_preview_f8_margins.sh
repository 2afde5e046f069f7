#!/usr/bin/env bash
# Alt-P shows the page count of the file under the cursor in each print mode,
# F8 its inspection, and F2 sets a left margin that the bar then shows.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work" "$data"
for i in $(seq 1 120); do echo "line $i"; done > "$work/A.TXT"
printf 'title\nsub\n        one\n        two two\n\f\n' > "$work/B.TXT"

e2e_start "$work" "MIRVDATA=$data"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "B.TXT"
# Slots down column 1: ".  ROOT", "..", A.TXT, B.TXT.
e2e_keys Down Down M-p
e2e_wait_for "In print mode"
for count in "0 2" "1 3" "2 3" "3 3"; do
  set -- $count
  e2e_wait_for_regex "^║ +$1 +║ +$2 page\\(s\\)"
done
e2e_screen | grep -qF "A.TXT" || fail "the preview does not name the file"
e2e_keys Space
e2e_wait_gone "In print mode"

e2e_keys Down F8
e2e_wait_for "LONGEST LINE:"
e2e_wait_for_regex "FORMFEEDS: +Yes"
e2e_wait_for_regex "LEFT MARGIN: +8"
e2e_wait_for_regex "TABS: +No"
e2e_wait_for_regex "LONGEST LINE: +14"
e2e_keys Space
e2e_wait_gone "LONGEST LINE:"

e2e_keys F2
e2e_wait_for "[M]argins       L:"
e2e_keys m
e2e_wait_for "Enter Left  Margin"
e2e_keys 7 Enter
e2e_wait_for "Enter Right Margin"
e2e_keys Escape
e2e_wait_for_regex "\\[M\\]argins +L: +7"
e2e_keys Escape
e2e_wait_for "L: 7  R:   80"

e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
[ "$(e2e_wait_exit)" = 0 ] || fail "exit code"
echo PASS
