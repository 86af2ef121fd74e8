#!/usr/bin/env python3
"""Compares two pictures of the same size pixel by pixel.

    scripts/compare_pictures.py BEFORE.png AFTER.png [--tolerance T] [--max-pixels N] [--diff OUT.png]

A pixel counts as changed when one of its channels differs by more than T (default 24 of 255:
what a pixel half covered by another edge of a brick moves by, far less than a face of another
colour or a missing stud). Prints the number of changed pixels, how many of them lie on an edge
(a pixel whose before-picture differs by more than T from a neighbour), the largest change, and
exits 1 when more than N pixels changed (default 250). --diff writes the changed pixels in red
over a grey copy of BEFORE.
"""
import argparse
import sys
import zlib
import struct


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", chunk[:10])
            if depth != 8 or color not in (2, 6):
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA pictures")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += chunk
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--tolerance", type=int, default=24)
    parser.add_argument("--max-pixels", type=int, default=250)
    parser.add_argument("--diff")
    args = parser.parse_args()
    w1, h1, a = read_png(args.before)
    w2, h2, b = read_png(args.after)
    if (w1, h1) != (w2, h2):
        print(f"sizes differ: {w1}x{h1} and {w2}x{h2}")
        return 1
    t = args.tolerance

    def differs(p, q):
        return max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2])) > t

    changed = on_edge = largest = 0
    out = [[(v[0] // 2 + 64,) * 3 for v in row] for row in a] if args.diff else None
    for y in range(h1):
        for x in range(w1):
            p, q = a[y][x], b[y][x]
            d = max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2]))
            largest = max(largest, d)
            if d <= t:
                continue
            changed += 1
            if any(0 <= x + dx < w1 and 0 <= y + dy < h1 and differs(p, a[y + dy][x + dx])
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                on_edge += 1
            if out is not None:
                out[y][x] = (255, 0, 0)
    if out is not None:
        write_png(args.diff, w1, h1, out)
    print(f"{args.after}: {changed} pixels changed by more than {t} "
          f"({on_edge} on edges), largest change {largest}")
    return 1 if changed > args.max_pixels else 0


if __name__ == "__main__":
    sys.exit(main())
