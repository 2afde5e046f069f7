#!/usr/bin/env bash
# Ctrl-Z under an interactive bash with job control: the program stops with the
# terminal given back (normal screen, no mouse reports) and fg brings the same
# screen back, cell for cell and colour for colour. In a line input Ctrl-Z is
# the character 1Ah, shown as its glyph, and nothing stops.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work" "$data"
printf 'one\r\n' > "$work/A.TXT"
printf 'two\r\n' > "$work/B.TXT"
touch -d 2020-01-01 "$work/A.TXT" "$work/B.TXT"

e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 -c "$work" \
  "env -i PATH='$PATH' HOME='$work' HISTFILE= TERM=xterm-256color LANG=C.UTF-8 PS1='shell> ' bash --norc --noprofile -i"
e2e_wait_for "shell>"
e2e_keys -l "MIRVDATA='$data' '$QV_BIN'"
e2e_keys Enter
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "B.TXT"
# Slots down column 1: ".  ROOT", "..", A.TXT, B.TXT: B.TXT tagged, the File menu open.
e2e_keys Down Down Down Space
e2e_wait_for_regex "^ B\\.TXT .*◄"
e2e_keys f
e2e_wait_for "[C]opy   tagged files"
before="$(e2e_cells)"
flags="$(e2e_pane_flags)"

e2e_keys C-z
e2e_wait_for_regex "Stopped +MIRVDATA"
[ "$(e2e_pane_flags)" = "alternate=0 mouse=0000" ] || fail "stopped: $(e2e_pane_flags)"
e2e_keys -l "fg"
e2e_keys Enter
e2e_wait_for "[C]opy   tagged files"
sleep 0.3  # the whole frame, not its first rows
[ "$(e2e_cells)" = "$before" ] || fail "after fg the screen differs: $(diff <(echo "$before") <(e2e_cells))"
[ "$(e2e_pane_flags)" = "$flags" ] || fail "back: $(e2e_pane_flags), before $flags"

# The menu closed; in the redirect's name Ctrl-Z is typed.
e2e_keys Escape
e2e_wait_gone "[C]opy   tagged files"
e2e_keys r
e2e_wait_for "Enter Filename to Redirect"
e2e_keys -l "A"
e2e_keys C-z
e2e_keys -l "B"
e2e_wait_for "A→B"
e2e_screen | grep -q "Stopped" && fail "stopped in a line input"
e2e_keys Escape
e2e_wait_gone "Enter Filename to Redirect"
e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
e2e_wait_for "Quenvaril V6.3"
e2e_keys -l 'echo "status=$?"'
e2e_keys Enter
e2e_wait_for "status=0"
echo PASS
