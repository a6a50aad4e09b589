#!/usr/bin/env python3
"""Writes docs/levels/mission_NN.png, each mission's screen 3 s after it starts without a touch (at
half size), and docs/levels/chapter_NN.png, a contact sheet of each chapter's ten (five a row, a
quarter size).

Run from the repository root after a build (tools/build.sh Release):
    python3 tools/level_shots.py          # every mission that has a level
    python3 tools/level_shots.py 11-20    # some missions (their chapters' sheets are redrawn)
"""
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_levels import REPO, RES, built_missions, parse_range  # noqa: E402

BIN = os.path.join(REPO, "build", "release")
OUT = os.path.join(REPO, "docs", "levels")


def shot(n):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    data = "/tmp/sluice_shot_%d_%d" % (os.getpid(), n)
    os.makedirs(data, exist_ok=True)
    full = os.path.join(data, "shot.png")
    p = subprocess.run([os.path.join(BIN, "sluice"), "--headless", "--mission", str(n), "--seconds", "3",
                        "--screenshot", full, "--data-dir", data], capture_output=True, text=True, env=env)
    if p.returncode != 0:
        sys.exit("level_shots: mission %d: %s" % (n, p.stderr.strip()))
    kept = os.path.join(data, "mission_%02d.png" % n)
    os.replace(full, kept)
    return kept


def main():
    built = built_missions()
    missions = parse_range(sys.argv[1:]) if sys.argv[1:] else built
    os.makedirs(OUT, exist_ok=True)
    with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as pool:
        shots = dict(zip(missions, pool.map(shot, missions)))
    sheet_tool = os.path.join(BIN, "contact_sheet")
    for n, full in shots.items():
        subprocess.run([sheet_tool, os.path.join(OUT, "mission_%02d.png" % n), "1", "2", full], check=True)
    for chapter in sorted({(n - 1) // 10 + 1 for n in missions}):
        # Every level on the shelf, so a chapter past a gap in the numbering still gets its sheet.
        members = [n for n in range(chapter * 10 - 9, chapter * 10 + 1)
                   if n in built or os.path.exists(os.path.join(RES, "Missions", "Mission %d.json" % n))]
        # From the half-size pictures, so a sheet can be redrawn without playing its missions again.
        files = [os.path.join(OUT, "mission_%02d.png" % n) for n in members]
        files = [f for f in files if os.path.exists(f)]
        if not files:
            continue
        sheet = os.path.join(OUT, "chapter_%02d.png" % chapter)
        subprocess.run([sheet_tool, sheet, "5", "2"] + files, check=True)
        print("wrote %s (missions %d-%d)" % (os.path.relpath(sheet, REPO), members[0], members[-1]))
    for full in shots.values():
        subprocess.run(["rm", "-rf", os.path.dirname(full)])


if __name__ == "__main__":
    main()
