#!/usr/bin/env python3
"""Synthesises the default impulse of the convolution reverb, Reverb/Default.wav: a medium room.

Sparse early reflections, different in each ear, lead into a dense diffuse tail of independent noise
per channel. The tail decays in three bands, the highs fastest, as air and walls absorb them, and
builds up over its first milliseconds as the reflections thicken. Noise has no modes, so nothing
rings; independent channels give a wide image. Deterministic: the same file on every run.

    assets/data/room.py assets/data/Reverb/Default.wav
"""
import math
import random
import struct
import sys
import wave

RATE = 44100
SECONDS = 2.0
PREDELAY = 0.012       # the first wall, in seconds
BUILD_UP = 0.010       # time constant of the tail's build-up
FADE_OUT = 0.050       # the last moment, faded so that the cut is not heard
CROSSOVERS = (500.0, 4000.0)  # Hz, between the three decay bands
RT60 = (1.7, 1.35, 0.7)       # seconds to fall by 60 dB, low, mid and high band
TAIL_LEVEL = 0.35             # of the diffuse tail against the early reflections
PEAK = 0.9


def one_pole(values, hz):
    """A one-pole low-pass at hz."""
    k = 1.0 - math.exp(-2.0 * math.pi * hz / RATE)
    state, out = 0.0, []
    for v in values:
        state += k * (v - state)
        out.append(state)
    return out


def channel(seed):
    rng = random.Random(seed)
    frames = int(RATE * SECONDS)
    noise = [rng.gauss(0.0, 1.0) for _ in range(frames)]
    low = one_pole(noise, CROSSOVERS[0])
    below_high = one_pole(noise, CROSSOVERS[1])
    bands = (low, [b - l for b, l in zip(below_high, low)], [n - b for n, b in zip(noise, below_high)])
    start = int(PREDELAY * RATE)
    out = [0.0] * frames
    for i in range(start, frames):
        t = (i - start) / RATE
        build = 1.0 - math.exp(-t / BUILD_UP)
        fade = min(1.0, (frames - 1 - i) / (FADE_OUT * RATE))
        tail = sum(band[i] * 10.0 ** (-3.0 * t / rt) for band, rt in zip(bands, RT60))
        out[i] = TAIL_LEVEL * tail * build * fade
    # Early reflections: a dozen walls and objects, each a short smeared click, fainter the later.
    for _ in range(12):
        at = PREDELAY + rng.uniform(0.0, 0.035)
        gain = rng.choice((-1.0, 1.0)) * 0.8 * 10.0 ** (-3.0 * (at - PREDELAY) / RT60[1]) * rng.uniform(0.4, 1.0)
        first = int(at * RATE)
        for j, w in enumerate((0.25, 1.0, 0.5, 0.2)):
            out[first + j] += gain * w
    return out


def main(path):
    left, right = channel(1), channel(2)
    peak = max(max(abs(v) for v in left), max(abs(v) for v in right))
    rng = random.Random(3)
    frames = bytearray()
    for l, r in zip(left, right):
        for v in (l, r):
            # Triangular dither keeps the quiet end of the tail free of distortion.
            q = round(v * PEAK / peak * 32767 + rng.random() - rng.random())
            frames += struct.pack('<h', max(-32768, min(32767, q)))
    with wave.open(path, 'wb') as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == '__main__':
    main(sys.argv[1])
