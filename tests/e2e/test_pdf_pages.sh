#!/usr/bin/env bash
# Pages for today's printers. With LPT1 on pdf:PATH, P prints the file under the
# cursor into that PDF; R into OUT.PDF writes pages whose text (pdftotext) is
# the lines that R into OUT.PRN writes as the stream.
source "$(dirname "$0")/lib.sh"

command -v pdftotext >/dev/null || fail "needs pdftotext: apt-get install poppler-utils"

work="$E2E_TMP/work"
data="$E2E_TMP/data"
mkdir -p "$work" "$data"
# A heading, an empty line, an indented line and box characters (code page 437).
printf 'Report\n\n  indented line\n\304\304\304 box \263\n' > "$work/A.TXT"
printed="$E2E_TMP/printed.pdf"

# The text of a PDF, or of a stream file, as lines without trailing blanks.
pdf_lines() { pdftotext -layout -enc UTF-8 "$1" - | tr -d '\f' | sed -e 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }
stream_lines() { iconv -f CP437 -t UTF-8 "$1" | tr -d '\r\f' | sed -e 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

redirect_to() {
  e2e_keys Home Down Down r
  e2e_wait_for "Enter Filename to Redirect"
  e2e_keys -l "$1"
  e2e_keys Enter
  e2e_wait_for "$1"   # the list is read again and shows the new file
}

e2e_start "$work" "MIRVDATA=$data" "QUENVARIL_LPT1=pdf:$printed"
e2e_wait_for "Press a key"
e2e_keys x
e2e_wait_for "A.TXT"
# Slots down column 1: ".  ROOT", "..", A.TXT.
e2e_keys Home Down Down p
e2e_wait_for "[R]edirect to file"
e2e_keys p
e2e_wait_gone "[R]edirect to file"   # the name box over the cursor's file comes
e2e_keys Enter
for _ in $(seq 100); do [ -s "$printed" ] && break; sleep 0.05; done
[ -s "$printed" ] || fail "P wrote no $printed"

redirect_to OUT.PRN
redirect_to OUT.PDF

expected="$(stream_lines "$work/OUT.PRN")"
[ "$expected" = "$(printf 'Report\n\n  indented line\n─── box │')" ] || fail "the stream: $expected"
[ "$(pdf_lines "$work/OUT.PDF")" = "$expected" ] || fail "OUT.PDF: $(pdf_lines "$work/OUT.PDF")"
[ "$(pdf_lines "$printed")" = "$expected" ] || fail "pdf:PATH: $(pdf_lines "$printed")"

e2e_keys q
e2e_wait_for "Quit Quenvaril?"
e2e_keys y
[ "$(e2e_wait_exit)" = 0 ] || fail "exit code"
echo PASS
