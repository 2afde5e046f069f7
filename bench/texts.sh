# The two texts the benches print, sourced by them:
#   bench_texts DIR MB   makes DIR/generated.txt and DIR/real.txt of MB x 10^6 bytes each.
# generated.txt: lines of random words, one in ten opened by a tab.
# real.txt: the machine's licence texts and C headers, repeated.

bench_generated_text() {  # FILE MB
    python3 - "$1" "$2" <<'PY'
import random, sys
random.seed(1)
words = ['alpha','beta','gamma','the','of','printer','line','page','margin,','end.','x','format']
target = int(sys.argv[2]) * 1000 * 1000
with open(sys.argv[1], 'w') as f:
    size = 0
    while size < target:
        chunk = []
        for _ in range(10000):
            line = ' '.join(random.choice(words) for _ in range(random.randint(0, 13)))
            if random.random() < 0.1:
                line = '\t' + line
            chunk.append(line)
        s = '\n'.join(chunk) + '\n'
        f.write(s[:target - size])
        size += min(len(s), target - size)
PY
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
