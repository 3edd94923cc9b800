#!/usr/bin/env python3
"""Writes the PNG fixtures of the reader's tests with an outside encoder (ImageMagick 6), from
sample values that png_files_test.cpp computes the same way. Run it from this folder; the files are
committed, so the tests need neither this script nor the encoder."""
import subprocess

M32 = 0xFFFFFFFF


def sample(x, y, c, limit):
    h = ((x * 2654435761) & M32) ^ ((y * 40503 + 17) & M32) ^ ((c * 0x9E3779B9) & M32)
    return (h >> 7) % limit


# The palette image's colours, red, green, blue, alpha; pixel (x, y) takes colour (x + 3y) mod 5.
PALETTE = [(255, 0, 0, 255), (0, 128, 255, 0), (10, 200, 30, 128), (255, 255, 255, 255), (0, 0, 0, 64)]

# name, width, height, tuple type, channels, maximum value, convert's options
FIXTURES = [
    ("rgb8_interlaced", 13, 11, "RGB", 3, 255,
     ["-define", "png:color-type=2", "-define", "png:bit-depth=8", "-interlace", "PNG"], "PNG24"),
    ("rgba16_interlaced", 9, 7, "RGB_ALPHA", 4, 65535,
     ["-define", "png:color-type=6", "-define", "png:bit-depth=16", "-interlace", "PNG"], "PNG64"),
    ("grey16", 11, 5, "GRAYSCALE", 1, 65535,
     ["-define", "png:color-type=0", "-define", "png:bit-depth=16"], "PNG"),
    ("greyalpha8_interlaced", 7, 6, "GRAYSCALE_ALPHA", 2, 255,
     ["-define", "png:color-type=4", "-define", "png:bit-depth=8", "-interlace", "PNG"], "PNG"),
    ("grey2_interlaced", 10, 9, "GRAYSCALE", 1, 255,
     ["-define", "png:color-type=0", "-define", "png:bit-depth=2", "-interlace", "PNG"], "PNG"),
    # Left to choose, the encoder writes a 4-bit palette with a transparency chunk shorter than it.
    ("palette_alpha", 10, 6, "RGB_ALPHA", 4, 255, [], "PNG"),
]


def value(name, x, y, c, maximum):
    if name.startswith("palette"):
        return PALETTE[(x + 3 * y) % 5][c]
    if name.startswith("grey2"):
        return 85 * sample(x, y, c, 4)
    return sample(x, y, c, maximum + 1)


for name, width, height, tupltype, channels, maximum, options, prefix in FIXTURES:
    size = 2 if maximum > 255 else 1
    body = bytearray()
    for y in range(height):
        for x in range(width):
            for c in range(channels):
                body += value(name, x, y, c, maximum).to_bytes(size, "big")
    header = (f"P7\nWIDTH {width}\nHEIGHT {height}\nDEPTH {channels}\nMAXVAL {maximum}\n"
              f"TUPLTYPE {tupltype}\nENDHDR\n").encode()
    subprocess.run(["convert-im6.q16", "pam:-", "-strip", *options, f"{prefix}:{name}.png"],
                   input=header + bytes(body), check=True)
