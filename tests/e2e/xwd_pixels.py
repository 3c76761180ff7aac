"""Finds coloured pixels in a region of an X screenshot (xwd -root): what the
input method test reads the pre-edit's drawing from.

  xwd_pixels.py FILE X Y W H box COLOURS    bounding box of the colours: x0 y0 x1 y1
  xwd_pixels.py FILE X Y W H count COLOURS  how many pixels have them

COLOURS is RRGGBB, or LOW:HIGH (RRGGBB:RRGGBB) for every colour whose red,
green and blue each lie between those of LOW and HIGH (the edges of glyphs
drawn with antialiasing). Prints "none" where no pixel has the colours. Reads the ZPixmap format of a
24-bit TrueColor screen, as xwd writes it from Xvfb (24 or 32 bits a pixel).
"""

import struct
import sys


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    header_size = struct.unpack(">I", data[:4])[0]
    fields = struct.unpack(">25I", data[:100])
    (_, version, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit,
     _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask,
     blue_mask, _bits_rgb, _entries, ncolors) = fields[:20]
    step = bits_per_pixel // 8  # lines may be padded beyond width * step
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32) or step not in (3, 4):
        sys.exit(f"{path}: not a ZPixmap xwd file of a TrueColor screen")
    start = header_size + ncolors * 12
    little = byte_order == 0
    masks = (red_mask, green_mask, blue_mask)
    shifts = [(m & -m).bit_length() - 1 for m in masks]

    def pixel(x, y):
        at = start + y * bytes_per_line + x * step
        value = int.from_bytes(data[at:at + step], "little" if little else "big")
        return tuple((value & m) >> s for m, s in zip(masks, shifts))

    return width, height, pixel


def main():
    path, x, y, w, h, what, colours = sys.argv[1:8]
    x, y, w, h = int(x), int(y), int(w), int(h)
    low, _, high = colours.partition(":")
    low = tuple(int(low[i:i + 2], 16) for i in (0, 2, 4))
    high = tuple(int(high[i:i + 2], 16) for i in (0, 2, 4)) if high else low
    width, height, pixel = read_xwd(path)
    hits = []
    for py in range(max(0, y), min(height, y + h)):
        for px in range(max(0, x), min(width, x + w)):
            c = pixel(px, py)
            if all(lo <= v <= hi for v, lo, hi in zip(c, low, high)):
                hits.append((px, py))
    if what == "count":
        print(len(hits))
    elif what == "box":
        if not hits:
            print("none")
        else:
            print(min(p[0] for p in hits), min(p[1] for p in hits),
                  max(p[0] for p in hits), max(p[1] for p in hits))
    else:
        sys.exit(f"unknown request {what}")


if __name__ == "__main__":
    main()
