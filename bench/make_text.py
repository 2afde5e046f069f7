#!/usr/bin/env python3
"""Writes a text of SIZE_MB x 10^6 bytes to PATH: lines of 0 to 13 words, one
in ten opening with a tab. The same seed gives the same text every time.
Usage: bench/make_text.py PATH SIZE_MB"""
import random
import sys

random.seed(1)
words = ['alpha', 'beta', 'gamma', 'the', 'of', 'printer', 'line', 'page', 'margin,', 'end.',
         'x', 'format']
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
        s = ('\n'.join(chunk) + '\n')[:target - size]
        f.write(s)
        size += len(s)
