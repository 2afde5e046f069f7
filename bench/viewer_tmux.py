#!/usr/bin/env python3
"""Times the viewer and less in 80 x 25 tmux panes; run through compare_viewer.sh.

Every figure is from a key sent to the pane until tmux's copy of the screen
shows the expected rows, so it holds the terminal round trip; the one-line move
of each program is given as its baseline (key, frame and polling alone).
"""
import os
import statistics
import subprocess
import sys
import time

BIN, WORK, SOCK = sys.argv[1:4]
RUNS = 5
WORDS = "the of printer line page margin end format alpha beta gamma and text file".split()


def line(k):
    """Line k (1-based) of the 100 MB block, as a function so no run keeps the text;
    at most 79 characters, so neither program cuts it."""
    words = " ".join(WORDS[(k * 31 + j * 17) % len(WORDS)] for j in range((k * 7) % 15))
    return f"{k:08d} {words}"[:79].rstrip()


def write_block(path, megabytes):
    """Writes lines until the size is reached; answers the number of lines."""
    k, size, chunk = 0, 0, []
    with open(path, "w") as f:
        while size < megabytes * 1_000_000:
            k += 1
            s = line(k) + "\n"
            chunk.append(s)
            size += len(s)
            if len(chunk) == 100_000:
                f.write("".join(chunk))
                chunk = []
        f.write("".join(chunk))
    return k


def tmux(*args):
    return subprocess.run(["tmux", "-L", SOCK, "-f", "/dev/null", *args],
                          capture_output=True, text=True, check=False).stdout


def rows(win):
    return tmux("capture-pane", "-p", "-t", win).split("\n")


def wait_rows(win, want, limit=180):
    """Waits until the pane shows want ({row: text}); answers when it did."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        shown = rows(win)
        now = time.monotonic()
        if all(len(shown) > r and shown[r].rstrip() == text for r, text in want.items()):
            return now
        time.sleep(0.0005)
    sys.exit(f"{win}: the screen never showed {want}\n" + "\n".join(rows(win)))


def wait_text(win, text, limit=30):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if any(text in r for r in rows(win)):
            return
        time.sleep(0.01)
    sys.exit(f"{win}: the screen never showed {text!r}\n" + "\n".join(rows(win)))


def timed(win, keys, want, repeat=1):
    """Milliseconds from sending keys (repeat times each) to the screen showing want."""
    start = time.monotonic()
    args = ["send-keys", "-t", win] + (["-N", str(repeat)] if repeat > 1 else []) + list(keys)
    tmux(*args)
    return (wait_rows(win, want) - start) * 1000


def window(name, directory, command):
    tmux("new-window", "-d", "-t", "bench", "-n", name, "-c", directory,
         f"exec env TERM=xterm-256color LANG=C.UTF-8 LESS= LESSOPEN= {command}")
    return f"bench:{name}"


def view(name, directory, data):
    """The program in directory, its one file open in the viewer."""
    win = window(name, directory, f"MIRVDATA={data} {BIN}")
    wait_text(win, "Press a key")
    tmux("send-keys", "-t", win, "x")
    wait_text(win, "BIG.TXT")
    tmux("send-keys", "-t", win, "Down", "Down", "v")
    wait_text(win, "[V]iew file")
    tmux("send-keys", "-t", win, "v")
    wait_rows(win, {0: line(1)})
    return win


def peak_kib(win):
    pid = tmux("display", "-p", "-t", win, "#{pane_pid}").strip()
    with open(f"/proc/{pid}/status") as status:
        for entry in status:
            if entry.startswith("VmHWM:"):
                return int(entry.split()[1])
    return -1


def median(values):
    return f"{statistics.median(values):8.1f} ms"


def main():
    data = os.path.join(WORK, "data")
    dirs = {name: os.path.join(WORK, name) for name in ("g1", "m100", "m1")}
    for d in [data, *dirs.values()]:
        os.makedirs(d)
    block = os.path.join(dirs["m100"], "BIG.TXT")
    n = write_block(block, 100)
    with open(block, "rb") as src, open(os.path.join(dirs["g1"], "BIG.TXT"), "wb") as dst:
        text = src.read()
        for _ in range(10):
            dst.write(text)
    n1 = write_block(os.path.join(dirs["m1"], "BIG.TXT"), 1)
    gigabyte = os.path.join(dirs["g1"], "BIG.TXT")
    subprocess.run(["cat", gigabyte, block], stdout=subprocess.DEVNULL, check=True)
    print(f"1 GB file: {os.path.getsize(gigabyte)} bytes, {10 * n} lines; "
          f"100 MB file: {n} lines")

    tmux("new-session", "-d", "-s", "bench", "-x", "80", "-y", "25", "sleep 100000")
    tmux("set", "-g", "status", "off")

    # End and Home on 1 GB: the last 23 lines on rows 0 to 22, row 23 empty.
    end_view = {0: line(n - 22), 22: line(n), 23: ""}
    top = {0: line(1), 1: line(2)}
    win = view("qv1g", dirs["g1"], data)
    ends, homes, downs = [], [], []
    for _ in range(RUNS):
        downs.append(timed(win, ["Down"], {0: line(2)}))
        timed(win, ["Up"], top)
        ends.append(timed(win, ["End"], end_view))
        homes.append(timed(win, ["Home"], top))
    print("\nEnd on 1 GB (median of %d; goal under 20 ms)" % RUNS)
    print(f"  quenvaril End                {median(ends)}")
    print(f"  quenvaril Home back          {median(homes)}")
    print(f"  quenvaril Down (baseline)    {median(downs)}")
    for _ in range(200):
        tmux("send-keys", "-t", win, "PgDn")
    wait_rows(win, {0: line(1 + 24 * 200)})
    peak_1g = peak_kib(win)

    # less: from its start to the last line shown (+G is its End at start-up).
    less_last = {0: line(n - 23), 23: line(n), 24: "BIG.TXT (END)"}
    for flags, runs in (("-n -S +G", RUNS), ("-S +G", 1)):
        times = []
        for i in range(runs):
            start = time.monotonic()
            lw = window(f"less{len(flags)}{i}", dirs["g1"], f"less {flags} BIG.TXT")
            times.append((wait_rows(lw, less_last) - start) * 1000)
            if flags == "-n -S +G":
                homes_less = timed(lw, ["g"], top)
        label = f"less {flags} (start to end)"
        print(f"  {label:29}{median(times)}")
    print(f"  less -n -S g back              {homes_less:8.1f} ms")
    starts = []
    for i in range(RUNS):
        start = time.monotonic()
        lw = window(f"lessstart{i}", dirs["g1"], "less -n -S BIG.TXT")
        starts.append((wait_rows(lw, top) - start) * 1000)
    print(f"  less -n -S start (baseline) {median(starts)}")

    # Paging down through 100 MB in batches of type-ahead.
    pages = (n - 48) // 24
    batch = 1000
    print(f"\nPage down through 100 MB: {pages} pages of 24 lines")
    for name, key in (("quenvaril PgDn", "PgDn"), ("less -n -S f", "f")):
        if key == "PgDn":
            pw = view("qvpage", dirs["m100"], data)
        else:
            pw = window("lesspage", dirs["m100"], "less -n -S BIG.TXT")
            wait_rows(pw, top)
        done, elapsed = 0, 0.0
        while done < pages:
            step = min(batch, pages - done)
            done += step
            elapsed += timed(pw, [key], {0: line(1 + 24 * done)}, repeat=step)
        print(f"  {name:22} {done / elapsed * 1000:10.0f} pages/s  "
              f"({100 / elapsed * 1000:6.1f} MB/s, {elapsed / 1000:.2f} s)")

    # Peak memory while viewing.
    mw = view("qv1m", dirs["m1"], data)
    timed(mw, ["End"], {0: line(n1 - 22), 22: line(n1)})
    timed(mw, ["Home"], top)
    for _ in range(20):
        tmux("send-keys", "-t", mw, "PgDn")
    wait_rows(mw, {0: line(1 + 24 * 20)})
    print("\nPeak memory while viewing (VmHWM)")
    print(f"  quenvaril, 1 MB file     {peak_kib(mw):8d} KiB")
    print(f"  quenvaril, 1 GB file     {peak_1g:8d} KiB")


main()
