#!/usr/bin/env bash
# Ctrl-C as a job of a job-control shell, in the list, in a menu, during a print
# into a pdf: file and during a redirect: the program ends by SIGINT (status
# 130), the terminal's modes as before it started, its alternate screen and
# mouse reports off, the settings file as it was (a setting changed in the run is
# not saved) and no scratch file left beside the output.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work" "$data"
# Long enough that the print and the redirect are still running at Ctrl-C.
line='A line of text that the run lays onto pages, one after the other.'
awk -v line="$line" 'BEGIN { for (i = 0; i < 400000; i++) print line }' > "$work/BIG.TXT"

# files DIR: every entry below DIR, hidden ones too.
files() { (cd "$1" && find . -mindepth 1 -printf '%P\n' | sort | tr '\n' ' '); }
# wait_for_file PATTERN: until a file matching PATTERN (in the work folder) holds bytes.
wait_for_file() {
  local i
  for ((i = 0; i < 200; i++)); do
    find "$work" -name "$1" -size +0 | grep -q . && return 0
    sleep 0.05
  done
  fail "no file $1 came: $(files "$work")"
}

# A settings file of the program's own, from a run that ends with Quit.
e2e_start "$work" "MIRVDATA=$data"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "BIG.TXT"
e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
[ "$(e2e_wait_exit)" = 0 ] || fail "the first run's exit code"
e2e_next_server
cp "$data/mirv6.dat" "$E2E_TMP/settings.before"

in_list() {
  e2e_keys 2  # another print mode: a change a save would keep
  e2e_wait_for "Pmode: 2"
}
in_menu() {
  e2e_keys f
  e2e_wait_for "[C]opy   tagged files"
}
printing_pdf() {
  # Slots down column 1: ".  ROOT", "..", BIG.TXT.
  e2e_keys Home Down Down p
  e2e_wait_for "[R]edirect to file"
  e2e_keys p
  e2e_wait_gone "[R]edirect to file"
  e2e_keys Enter
  e2e_wait_for "Printing. Press [Esc] to abort"
  wait_for_file ".printed.pdf.*"  # the pages so far, in a scratch file
}
redirecting() {
  # Into a .PDF: its pages take long enough to be stopped half way.
  e2e_keys Home Down Down r
  e2e_wait_for "Enter Filename to Redirect"
  e2e_keys -l "OUT.PDF"
  e2e_keys Enter
  e2e_wait_for "Writing.. Press [Esc] to abort"
  wait_for_file OUT.PDF
}

# case: what to do before Ctrl-C | the work directory's entries afterwards
cases=(
  "in_list|BIG.TXT "
  "in_menu|BIG.TXT "
  "printing_pdf|BIG.TXT "
  "redirecting|BIG.TXT OUT.PDF "
)
for c in "${cases[@]}"; do
  IFS='|' read -r action entries <<< "$c"
  rm -f "$E2E_TMP/exit" "$work/OUT.PDF"
  e2e_start_job "$work" "MIRVDATA=$data" "QUENVARIL_LPT1=pdf:$work/printed.pdf"
  e2e_wait_for "Press a key"
  e2e_keys x
  e2e_wait_for "BIG.TXT"
  "$action"
  e2e_keys C-c
  code="$(e2e_wait_exit)"
  [ "$code" = 130 ] || fail "$action: exit code $code"
  [ "$(e2e_tty_modes)" = "$(cat "$E2E_TMP/modes.before")" ] ||
    fail "$action: terminal modes $(e2e_tty_modes), before $(cat "$E2E_TMP/modes.before")"
  [ "$(e2e_pane_flags)" = "alternate=0 mouse=0000" ] || fail "$action: $(e2e_pane_flags)"
  cmp -s "$E2E_TMP/settings.before" "$data/mirv6.dat" || fail "$action: the settings file changed"
  [ "$(files "$data")" = "mirv6.dat quenvaril.conf " ] || fail "$action: the settings folder holds $(files "$data")"
  [ "$(files "$work")" = "$entries" ] || fail "$action: the work folder holds $(files "$work")"
  e2e_next_server
done
echo PASS
