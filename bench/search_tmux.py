#!/usr/bin/env python3
"""Times a search for a string absent from 1 GB: the viewer's, grep's and less's,
in one run; run through compare_search.sh.

The file is in the page cache. grep is timed as a process; the viewer and less
in 80 x 25 tmux panes, from the keys (or the start) until the screen says the
text was not found, so their figures hold the terminal round trip (a one-line
move and less's start are given as baselines).
"""
import os
import statistics
import subprocess
import sys
import time

BIN, WORK, SOCK = sys.argv[1:4]
RUNS = 5
ABSENT = "quokka-zebra"
WORDS = "the of printer line page margin end format alpha beta gamma and text file".split()


def line(k):
    words = " ".join(WORDS[(k * 31 + j * 17) % len(WORDS)] for j in range((k * 7) % 15))
    return f"{k:08d} {words}"[:79].rstrip()


def write_gigabyte(path):
    """100 MB of numbered lines, ten times over; answers the first line."""
    block, size, k = [], 0, 0
    while size < 100_000_000:
        k += 1
        s = line(k) + "\n"
        block.append(s)
        size += len(s)
    text = "".join(block).encode()
    with open(path, "wb") as f:
        for _ in range(10):
            f.write(text)
    return line(1)


def tmux(*args):
    return subprocess.run(["tmux", "-L", SOCK, "-f", "/dev/null", *args],
                          capture_output=True, text=True, check=False).stdout


def rows(win):
    return tmux("capture-pane", "-p", "-t", win).split("\n")


def wait_for(win, test, limit=120):
    """Waits until test(rows) holds; answers when it did."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        shown = rows(win)
        now = time.monotonic()
        if test(shown):
            return now
        time.sleep(0.0005)
    sys.exit(f"{win}: the screen never showed what was waited for\n" + "\n".join(rows(win)))


def showing(text):
    return lambda shown: any(text in r for r in shown)


def window(name, directory, command):
    tmux("new-window", "-d", "-t", "bench", "-n", name, "-c", directory,
         f"exec env TERM=xterm-256color LANG=C.UTF-8 LESS= LESSOPEN= {command}")
    return f"bench:{name}"


def median_ms(values):
    return statistics.median(values) * 1000


def report(name, seconds, megabytes):
    print(f"  {name:34} {median_ms(seconds):8.1f} ms  {megabytes / statistics.median(seconds):8.0f} MB/s")


def main():
    data, files = os.path.join(WORK, "data"), os.path.join(WORK, "files")
    os.makedirs(data)
    os.makedirs(files)
    big = os.path.join(files, "BIG.TXT")
    first = write_gigabyte(big)
    subprocess.run(["cat", big], stdout=subprocess.DEVNULL, check=True)
    megabytes = os.path.getsize(big) / 1_000_000
    print(f"Search for a string absent from {megabytes:.0f} MB (median of {RUNS})")

    for flags in ("-c", "-ci"):
        times = []
        for _ in range(RUNS):
            start = time.monotonic()
            subprocess.run(["grep", flags, ABSENT, big], stdout=subprocess.DEVNULL, check=False)
            times.append(time.monotonic() - start)
        report(f"grep {flags}", times, megabytes)

    tmux("new-session", "-d", "-s", "bench", "-x", "80", "-y", "25", "sleep 100000")
    tmux("set", "-g", "status", "off")

    win = window("qv", files, f"MIRVDATA={data} {BIN}")
    wait_for(win, showing("Press a key"))
    tmux("send-keys", "-t", win, "x")
    wait_for(win, showing("BIG.TXT"))
    tmux("send-keys", "-t", win, "Down", "Down", "v")
    wait_for(win, showing("[V]iew file"))
    tmux("send-keys", "-t", win, "v")
    wait_for(win, lambda shown: shown[0].rstrip() == first)
    searches, downs = [], []
    for _ in range(RUNS):
        start = time.monotonic()
        tmux("send-keys", "-t", win, "Down")
        downs.append(wait_for(win, lambda shown: shown[0].rstrip() == line(2)) - start)
        tmux("send-keys", "-t", win, "Up")
        wait_for(win, lambda shown: shown[0].rstrip() == first)
        tmux("send-keys", "-t", win, "/")
        wait_for(win, showing("Find:"))
        tmux("send-keys", "-t", win, "-l", ABSENT)
        wait_for(win, showing("Find: " + ABSENT))
        start = time.monotonic()
        tmux("send-keys", "-t", win, "Enter")
        searches.append(wait_for(win, lambda shown: shown[24].startswith(" Not found")) - start)
        tmux("send-keys", "-t", win, "Down")
        wait_for(win, lambda shown: not shown[24].startswith(" Not found"))
        tmux("send-keys", "-t", win, "Up")
    report("quenvaril / (ignores case)", searches, megabytes)

    for flags in ("-n", "-n -i"):
        times = []
        for i in range(RUNS):
            start = time.monotonic()
            lw = window(f"less{len(flags)}{i}", files, f"less {flags} +/{ABSENT} BIG.TXT")
            times.append(wait_for(lw, showing("Pattern not found")) - start)
        report(f"less {flags} +/{ABSENT}", times, megabytes)

    starts = []
    for i in range(RUNS):
        start = time.monotonic()
        lw = window(f"lessstart{i}", files, "less -n BIG.TXT")
        starts.append(wait_for(lw, lambda shown: shown[0].rstrip() == first) - start)
    print(f"  {'quenvaril Down (baseline)':34} {median_ms(downs):8.1f} ms")
    print(f"  {'less -n start (baseline)':34} {median_ms(starts):8.1f} ms")


main()
