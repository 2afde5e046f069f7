#!/usr/bin/env bash
# MIRVDATA naming a missing directory: the program runs, and at exit the error box names
# the path; exit code 0.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
mkdir -p "$work"
missing="$E2E_TMP/no/such/dir"

e2e_start "$work" "MIRVDATA=$missing"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "Quit Qv"
e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
e2e_wait_for "could not find the following path"
e2e_screen | grep -qF "$missing" || fail "the box does not name the path"
e2e_keys x
code="$(e2e_wait_exit)"
[ "$code" = 0 ] || fail "exit code $code"
[ ! -e "$missing" ] || fail "the missing directory was created"
echo PASS
