#!/usr/bin/env python3
"""Draws the resource files that ship for generated VB projects (main/assets/vbproject):
POINT06.ICO, frmMain.frx (that icon as a form's Icon property), and the Graphics folder with the
step pictures and the four step animations. Plain Python, no imaging library: the files are
small and drawn from simple shapes, so they are rebuilt byte for byte by running this again.

    python3 tests/main/codegen/project/make_vbproject_assets.py main/assets/vbproject
"""
import math
import os
import struct
import sys

# ---------------------------------------------------------------- drawing on an RGB canvas


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c, fill=True):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if fill or x in (x0, x1) or y in (y0, y1):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, thick=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dy in range(thick):
                for dx in range(thick):
                    self.put(x + dx - thick // 2, y + dy - thick // 2, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)


WHITE, BLACK = (255, 255, 255), (0, 0, 0)
SILVER, GREY, DARK = (192, 192, 192), (128, 128, 128), (64, 64, 64)
NAVY, BLUE, TEAL = (0, 0, 128), (0, 0, 255), (0, 128, 128)
GREEN, DKGREEN, RED, YELLOW = (0, 192, 0), (0, 128, 0), (224, 0, 0), (255, 255, 0)

# ---------------------------------------------------------------- BMP (24-bit, bottom-up)


def bmp(canvas):
    row = (canvas.w * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(canvas.h)):
        line = bytearray()
        for (r, g, b) in canvas.px[y]:
            line += bytes((b, g, r))
        data += line + b"\0" * (row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    return header + info + bytes(data)

# ---------------------------------------------------------------- ICO (16-colour images with masks)


PALETTE16 = [BLACK, (128, 0, 0), DKGREEN, (128, 128, 0), NAVY, (128, 0, 128), TEAL, SILVER,
             GREY, RED, GREEN, YELLOW, BLUE, (255, 0, 255), (0, 255, 255), WHITE]


def icon_image(canvas, transparent):
    """One 4-bit icon image: BITMAPINFOHEADER (double height), palette, XOR bits, AND mask."""
    w, h = canvas.w, canvas.h
    xor_row = ((w * 4 + 31) // 32) * 4
    and_row = ((w + 31) // 32) * 4
    xor, mask = bytearray(), bytearray()
    for y in reversed(range(h)):
        line = bytearray(xor_row)
        bits = bytearray(and_row)
        for x in range(w):
            c = canvas.px[y][x]
            if c == transparent:
                index = 0
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                index = PALETTE16.index(c)
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        xor += line
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE16)
    return info + palette + bytes(xor) + bytes(mask)


def ico(images):
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for (canvas, blob) in images:
        entries += struct.pack("<BBBBHHII", canvas.w % 256, canvas.h % 256, 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
        blobs += blob
    return head + entries + blobs


MAGENTA_KEY = (1, 2, 3)   # never a palette colour: marks the transparent pixels


def draw_icon(size):
    """A database drum with a pointing arrow: the data-entry program the project becomes."""
    c = Canvas(size, size, MAGENTA_KEY)
    s = size / 32.0
    c.rect(round(4 * s), round(8 * s), round(21 * s), round(26 * s), TEAL)
    for y, col in ((8, (0, 255, 255)), (26, NAVY)):
        for x in range(round(4 * s), round(22 * s)):
            c.put(x, round(y * s), col)
    for k in (13, 18, 22):
        c.line(round(4 * s), round(k * s), round(21 * s), round(k * s), WHITE)
    c.rect(round(4 * s), round(6 * s), round(21 * s), round(8 * s), (0, 255, 255))
    # the arrow
    c.line(round(30 * s), round(30 * s), round(17 * s), round(17 * s), BLACK, max(1, round(2 * s)))
    c.line(round(17 * s), round(17 * s), round(24 * s), round(17 * s), BLACK, max(1, round(2 * s)))
    c.line(round(17 * s), round(17 * s), round(17 * s), round(24 * s), BLACK, max(1, round(2 * s)))
    c.line(round(29 * s), round(29 * s), round(18 * s), round(18 * s), YELLOW)
    return c


def frx_icon(icon_bytes):
    """A form's Icon property as VB keeps it: size + 8, "lt\\0\\0", size, then the .ico file."""
    return struct.pack("<I4sI", len(icon_bytes) + 8, b"lt\0\0", len(icon_bytes)) + icon_bytes

# ---------------------------------------------------------------- GIF89a (animated, looping)


def lzw(indices, min_code_size=8):
    """LZW with a clear code often enough that every code stays 9 bits wide."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    codes = []
    run = 0
    for i in indices:
        if run == 0:
            codes.append(clear)
        codes.append(i)
        run += 1
        if run == 250:
            run = 0
    codes.append(end)
    out, acc, nbits = bytearray(), 0, 0
    for code in codes:
        acc |= code << nbits
        nbits += 9
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
    if nbits:
        out.append(acc & 0xFF)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes((len(chunk),)) + chunk
    return bytes((min_code_size,)) + bytes(blocks) + b"\0"


def gif(frames, delay_cs):
    w, h = frames[0].w, frames[0].h
    colours = []
    for f in frames:
        for row in f.px:
            for c in row:
                if c not in colours:
                    colours.append(c)
    assert len(colours) <= 256
    table = colours + [BLACK] * (256 - len(colours))
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", w, h, 0xF7, 0, 0)
    out += b"".join(bytes(c) for c in table)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"   # loop for ever
    for f in frames:
        out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0x04, delay_cs, 0, 0)
        out += struct.pack("<BHHHHB", 0x2C, 0, 0, w, h, 0)
        out += lzw([colours.index(c) for row in f.px for c in row])
    out += b";"
    return bytes(out)


def frames_monitor(n=8):
    """A monitor whose screen is scanned by a moving bar: checking the database."""
    out = []
    for k in range(n):
        c = Canvas(64, 64, WHITE)
        c.rect(8, 6, 55, 43, GREY)
        c.rect(12, 10, 51, 39, NAVY)
        y = 11 + (k * 28) // n
        c.rect(13, y, 50, y + 2, GREEN)
        for i in range(3):
            c.rect(16, 14 + i * 8, 16 + 6 + ((k + i * 3) % 6) * 4, 15 + i * 8, (0, 255, 255))
        c.rect(28, 44, 35, 50, GREY)
        c.rect(18, 51, 45, 54, DARK)
        out.append(c)
    return out


def frames_gear(n=8):
    """A turning gear: reading the data."""
    out = []
    for k in range(n):
        c = Canvas(64, 64, WHITE)
        a0 = k * (2 * math.pi / 8) / n
        for t in range(8):
            a = a0 + t * 2 * math.pi / 8
            cx, cy = 32 + 22 * math.cos(a), 32 + 22 * math.sin(a)
            c.disc(cx, cy, 5, DARK)
        c.disc(32, 32, 20, GREY)
        c.disc(32, 32, 7, WHITE)
        out.append(c)
    return out


def frames_writing(n=8):
    """Pages filling with lines of code: writing the source files."""
    out = []
    for k in range(n):
        c = Canvas(64, 64, WHITE)
        c.rect(14, 6, 49, 57, SILVER)
        c.rect(14, 6, 49, 57, DARK, fill=False)
        for i in range(min(k + 1, n)):
            width = 8 + (i * 7) % 20
            indent = 4 if i % 3 else 0
            c.rect(18 + indent, 10 + i * 6, 18 + indent + width, 11 + i * 6, NAVY if i % 2 else DKGREEN)
        out.append(c)
    return out


def frames_rocket(n=8):
    """A small rocket lifting off: the application starts."""
    out = []
    for k in range(n):
        c = Canvas(64, 64, WHITE)
        y = 40 - k * 4
        c.rect(28, y, 35, y + 14, SILVER)
        c.line(28, y, 31, y - 5, RED, 2)
        c.line(35, y, 32, y - 5, RED, 2)
        c.rect(25, y + 10, 27, y + 14, RED)
        c.rect(36, y + 10, 38, y + 14, RED)
        for f in range(3 + k % 3):
            c.put(30 + (f % 4), y + 16 + f, YELLOW)
            c.put(33 - (f % 4), y + 16 + f, (255, 128, 0))
        c.rect(4, 58, 59, 59, DARK)
        out.append(c)
    return out


def step_picture(kind):
    c = Canvas(16, 16, WHITE)
    c.rect(1, 1, 14, 14, GREY, fill=False)
    c.rect(2, 2, 13, 13, DARK, fill=False)
    if kind == "pass":
        c.line(4, 8, 6, 11, DKGREEN, 2)
        c.line(6, 11, 11, 4, DKGREEN, 2)
    elif kind == "fail":
        c.line(4, 4, 11, 11, RED, 2)
        c.line(11, 4, 4, 11, RED, 2)
    return c


def main(target):
    graphics = os.path.join(target, "Graphics")
    os.makedirs(graphics, exist_ok=True)
    images = []
    for size in (32, 16):
        canvas = draw_icon(size)
        images.append((canvas, icon_image(canvas, MAGENTA_KEY)))
    icon = ico(images)
    files = {
        "POINT06.ICO": icon,
        "frmMain.frx": frx_icon(icon),
        "Graphics/Pass.bmp": bmp(step_picture("pass")),
        "Graphics/Fail.bmp": bmp(step_picture("fail")),
        "Graphics/EmptyCheckBox.bmp": bmp(step_picture("empty")),
        "Graphics/analyzing_computer_tv_head_md_wht.gif": gif(frames_monitor(), 12),
        "Graphics/gear3_w.gif": gif(frames_gear(), 10),
        "Graphics/tn_comp10.gif": gif(frames_writing(), 20),
        "Graphics/Dragon-04.gif": gif(frames_rocket(), 12),
    }
    for name, data in files.items():
        with open(os.path.join(target, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "main/assets/vbproject")
