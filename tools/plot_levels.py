#!/usr/bin/env python3
"""Draws the difficulty curve of the missions as an SVG from the checker's figures.

    python3 tools/plot_levels.py [figures.json] [out.svg]

Defaults: docs/levels/figures.json to docs/levels/curve.svg (tools/check_levels.py runs it after
each run). Per mission: the number of pieces (bars, right axis) and the solver's win fraction (dots,
left axis; lower is harder); per chapter of ten: the mean win fraction (a line across the chapter).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)

W, H = 1000, 440
LEFT, RIGHT, TOP, BOTTOM = 64, 936, 48, 380  # plot area
MAX_FRACTION = 0.6
MAX_PIECES = 7


def x_of(n, count):
    step = (RIGHT - LEFT) / count
    return LEFT + (n - 0.5) * step


def y_fraction(f):
    return BOTTOM - (min(f, MAX_FRACTION) / MAX_FRACTION) * (BOTTOM - TOP)


def y_pieces(p):
    return BOTTOM - (min(p, MAX_PIECES) / MAX_PIECES) * (BOTTOM - TOP)


def svg(rows):
    count = max(100, max((r["mission"] for r in rows), default=0))
    step = (RIGHT - LEFT) / count
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'font-family="sans-serif" font-size="12">' % (W, H, W, H),
           '<rect width="%d" height="%d" fill="#ffffff"/>' % (W, H),
           '<text x="%d" y="22" font-size="15" font-weight="bold">Difficulty by mission: solver win fraction '
           '(dots, lower is harder) and pieces (bars)</text>' % LEFT]
    # Chapters: shaded every other one, numbered at the top.
    for c in range(count // 10):
        x0 = LEFT + c * 10 * step
        if c % 2 == 0:
            out.append('<rect x="%.1f" y="%d" width="%.1f" height="%d" fill="#f1f4f8"/>' % (x0, TOP, 10 * step, BOTTOM - TOP))
        out.append('<text x="%.1f" y="%d" text-anchor="middle" fill="#667">ch. %d</text>' % (x0 + 5 * step, TOP - 6, c + 1))
    # Axes and grid.
    for i in range(7):
        f = i * 0.1
        y = y_fraction(f)
        out.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#dde" stroke-width="1"/>' % (LEFT, y, RIGHT, y))
        out.append('<text x="%d" y="%.1f" text-anchor="end" fill="#c55a11">%.1f</text>' % (LEFT - 6, y + 4, f))
    for p in range(0, MAX_PIECES + 1):
        out.append('<text x="%d" y="%.1f" fill="#3b6ea8">%d</text>' % (RIGHT + 6, y_pieces(p) + 4, p))
    out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#333"/>' % (LEFT, BOTTOM, RIGHT, BOTTOM))
    for n in range(10, count + 1, 10):
        out.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>' % (x_of(n, count), BOTTOM + 16, n))
    out.append('<text x="%d" y="%d" text-anchor="middle">mission</text>' % ((LEFT + RIGHT) // 2, BOTTOM + 34))
    out.append('<text transform="translate(18 %d) rotate(-90)" text-anchor="middle" fill="#c55a11">solver win '
               'fraction</text>' % ((TOP + BOTTOM) // 2))
    out.append('<text transform="translate(%d %d) rotate(90)" text-anchor="middle" fill="#3b6ea8">pieces</text>'
               % (W - 18, (TOP + BOTTOM) // 2))
    # Pieces as bars.
    for r in rows:
        if "pieces" in r:
            x = x_of(r["mission"], count)
            y = y_pieces(r["pieces"])
            out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#9dbbe0"/>' % (
                x - step * 0.35, y, step * 0.7, BOTTOM - y))
    # Chapter means of the win fraction.
    for c in range(count // 10):
        got = [r["fraction"] for r in rows if c * 10 < r["mission"] <= c * 10 + 10 and "fraction" in r]
        if got:
            y = y_fraction(sum(got) / len(got))
            x0 = LEFT + c * 10 * step
            out.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#7a2e00" stroke-width="2.5"/>' % (
                x0 + 2, y, x0 + 10 * step - 2, y))
            out.append('<text x="%.1f" y="%.1f" text-anchor="middle" fill="#7a2e00" font-size="11">%.2f</text>' % (
                x0 + 5 * step, y - 5, sum(got) / len(got)))
    # Win fraction per mission, joined.
    points = [(x_of(r["mission"], count), y_fraction(r["fraction"])) for r in rows if "fraction" in r]
    if points:
        out.append('<polyline fill="none" stroke="#e08a4a" stroke-width="1" points="%s"/>' %
                   " ".join("%.1f,%.1f" % p for p in points))
        out += ['<circle cx="%.1f" cy="%.1f" r="2.6" fill="#c55a11"/>' % p for p in points]
    out.append('<text x="%d" y="%d" fill="#555" font-size="11">Line across a chapter: its mean win fraction. '
               'Shaded: every other chapter.</text>' % (LEFT, H - 10))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "docs", "levels", "figures.json")
    dst = sys.argv[2] if len(sys.argv) > 2 else os.path.join(REPO, "docs", "levels", "curve.svg")
    try:
        with open(src) as f:
            rows = json.load(f)
    except (OSError, ValueError) as e:
        sys.exit("plot_levels: %s: %s" % (src, e))
    if not isinstance(rows, list) or not all(isinstance(r, dict) and isinstance(r.get("mission"), int) for r in rows):
        sys.exit("plot_levels: %s: expected a list of missions, each with a \"mission\" number" % src)
    rows.sort(key=lambda r: r["mission"])
    with open(dst, "w") as f:
        f.write(svg(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
