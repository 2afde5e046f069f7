#!/usr/bin/env bash
# A print spooler that takes the connection and never answers, on LPT1's default
# destination: the title screen, the Print menu and " Printer not ready" each come
# within 6 s (the bound is 3 s), and the program quits as usual.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work" "$data"
echo "hello" > "$work/README.TXT"

perl "$(dirname "$0")/../support/silent_listener.pl" > "$E2E_TMP/port" &
listener=$!
trap 'kill "$listener" 2>/dev/null || true; e2e_cleanup' EXIT
for _ in $(seq 100); do [ -s "$E2E_TMP/port" ] && break; sleep 0.05; done
port="$(cat "$E2E_TMP/port")"
[ -n "$port" ] || fail "the silent spooler did not start"

e2e_start "$work" "MIRVDATA=$data" "CUPS_SERVER=127.0.0.1:$port" "QUENVARIL_LPT1=cups"
e2e_wait_for "Press a key" 6
e2e_keys x
e2e_wait_for "README.TXT"
e2e_keys p
e2e_wait_for "[R]edirect to file" 6
e2e_keys p
e2e_wait_for "Printer not ready. Press a key" 6
e2e_keys x
for _ in $(seq 100); do e2e_screen | grep -qF "Printer not ready" || break; sleep 0.05; done
e2e_screen | grep -qF "Printer not ready" && fail "the message stayed after a key"
sleep 0.2   # the list flushes type-ahead when it takes over
e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
code="$(e2e_wait_exit)"
[ "$code" = 0 ] || fail "exit code $code"
echo PASS
