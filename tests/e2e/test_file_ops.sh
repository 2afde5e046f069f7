#!/usr/bin/env bash
# File operations as a user does them: tag two files and copy them into a
# subdirectory (the copies equal byte for byte, with their sources' times), move
# one back over its source, delete one with Alt-D, rename one with Alt-R.
source "$(dirname "$0")/lib.sh"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work/SUB" "$data"
head -c 300000 /dev/urandom > "$work/A.TXT"
printf 'two\r\n' > "$work/B.TXT"
printf 'three\r\n' > "$work/C.TXT"
touch -d '2020-01-01 10:11:12.123456789' "$work/A.TXT" "$work/B.TXT" "$work/C.TXT"
cp -p "$work/A.TXT" "$E2E_TMP/A.orig"

# wait_until SECONDS COMMAND...: until the command succeeds.
wait_until() {
  local limit="$1" i
  shift
  for ((i = 0; i < limit * 20; i++)); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  fail "never came true: $*"
}
stamp() { stat -c %y "$1"; }

# C: is the work directory, so SUB and \ name its subdirectory and itself; the
# settings go to D:.
e2e_start "$work" "MIRVDATA=$data" "QUENVARIL_DRIVES='C=$work;D=$data'"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "C.TXT"
# Slots down column 1: SUB, A.TXT, B.TXT, C.TXT.
e2e_keys Down Space Down Space
e2e_wait_for_regex "^ B\\.TXT .*◄"
e2e_keys f
e2e_wait_for "[C]opy   tagged files"
e2e_keys c
e2e_wait_for "Enter path to copy to:"
e2e_keys -l "SUB"
e2e_keys Enter
wait_until 10 test -f "$work/SUB/B.TXT"
e2e_wait_for_regex "^ B\\.TXT +│"   # untagged once copied
for f in A.TXT B.TXT; do
  cmp "$work/$f" "$work/SUB/$f" || fail "$f copied differs"
  [ "$(stamp "$work/$f")" = "$(stamp "$work/SUB/$f")" ] || fail "$f copy has another time"
done

# Into SUB (Enter on it opens the Dir menu); there: ".  ROOT", "..", A.TXT, B.TXT.
e2e_keys Home Enter
e2e_wait_for "[D] change Dir"
e2e_keys Enter
e2e_wait_for ".  ROOT"
e2e_keys Down Down Space
e2e_wait_for_regex "^ A\\.TXT .*◄"
e2e_keys f
e2e_wait_for "[M]ove   tagged files"
e2e_keys m
e2e_wait_for "Enter path to move files to:"
e2e_keys -l '\'
e2e_keys Enter
e2e_wait_for "File Exist!  Overwrite? (y/n)"
e2e_keys y
wait_until 10 test ! -e "$work/SUB/A.TXT"
e2e_wait_for_regex "^ B\\.TXT"     # the list read again: B.TXT moved up a slot
e2e_screen | grep -q "A\\.TXT" && fail "the moved A.TXT is still listed"
cmp "$work/A.TXT" "$E2E_TMP/A.orig" || fail "the moved A.TXT differs"
[ "$(stamp "$work/A.TXT")" = "$(stamp "$E2E_TMP/A.orig")" ] || fail "the moved A.TXT has another time"

# Alt-D on B.TXT (row 7): asked on row 1, then gone and marked deleted.
e2e_keys Down Down
e2e_keys M-d
e2e_wait_for "DELETE  FILE?  (y/n)"
e2e_keys y
wait_until 10 test ! -e "$work/SUB/B.TXT"
e2e_wait_for_regex "^ B\\.TXT +▒"

# Back to C:\ through "..", then Alt-R on C.TXT (row 8).
e2e_keys Home Down Enter
e2e_wait_for "[D] change Dir"
e2e_keys Enter
e2e_wait_for "C.TXT"
e2e_keys Down Down Down
e2e_keys M-r
e2e_wait_for " RENAME "
e2e_keys -l "Renamed.txt"
e2e_keys Enter
wait_until 10 test -f "$work/Renamed.txt"
[ ! -e "$work/C.TXT" ] || fail "C.TXT is still there"
e2e_wait_for "RENAMED.TXT"

e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
[ "$(e2e_wait_exit)" = 0 ] || fail "exit code"
echo PASS
