#!/usr/bin/env python3
"""Render the game's SVG sprites through SDL2_image (the same nanosvg path the
game uses) and lay them out on a contact sheet.

    tools/preview_sprites.py                      # docs/sprites_sheet.png
    tools/preview_sprites.py --out /tmp/sprites   # also one PNG per sprite
    tools/preview_sprites.py --only 'hero*' --zoom 3 --sheet /tmp/hero.png

Needs only the SDL2, SDL2_image and SDL2_ttf shared libraries (ctypes).
"""
import argparse
import ctypes as C
import fnmatch
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = os.path.join(ROOT, "resources", "sprites")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


class Rect(C.Structure):
    _fields_ = [("x", C.c_int), ("y", C.c_int), ("w", C.c_int), ("h", C.c_int)]


class Surface(C.Structure):
    _fields_ = [("flags", C.c_uint32), ("format", C.c_void_p), ("w", C.c_int),
                ("h", C.c_int), ("pitch", C.c_int), ("pixels", C.c_void_p),
                ("userdata", C.c_void_p), ("locked", C.c_int),
                ("list_blitmap", C.c_void_p), ("clip_rect", Rect),
                ("map", C.c_void_p), ("refcount", C.c_int)]


class Color(C.Structure):
    _fields_ = [("r", C.c_uint8), ("g", C.c_uint8), ("b", C.c_uint8), ("a", C.c_uint8)]


def _lib(*names):
    for n in names:
        try:
            return C.CDLL(n)
        except OSError:
            pass
    sys.exit("cannot load " + names[0])


sdl = _lib("libSDL2-2.0.so.0", "libSDL2.so")
img = _lib("libSDL2_image-2.0.so.0", "libSDL2_image.so")
ttf = _lib("libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so")
PS = C.POINTER(Surface)
sdl.SDL_CreateRGBSurfaceWithFormat.restype = PS
sdl.SDL_CreateRGBSurfaceWithFormat.argtypes = [C.c_uint32, C.c_int, C.c_int, C.c_int, C.c_uint32]
sdl.SDL_RWFromFile.restype = C.c_void_p
sdl.SDL_RWFromFile.argtypes = [C.c_char_p, C.c_char_p]
sdl.SDL_RWclose.argtypes = [C.c_void_p]
sdl.SDL_FillRect.argtypes = [PS, C.POINTER(Rect), C.c_uint32]
sdl.SDL_UpperBlit.argtypes = [PS, C.POINTER(Rect), PS, C.POINTER(Rect)]
sdl.SDL_FreeSurface.argtypes = [PS]
sdl.SDL_GetError.restype = C.c_char_p
img.IMG_Load.restype = PS
img.IMG_Load.argtypes = [C.c_char_p]
img.IMG_LoadSizedSVG_RW.restype = PS
img.IMG_LoadSizedSVG_RW.argtypes = [C.c_void_p, C.c_int, C.c_int]
img.IMG_SavePNG.argtypes = [PS, C.c_char_p]
ttf.TTF_OpenFont.restype = C.c_void_p
ttf.TTF_OpenFont.argtypes = [C.c_char_p, C.c_int]
ttf.TTF_RenderUTF8_Blended.restype = PS
ttf.TTF_RenderUTF8_Blended.argtypes = [C.c_void_p, C.c_char_p, Color]
ttf.TTF_SizeUTF8.argtypes = [C.c_void_p, C.c_char_p, C.POINTER(C.c_int), C.POINTER(C.c_int)]
ARGB8888 = 0x16362004


def load_sized(path, w, h):
    rw = sdl.SDL_RWFromFile(path.encode(), b"rb")
    s = img.IMG_LoadSizedSVG_RW(rw, w, h)
    sdl.SDL_RWclose(rw)
    return s


def fill(dst, x, y, w, h, rgb):
    r = Rect(x, y, w, h)
    sdl.SDL_FillRect(dst, C.byref(r), 0xFF000000 | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2])


def blit(src, dst, x, y):
    r = Rect(x, y, 0, 0)
    sdl.SDL_UpperBlit(src, None, dst, C.byref(r))


# Sheet sections, in reading order; a sprite goes in the first section it matches.
SECTIONS = [
    ("characters", ["hero*", "goblin*", "princess*"]),
    ("pickups and hazards", ["coin_*", "chest*", "sword*", "rock*", "weight*", "saw*",
                             "toxic*", "*_drop*", "way_point*"]),
    ("puzzle controls", ["pin_*", "bar*", "rope*"]),
    ("level tiles", ["wall_*", "floor_*"]),
    ("hud icons", ["icon_level*", "icon_done*", "icon_try*", "icon_coin.*", "icon_lock.*",
                   "icon_video*", "icon_pause*", "icon_settings*", "icon_music*",
                   "icon_sound*", "icon_vibration*", "icon_store*", "icon_gift*",
                   "icon_home*", "icon_retry*", "icon_next*", "icon_close*",
                   "icon_hint*", "icon_swipe*"]),
    ("buttons and panels", ["button*", "panel*", "ribbon*", "progress*", "spinner*",
                            "light_rays*", "confetti*", "sparkle*", "flame*", "white*"]),
    ("store", ["frame_*", "icon_*"]),
    ("backdrops", ["backdrop*"]),
    ("environments", ["env_*"]),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sheet", default=os.path.join(ROOT, "docs", "sprites_sheet.png"))
    ap.add_argument("--out", help="directory for one PNG per sprite at natural size")
    ap.add_argument("--only", nargs="*", help="glob(s) of sprite names to include")
    ap.add_argument("--zoom", type=float, default=1.0, help="scale for the sheet")
    ap.add_argument("--width", type=int, default=2400, help="sheet width in pixels")
    ap.add_argument("--bg", default="808080", help="sheet background, hex rgb")
    a = ap.parse_args()

    names = sorted(f for f in os.listdir(SPRITES) if f.endswith(".svg"))
    if a.only:
        names = [n for n in names if any(fnmatch.fnmatch(n, g) or fnmatch.fnmatch(n, g + ".svg") for g in a.only)]
    if not names:
        sys.exit("no sprites")
    ttf.TTF_Init()
    font = ttf.TTF_OpenFont(FONT.encode(), 14)
    big = ttf.TTF_OpenFont(FONT.encode(), 22)
    bg = tuple(int(a.bg[i:i + 2], 16) for i in (0, 2, 4))

    failed = []
    sizes = {}
    for n in names:
        s = img.IMG_Load(os.path.join(SPRITES, n).encode())
        if not s:
            failed.append(n)
            print("FAILED", n, sdl.SDL_GetError().decode(), file=sys.stderr)
            continue
        sizes[n] = (s[0].w, s[0].h)
        if a.out:
            os.makedirs(a.out, exist_ok=True)
            img.IMG_SavePNG(s, os.path.join(a.out, n[:-4] + ".png").encode())
        sdl.SDL_FreeSurface(s)

    groups, left = [], [n for n in names if n in sizes]
    for title, globs in SECTIONS:
        g = [n for n in left if any(fnmatch.fnmatch(n, p) for p in globs)]
        left = [n for n in left if n not in g]
        if g:
            groups.append((title, g))
    if left:
        groups.append(("other", left))

    def label(n):
        w, h = sizes[n]
        tw, th = thumb(n)
        k = tw / float(w)
        return n[:-4] + ("" if abs(k - 1) < 0.01 else " (x%g)" % round(k, 2))

    def thumb(n):
        w, h = sizes[n]
        if w >= 1000 and h >= 1000:
            k = 0.2
        else:
            k = min(1.0, 440.0 / max(w, h))
            if max(w, h) <= 170:  # small sprites shown twice their size
                k = 2.0
        k *= a.zoom
        return max(1, round(w * k)), max(1, round(h * k))

    # Lay out: rows of cells, label under each cell, a title per section.
    pad, label_h, title_h = 14, 20, 36
    plan, y = [], pad
    for title, g in groups:
        plan.append(("title", title, pad, y))
        y += title_h
        x, row_h = pad, 0
        for n in g:
            tw, th = thumb(n)
            lw, lh = C.c_int(), C.c_int()
            ttf.TTF_SizeUTF8(font, label(n).encode(), C.byref(lw), C.byref(lh))
            cw = max(tw, lw.value + 4)
            if x + cw > a.width - pad and x > pad:
                x, y = pad, y + row_h + label_h + pad
                row_h = 0
            plan.append(("cell", n, x, y, cw, tw, th))
            x += cw + pad
            row_h = max(row_h, th)
        y += row_h + label_h + pad * 2
    sheet = sdl.SDL_CreateRGBSurfaceWithFormat(0, a.width, y, 32, ARGB8888)
    fill(sheet, 0, 0, a.width, y, bg)
    white, dark = Color(255, 255, 255, 255), Color(30, 30, 30, 255)
    rows = {}
    for p in plan:
        if p[0] == "cell":
            rows.setdefault(p[3], 0)
            rows[p[3]] = max(rows[p[3]], p[6])
    for p in plan:
        if p[0] == "title":
            t = ttf.TTF_RenderUTF8_Blended(big, p[1].encode(), white)
            blit(t, sheet, p[2], p[3] + 4)
            sdl.SDL_FreeSurface(t)
            continue
        _, n, x, y0, cw, tw, th = p
        rh = rows[y0]
        fill(sheet, x - 2, y0 - 2, cw + 4, rh + 4, tuple(max(0, c - 12) for c in bg))
        s = load_sized(os.path.join(SPRITES, n), tw, th)
        blit(s, sheet, x + (cw - tw) // 2, y0 + rh - th)
        sdl.SDL_FreeSurface(s)
        t = ttf.TTF_RenderUTF8_Blended(font, label(n).encode(), dark)
        blit(t, sheet, x, y0 + rh + 3)
        sdl.SDL_FreeSurface(t)
    os.makedirs(os.path.dirname(os.path.abspath(a.sheet)), exist_ok=True)
    img.IMG_SavePNG(sheet, a.sheet.encode())
    print("%d sprites -> %s (%dx%d)%s" % (len(sizes), a.sheet, a.width, y,
                                          ", %d failed" % len(failed) if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
