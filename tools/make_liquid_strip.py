#!/usr/bin/env python3
"""Writes docs/liquids.png: how a released pool pours, as a strip of frames 0.25 s apart.

Run from the repository root after a Release build: python3 tools/make_liquid_strip.py
(optionally --out FILE, --binary PATH). Each row is one mission played headless from its
winning replay, from the pull of its pool's pin on; each frame is the pour's part of the screen at
half size. Uses only the standard library: the screenshots are read and the strip written as
plain 8-bit RGBA PNGs.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, ".."))

# (mission, first frame at, frame count, world box x0, x1, y top, y bottom)
ROWS = [
    (2, 1.0, 12, -2.3, 3.1, 5.9, -7.1),
    (10, 3.0, 12, -0.3, 5.1, 3.9, -6.4),
]
STEP = 0.25
PX = 100  # virtual px per world unit
W, H = 1080, 1920
GAP = 6
BACK = (20, 22, 32, 255)


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, w, h = 8, [], 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour == 6 and interlace == 0, "only 8-bit RGBA screenshots"
        elif kind == b"IDAT":
            idat.append(body)
    raw = zlib.decompress(b"".join(idat))
    stride = w * 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(4, stride):
                line[i] = (line[i] + line[i - 4]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for i in range(stride):
                left = line[i - 4] if i >= 4 else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - 4] if i >= 4 else 0
                b = prev[i]
                c = prev[i - 4] if i >= 4 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def crop_half(rows, x0, y0, x1, y1):
    """The box [x0, x1) x [y0, y1) of the screen at half size (each pixel the mean of four)."""
    out = []
    for y in range(y0, y1 - 1, 2):
        a, b = rows[y], rows[y + 1]
        line = bytearray()
        for x in range(x0, x1 - 1, 2):
            i = x * 4
            for k in range(4):
                line.append((a[i + k] + a[i + 4 + k] + b[i + k] + b[i + 4 + k] + 2) >> 2)
        out.append(line)
    return out


def shot(binary, mission, seconds, path, data_dir):
    replay = os.path.join(REPO, "resources", "replays", "mission_%d_win.json" % mission)
    subprocess.run([binary, "--headless", "--mission", str(mission), "--replay", replay, "--seconds",
                    "%.3f" % seconds, "--screenshot", path, "--data-dir", data_dir],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    out = os.path.join(REPO, "docs", "liquids.png")
    binary = os.path.join(REPO, "build", "release", "sluice")
    args = sys.argv[1:]
    while args:
        a = args.pop(0)
        if a == "--out":
            out = args.pop(0)
        elif a == "--binary":
            binary = args.pop(0)
        else:
            sys.exit("usage: make_liquid_strip.py [--out FILE] [--binary PATH]")
    strips = []
    with tempfile.TemporaryDirectory() as tmp:
        for mission, t0, count, wx0, wx1, wy0, wy1 in ROWS:
            x0, x1 = int(W / 2 + wx0 * PX), int(W / 2 + wx1 * PX)
            y0, y1 = int(H / 2 - wy0 * PX), int(H / 2 - wy1 * PX)
            frames = []
            for k in range(count):
                path = os.path.join(tmp, "m%d_%d.png" % (mission, k))
                # A fresh data directory each time: every run starts from the same store.
                shot(binary, mission, t0 + k * STEP, path, os.path.join(tmp, "data_%d_%d" % (mission, k)))
                frames.append(crop_half(read_png(path)[2], x0, y0, x1, y1))
                print("mission %d at %.2f s" % (mission, t0 + k * STEP))
            strips.append(frames)
    width = max(sum(len(f[0]) // 4 for f in frames) + GAP * (len(frames) + 1) for frames in strips)
    rows = []
    pad = bytearray(BACK) * GAP
    for frames in strips:
        rows.extend(bytearray(BACK) * width for _ in range(GAP))
        for y in range(len(frames[0])):
            line = bytearray(pad)
            for f in frames:
                line += f[y] + pad
            line += bytearray(BACK) * (width - len(line) // 4)
            rows.append(line)
    rows.extend(bytearray(BACK) * width for _ in range(GAP))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    write_png(out, width, len(rows), rows)
    print("wrote %s (%d x %d)" % (out, width, len(rows)))


if __name__ == "__main__":
    main()
