# The two texts the benches print, sourced by them:
#   bench_texts DIR MB   makes DIR/generated.txt and DIR/real.txt of MB x 10^6 bytes each.
# generated.txt: lines of random words, one in ten opened by a tab (make_text.py).
# real.txt: the machine's licence texts and C headers, repeated.

bench_texts_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

bench_generated_text() {  # FILE MB
    python3 "$bench_texts_dir/make_text.py" "$1" "$2"
}

bench_real_text() {  # FILE MB
    local seed
    seed=$(mktemp)
    find -L /usr/share/common-licenses -maxdepth 1 -type f -print0 2>/dev/null | sort -z |
        xargs -0 -r cat >"$seed"
    find /usr/include -maxdepth 1 -name '*.h' -type f -print0 | sort -z | xargs -0 -r cat >>"$seed"
    if [ ! -s "$seed" ]; then
        rm -f "$seed"
        echo "no licence texts or C headers on this machine" >&2
        return 1
    fi
    python3 - "$1" "$2" "$seed" <<'PY'
import sys
target = int(sys.argv[2]) * 1000 * 1000
seed = open(sys.argv[3], 'rb').read()
with open(sys.argv[1], 'wb') as f:
    size = 0
    while size < target:
        piece = seed[:target - size]
        f.write(piece)
        size += len(piece)
PY
    rm -f "$seed"
}

bench_texts() {  # DIR MB
    bench_generated_text "$1/generated.txt" "$2"
    bench_real_text "$1/real.txt" "$2"
}
