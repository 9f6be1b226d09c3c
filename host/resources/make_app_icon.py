#!/usr/bin/env python3
"""Writes app_icon.ico, the application icon: a teal rounded square with a white "T", in the sizes
Windows picks from for its DPI scales and views (16, 20, 24, 32, 40, 48, 64 and 256 pixels),
32-bit colour with alpha. Edges are anti-aliased (each pixel's colour is the average of 4 by 4
samples). The images up to 64 pixels are bitmaps; the 256-pixel one is PNG-compressed, as
Windows Vista and later read it. Also writes app_icon.png, the 256-pixel image alone, for the
Linux desktop entry of the Debian package. Run from this folder after changing the drawing."""

import struct
import zlib

SIZES = [16, 20, 24, 32, 40, 48, 64, 256]
PNG_FROM_SIZE = 256
SAMPLES = 4  # Per pixel and axis.

TEAL = (0x00, 0x86, 0x80)  # red, green, blue
WHITE = (0xFF, 0xFF, 0xFF)


def colour_at(x, y, size):
    """Colour at the point (x, y) of the icon, y counted from the top; None outside the square."""
    radius = size / 5.0
    # Outside the rounded corners.
    cx = min(max(x, radius), size - radius)
    cy = min(max(y, radius), size - radius)
    if (x - cx) ** 2 + (y - cy) ** 2 > radius * radius:
        return None
    unit = size / 16.0
    bar = 3 * unit <= y < 5.5 * unit and 3 * unit <= x < 13 * unit
    stem = 5.5 * unit <= y < 13 * unit and 6.75 * unit <= x < 9.25 * unit
    return WHITE if bar or stem else TEAL


def pixel(x, y, size):
    """Red, green, blue and alpha of pixel (x, y): the samples' average, not premultiplied."""
    totals = [0, 0, 0]
    covered = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            colour = colour_at(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES, size)
            if colour is not None:
                covered += 1
                totals = [t + c for t, c in zip(totals, colour)]
    if not covered:
        return (0, 0, 0, 0)
    red, green, blue = (round(t / covered) for t in totals)
    return (red, green, blue, round(255 * covered / (SAMPLES * SAMPLES)))


def bitmap(size):
    """The image as an icon bitmap: BITMAPINFOHEADER, BGRA rows bottom-up, an empty AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(size)):
        row = bytearray()
        for x in range(size):
            red, green, blue, alpha = pixel(x, y, size)
            row += bytes((blue, green, red, alpha))
        rows.append(bytes(row))
    mask_row = ((size + 31) // 32) * 4
    mask = b"\0" * (mask_row * size)  # Alpha decides; the AND mask keeps every pixel.
    return header + b"".join(rows) + mask


def png(size):
    """The image as a PNG file: 8-bit RGBA, rows top-down."""

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    # Each row as its difference from the row above (filter type 2, "Up"): the icon's rows
    # repeat, which leaves mostly zeros to compress.
    raw = bytearray()
    above = bytes(4 * size)
    for y in range(size):
        row = b"".join(bytes(pixel(x, y, size)) for x in range(size))
        raw.append(2)
        raw += bytes((a - b) & 0xFF for a, b in zip(row, above))
        above = row
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    images = [png(s) if s >= PNG_FROM_SIZE else bitmap(s) for s in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(SIZES, images):
        # A width and height of 0 stand for 256.
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open("app_icon.ico", "wb") as f:
        f.write(out + b"".join(images))
    with open("app_icon.png", "wb") as f:
        f.write(images[SIZES.index(PNG_FROM_SIZE)])


if __name__ == "__main__":
    main()
