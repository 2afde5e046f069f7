#!/usr/bin/env bash
# What the terminal shows after Q and Y, started from a shell that had printed
# lines before: the program's exit clears the screen, then leaves the sign-off
# in HIGHLITE at row 4, column 7 with the cursor below it at column 7; after
# Alt-U has set "Clear screen at program exit?" to Y, a clear screen with the
# cursor at the top left.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work" "$data"
printf 'a\n' > "$work/A.TXT"

start_after_shell_lines() {
  e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 -c "$work" \
    "printf 'earlier line 1\\nearlier line 2\\n'; env TERM=xterm-256color LANG=C.UTF-8 MIRVDATA='$data' '$QV_BIN'; echo \"exit=\$?\" > '$E2E_TMP/exit'; sleep 30"
}
cursor() { e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_y},#{cursor_x}'; }
quit() {
  e2e_keys q
  e2e_wait_for "Quit Quenvaril?"
  e2e_keys y
  [ "$(e2e_wait_exit)" = 0 ] || fail "exit code"
  e2e_wait_gone "Quit Quenvaril?"
  e2e_wait_gone "earlier line" 2  # the shell's earlier lines must not come back
}

start_after_shell_lines
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "A.TXT"
quit
[ "$(e2e_screen | sed -n 5p)" = "       Quenvaril V6.3" ] || fail "no sign-off at row 4, column 7"
# HIGHLITE by default: blue (34) on cyan (46).
e2e_tmux capture-pane -e -p -t "$E2E_SESSION" | sed -n 5p | grep -q $'\e\\[34m\e\\[46mQuenvaril V6.3' ||
  fail "the sign-off is not in HIGHLITE"
[ "$(cursor)" = "5,7" ] || fail "cursor at $(cursor), not 5,7"

e2e_tmux kill-server 2>/dev/null || true
rm -f "$E2E_TMP/exit"
start_after_shell_lines
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "A.TXT"
# Alt-U flushes what is typed ahead: each key after the last is shown.
e2e_keys M-u
sleep 0.3
e2e_keys r
e2e_wait_for "Pause at Title screen? (Y/N)"
e2e_keys y
e2e_wait_for "Clear screen at program exit? (Y/N)"
e2e_keys y
e2e_wait_gone "Clear screen at program exit?"
quit
[ -z "$(e2e_screen | tr -d ' \n')" ] || fail "the screen is not clear"
[ "$(cursor)" = "0,0" ] || fail "cursor at $(cursor), not 0,0"
echo PASS
