# Shared helpers for the end-to-end tests: the built program in a tmux pane of 80 x 25.
# Usage: source lib.sh; e2e_start DIR ENV...; e2e_wait_for TEXT; e2e_keys KEYS...; e2e_wait_exit

set -euo pipefail
QV_BIN="${1:?usage: test_x.sh path/to/quenvaril}"
E2E_SESSION="qv-e2e-$$-$RANDOM"
E2E_SOCKET="qv-e2e-$$"
E2E_TMP="$(mktemp -d)"
export TMUX=

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server 2>/dev/null || true
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# e2e_next_server: ends this tmux server and names a fresh one for the next
# start, as a new server under the old name can race the old one's exit.
e2e_next_server() {
  e2e_tmux kill-server 2>/dev/null || true
  E2E_SOCKET="qv-e2e-$$-$RANDOM"
}

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_screen >&2 || true
  exit 1
}

# e2e_start WORKDIR [VAR=VALUE ...] [-- ARGUMENT ...]: start the program in WORKDIR.
e2e_start() {
  local dir="$1"
  shift
  local envs=(TERM=xterm-256color LANG=C.UTF-8 "XDG_CONFIG_HOME=$E2E_TMP/config") args="" arg
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    envs+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  for arg in "$@"; do args+=" '$arg'"; done
  e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 -c "$dir" \
    "env ${envs[*]} '$QV_BIN'$args; echo \"exit=\$?\" > '$E2E_TMP/exit'; sleep 30"
}

# e2e_start_job WORKDIR [VAR=VALUE ...]: as e2e_start, with the program a job of
# a job-control shell: alone in the terminal's foreground, so that Ctrl-C and
# Ctrl-Z reach it and not the shell. The terminal's modes from before it starts
# are in $E2E_TMP/modes.before.
e2e_start_job() {
  local dir="$1"
  shift
  local envs=(TERM=xterm-256color LANG=C.UTF-8 "XDG_CONFIG_HOME=$E2E_TMP/config" "$@")
  cat > "$E2E_TMP/job.sh" <<JOB
set -m
trap : INT
cd '$dir'
stty -g > '$E2E_TMP/modes.before'
env ${envs[*]} '$QV_BIN'
echo "exit=\$?" > '$E2E_TMP/exit'
sleep 30
JOB
  e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 "bash '$E2E_TMP/job.sh'"
}

# e2e_tty_modes: the pane's terminal modes now, as stty -g gives them.
e2e_tty_modes() { stty -g < "$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_tty}')"; }

# e2e_pane_flags: whether the pane is in its alternate screen and which mouse
# reports it sends, as "alternate=0 mouse=0000".
e2e_pane_flags() {
  e2e_tmux display -p -t "$E2E_SESSION" \
    'alternate=#{alternate_on} mouse=#{mouse_standard_flag}#{mouse_button_flag}#{mouse_any_flag}#{mouse_sgr_flag}'
}

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

# e2e_row ROW: one row of the pane (0 is the top).
e2e_row() { e2e_screen | sed -n "$(($1 + 1))p"; }
# e2e_expect_row ROW TEXT: the row shows TEXT now.
e2e_expect_row() {
  local got
  got="$(e2e_row "$1")"
  [ "$got" = "$2" ] || fail "row $1 is '$got', not '$2'"
}
# e2e_wait_row ROW TEXT: until the row shows TEXT.
e2e_wait_row() {
  local i
  for ((i = 0; i < 200; i++)); do
    [ "$(e2e_row "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  fail "row $1 never showed '$2'"
}

# e2e_cells: the pane cell by cell, each as character/foreground/background/
# attributes, a blank's foreground left out (no terminal shows it). Redrawing
# may colour a blank's foreground otherwise; what is seen stays the same.
e2e_cells() {
  e2e_tmux capture-pane -e -p -t "$E2E_SESSION" | perl -CS -ne '
    BEGIN { ($fg, $bg, %on) = ("d", "d") }
    sub sgr {
      my @p = split /;/, ($_[0] eq "" ? "0" : $_[0]);
      while (@p) {
        my $n = shift @p;
        if ($n == 0) { ($fg, $bg, %on) = ("d", "d") }
        elsif ($n == 38 || $n == 48) {
          my $v = shift(@p) == 5 ? shift @p : join ",", splice(@p, 0, 3);
          if ($n == 38) { $fg = $v } else { $bg = $v }
        }
        elsif ($n == 39) { $fg = "d" } elsif ($n == 49) { $bg = "d" }
        elsif ($n >= 30 && $n <= 37 || $n >= 90 && $n <= 97) { $fg = $n }
        elsif ($n >= 40 && $n <= 47 || $n >= 100 && $n <= 107) { $bg = $n }
        elsif ($n >= 21 && $n <= 29) { delete $on{$n - 20}; delete $on{2} if $n == 22 }
        else { $on{$n} = 1 }
      }
    }
    chomp;
    my $row = "";
    while (length) {
      if (s/^\e\[([0-9;]*)m//) { sgr($1); next }
      s/^(.)//s;
      my $flags = join "", sort keys %on;
      $row .= ($1 eq " " && $flags !~ /[4579]/ ? " /-" : "$1/$fg") . "/$bg/$flags ";
    }
    print "$row\n"'
}

# e2e_wait_match GREP-FLAG PATTERN SECONDS: wait until grep finds PATTERN on the screen.
e2e_wait_match() {
  local flag="$1" pattern="$2" limit="$3" i
  for ((i = 0; i < limit * 20; i++)); do
    if e2e_screen | grep -q "$flag" -- "$pattern"; then return 0; fi
    sleep 0.05
  done
  fail "screen never showed: $pattern"
}

# e2e_wait_for TEXT [SECONDS]: wait until the screen shows TEXT.
e2e_wait_for() { e2e_wait_match -F "$1" "${2:-10}"; }

# e2e_wait_for_regex REGEX [SECONDS]: likewise for an extended regular expression.
e2e_wait_for_regex() { e2e_wait_match -E "$1" "${2:-10}"; }

# e2e_wait_gone TEXT [SECONDS]: wait until the screen no longer shows TEXT (keys
# typed before the program waits again may be flushed).
e2e_wait_gone() {
  local limit="${2:-10}" i
  for ((i = 0; i < limit * 20; i++)); do
    e2e_screen | grep -qF -- "$1" || return 0
    sleep 0.05
  done
  fail "screen kept showing: $1"
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }

# e2e_click ROW COL [BUTTON]: a press and release at the 0-based cell (SGR mouse report).
e2e_click() {
  local row=$(($1 + 1)) col=$(($2 + 1)) button="${3:-0}"
  e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e'"[<${button};${col};${row}M"
  sleep 0.1
  e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e'"[<${button};${col};${row}m"
  sleep 0.1
}

# e2e_wait_exit [SECONDS]: wait for the program to end; prints its exit code.
e2e_wait_exit() {
  local limit="${1:-10}" i
  for ((i = 0; i < limit * 20; i++)); do
    if [ -f "$E2E_TMP/exit" ]; then
      sed 's/exit=//' "$E2E_TMP/exit"
      return 0
    fi
    sleep 0.05
  done
  fail "the program did not end"
}
