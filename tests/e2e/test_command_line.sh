#!/usr/bin/env bash
# quenvaril DIR starts in DIR; quenvaril FILE in its folder with the cursor on
# FILE, a page further on and by its host name. Neither run has MIRVDATA: the
# settings go to $XDG_CONFIG_HOME/quenvaril/ (made, mode 700) and nothing is
# written where the program was started.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
config="$E2E_TMP/config"
mkdir -p "$work/SUB"
for i in $(seq 100 250); do printf 'x\r\n' > "$work/SUB/F$i.TXT"; done
printf 'letter\r\n' > "$work/SUB/zz letter to ann.txt"  # sorts last: on the second page

# case: the argument | what the title row shows | what the cursor's row shows
cases=(
  "SUB|WORK\\SUB═|^║ DIRECTORY ║"
  "$work/SUB/zz letter to ann.txt|WORK\\SUB═|^║ZZ_LET~1\\.TXT +FILE SIZE: +0008"
  "SUB/F180.TXT|WORK\\SUB═|^║F180\\.TXT +FILE SIZE"
)
for c in "${cases[@]}"; do
  IFS='|' read -r argument title cursor <<< "$c"
  rm -rf "$config" "$E2E_TMP/exit"
  e2e_start "$work" -- "$argument"
  e2e_wait_for "Press a key"
  e2e_keys x
  e2e_wait_for "$title"
  e2e_wait_for_regex "$cursor"
  e2e_keys q
  e2e_wait_for "Quit Quenvaril?"
  e2e_keys y
  [ "$(e2e_wait_exit)" = 0 ] || fail "$argument: exit code"
  e2e_next_server
  [ "$(stat -c %s "$config/quenvaril/mirv6.dat" 2>/dev/null)" = 362 ] || fail "$argument: no settings file"
  [ "$(stat -c %a "$config/quenvaril")" = 700 ] || fail "$argument: settings folder mode"
  [ "$(ls -A "$work")" = SUB ] || fail "$argument: the start directory holds $(ls -A "$work")"
done
echo PASS
