#!/usr/bin/env python3
"""Milliseconds from starting a command on an 80 x 25 pseudo-terminal to the
last byte of its first screen: its output from the start, once it holds a
screen's worth of bytes (or the command has ended), until it has been quiet
for a while. Setting up the terminal comes first and is far less.

    first_frame.py [--runs N] DIR COMMAND [ARG...]

Prints the median over the runs. The terminal is xterm-256color in C.UTF-8;
the command's environment is this one's otherwise. A program that waits for
input after its first screen (as the file list does) is ended after it.
"""
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import termios
import time

QUIET_S = 0.25  # output this long quiet ends the first screen
SCREEN_BYTES = 1000  # fewer come before a first screen
LIMIT_S = 20.0


def first_frame_ms(directory, argv):
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(directory)
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
        os.execvpe(argv[0], argv, env)
    last = None
    received = 0
    try:
        while time.monotonic() - start < LIMIT_S:
            ready, _, _ = select.select([fd], [], [], QUIET_S)
            if not ready:
                if received >= SCREEN_BYTES:
                    break
                continue
            try:
                chunk = os.read(fd, 65536)
            except OSError:  # the command ended and closed the terminal
                break
            if not chunk:
                break
            last = time.monotonic()
            received += len(chunk)
    finally:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(pid, 0)
        os.close(fd)
    return (last - start) * 1000 if last is not None else float("nan")


def main():
    args = sys.argv[1:]
    runs = 7
    if args[:1] == ["--runs"]:
        runs = int(args[1])
        args = args[2:]
    directory, argv = args[0], args[1:]
    print(f"{statistics.median(first_frame_ms(directory, argv) for _ in range(runs)):.1f}")


if __name__ == "__main__":
    main()
