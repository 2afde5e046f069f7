#!/usr/bin/env python3
"""Writes the same text twice: PATH.utf8 in UTF-8 (SIZE_MB x 10^6 bytes) and
PATH.cp437 in code page 437. Lines of 0 to 13 words and, one line in two
hundred, a box of three lines drawn with ┌─┐│└┘ and shades; every character
has its own byte in code page 437. The words are common German ones, one in
eight with an umlaut or ß, or with "dense" words that nearly all have one
(then about one byte in ten starts a character of two bytes). The same seed
gives the same text every time.
Usage: bench/make_utf8_text.py PATH SIZE_MB [dense]"""
import random
import sys

random.seed(1)
common = ['der', 'die', 'und', 'in', 'den', 'von', 'zu', 'das', 'mit', 'sich', 'des', 'auf',
          'ist', 'im', 'dem', 'nicht', 'ein', 'eine', 'als', 'auch', 'es', 'an', 'werden',
          'aus', 'er', 'hat', 'dass', 'sie', 'nach', 'wird', 'bei', 'Jahr', 'Seite', 'Zeile',
          'Rand,', 'Ende.', 'für', 'über', 'Grüße', 'Straße']
dense = ['Grüße', 'Straße', 'Köln', 'Jürgen', 'Müller', 'Überweisung', 'für', 'März',
         'Bäcker', 'Öl', 'über', 'schön', 'die', 'und', 'prüfen', 'Größe']
words = dense if sys.argv[3:] == ['dense'] else common
box = ['┌────────────────┐', '│ Summe ░▒▓ 1234 │', '└────────────────┘']
target = int(sys.argv[2]) * 1000 * 1000
with open(sys.argv[1] + '.utf8', 'wb') as utf8, open(sys.argv[1] + '.cp437', 'wb') as cp437:
    size = 0
    while size < target:
        lines = []
        for _ in range(10000):
            if random.random() < 0.005:
                lines.extend(box)
            else:
                lines.append(' '.join(random.choice(words) for _ in range(random.randint(0, 13))))
        whole = ('\n'.join(lines) + '\n').encode('utf-8')
        # Cut between characters, so both files hold the same text.
        piece = whole[:target - size].decode('utf-8', 'ignore')
        utf8.write(piece.encode('utf-8'))
        cp437.write(piece.encode('cp437'))
        size += len(piece.encode('utf-8'))
        if len(piece.encode('utf-8')) < len(whole):
            break
