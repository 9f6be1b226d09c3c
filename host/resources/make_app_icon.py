#!/usr/bin/env python3
"""Writes app_icon.ico, the application icon: a teal rounded square with a white "T", at 16 and
32 pixels, 32-bit colour with alpha. Run from this folder after changing the drawing."""

import struct

TEAL = (0x80, 0x86, 0x00, 0xFF)  # blue, green, red, alpha
WHITE = (0xFF, 0xFF, 0xFF, 0xFF)
CLEAR = (0, 0, 0, 0)


def pixel(x, y, size):
    """Colour of pixel (x, y), y counted from the top."""
    radius = size // 5
    # Outside the rounded corners.
    cx = min(max(x, radius), size - 1 - radius)
    cy = min(max(y, radius), size - 1 - radius)
    if (x - cx) ** 2 + (y - cy) ** 2 > radius * radius:
        return CLEAR
    unit = size / 16.0
    bar = 3 * unit <= y < 5.5 * unit and 3 * unit <= x < 13 * unit
    stem = 5.5 * unit <= y < 13 * unit and 6.75 * unit <= x < 9.25 * unit
    return WHITE if bar or stem else TEAL


def image(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(size)):  # Bottom-up.
        rows.append(b"".join(bytes(pixel(x, y, size)) for x in range(size)))
    mask_row = ((size + 31) // 32) * 4
    mask = b"\0" * (mask_row * size)  # Alpha decides; the AND mask keeps every pixel.
    return header + b"".join(rows) + mask


def main():
    sizes = [16, 32]
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open("app_icon.ico", "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main()
