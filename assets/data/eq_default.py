#!/usr/bin/env python3
"""Writes the equalizer's default curve, Maps/EQ - default.fnv: unity gain (0.5) at every frequency.

The equalizer's maps store their point times in Hz. An .fnv state is little-endian: kind (7, the
equalizer's map), version 2 and the point count as int32; per point the time from the previous point
and the value as float64, the tension as float32, then curve, arp and two spare bytes; then the
settings block: sync and three spare bytes, enabled (int32 -1) and the decay point and sustain loop
start and end (int32 -1, none).

    assets/data/eq_default.py "assets/data/Maps/EQ - default.fnv"
"""
import struct
import sys

KIND_EQ_MAP = 7
VERSION = 2
UNITY = 0.5
LAST_HZ = 2147483647.0  # the map's open end: every rate's half lies before it
POINTS = ((0.0, UNITY), (LAST_HZ, UNITY))


def main(path):
    out = struct.pack('<iii', KIND_EQ_MAP, VERSION, len(POINTS))
    previous = 0.0
    for hz, value in POINTS:
        out += struct.pack('<ddfBBBB', hz - previous, value, 0.0, 0, 0, 0, 0)
        previous = hz
    out += struct.pack('<BBBBiiii', 0, 0, 0, 0, -1, -1, -1, -1)
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1])
