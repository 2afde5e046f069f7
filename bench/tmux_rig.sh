# What the benches that drive the program in a tmux pane share, sourced by them:
#   tmux_rig NAME        a scratch folder $work and a tmux server $sock
#                        (qv-NAME-PID), both gone when the script exits
#   tm ARGS...           tmux on that server
#   screen               the text of the pane qv
#   wait_for [-F] TEXT   polls the pane every $wait_poll seconds (0.005) until it
#                        shows TEXT, an extended regular expression or with -F a
#                        fixed text; after $wait_seconds (120) it shows the pane
#                        and ends the script
#   now                  seconds since the epoch, to the nanosecond

tmux_rig() {  # NAME
    work=$(mktemp -d)
    sock="qv-$1-$$"
    trap tmux_rig_cleanup EXIT
}

tmux_rig_cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null || true
    rm -rf "$work"
}

tm() { tmux -L "$sock" -f /dev/null "$@"; }
screen() { tm capture-pane -p -t qv; }

wait_for() {  # [-F] TEXT
    local how=-E
    if [ "$1" = -F ]; then
        how=-F
        shift
    fi
    local limit=$(($(date +%s) + ${wait_seconds:-120}))
    while [ "$(date +%s)" -lt "$limit" ]; do
        if screen | grep -q "$how" -- "$1"; then return 0; fi
        sleep "${wait_poll:-0.005}"
    done
    echo "the screen never showed: $1" >&2
    screen >&2
    exit 1
}

now() { date +%s.%N; }
