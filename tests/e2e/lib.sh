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

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  e2e_screen >&2 || true
  exit 1
}

# e2e_start WORKDIR [VAR=VALUE ...]: start the program in WORKDIR.
e2e_start() {
  local dir="$1"
  shift
  local envs=(TERM=xterm-256color LANG=C.UTF-8 "$@")
  e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 -c "$dir" \
    "env ${envs[*]} '$QV_BIN'; echo \"exit=\$?\" > '$E2E_TMP/exit'; sleep 30"
}

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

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
