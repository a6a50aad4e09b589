#!/usr/bin/env python3
"""Checks and solves the missions with the headless program and writes docs/levels.md.

Run from the repository root after a build (tools/build.sh Release):

    python3 tools/check_levels.py            # every mission that has a level, checks and solver
    python3 tools/check_levels.py 1-10 11 14 # some missions
    python3 tools/check_levels.py --no-solve # only the cheap checks (seconds)

Each mission is checked by `sluice --check-mission N` (it loads; its win replay ends in one
"succed", its lose replay in one "failed_level<N>"; 30 s without a touch; the hero running in
place; bodies leaving the screen and pins parked in the open; the pieces and the height they span;
both replays again under five other seeds, which scatter the pools' drops otherwise, and with every
touch 0.2 s earlier, 0.2 s and 0.4 s later, each of which must end as the replay does: "steady")
and solved by `sluice --solve N --part K/J` (every order, length and gap of its actions, or a
seeded sample of 2,000 plus every sequence of one or two actions, which find the shortest win but
stay out of the win fraction). The work is spread over --jobs processes. The figures go to
docs/levels.md and, as data, to docs/levels/figures.json, with the difficulty curve drawn from
them (tools/plot_levels.py, docs/levels/curve.svg); --before FILE adds a before-and-after
table against an earlier figures file (copy figures.json away before a revision).
The exit status is 1 when a mission fails a check.
"""
import argparse
import json
import math
import os
import re
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
RES = os.path.join(REPO, "resources")
GAPS = [0.3, 1.0, 3.0]
RUN_IN_PLACE_LIMIT = 0.5  # seconds of running on the spot before it counts
SEQUENCES_PER_TASK = 60


def built_missions():
    n = 0
    while os.path.exists(os.path.join(RES, "Missions", "Mission %d.json" % (n + 1))):
        n += 1
    return list(range(1, n + 1))


def parse_range(args):
    out = []
    for a in args:
        m = re.fullmatch(r"(\d+)(?:-(\d+))?", a)
        if not m:
            sys.exit("check_levels: not a mission or range: %s" % a)
        lo = int(m.group(1))
        hi = int(m.group(2) or lo)
        out.extend(range(lo, hi + 1))
    return sorted(set(out))


def level_types():
    with open(os.path.join(RES, "scenes", "Play_Scene.json")) as f:
        scene = json.load(f)
    found = []

    def walk(o):
        for c in o.get("components", []):
            if c.get("type") == "Mission_Controller":
                found.append(c.get("levelTypeLst", []))
        for ch in o.get("children", []):
            walk(ch)

    for o in scene["objects"]:
        walk(o)
    return found[0] if found else []


def planned_timed():
    """Mission number -> True when the plan says doing nothing fails."""
    timed = {}
    path = os.path.join(REPO, "docs", "level-plan.md")
    if os.path.exists(path):
        for line in open(path):
            m = re.match(r"\|\s*(\d+)\s*\|.*\|\s*(timed|no)\s*\|\s*$", line)
            if m:
                timed[int(m.group(1))] = m.group(2) == "timed"
    return timed


def sequence_count(k):
    total = 0
    for length in range(1, k + 1):
        total += math.perm(k, length) * 3 ** (length - 1)
    return total


def run(binary, args):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    p = subprocess.run([binary] + args, capture_output=True, text=True, env=env, cwd=REPO)
    if p.returncode != 0:
        return {"error": (p.stderr or p.stdout).strip()}
    return json.loads(p.stdout.strip().splitlines()[-1])


def describe(seq, gaps, names):
    out = names[seq[0]]
    for g, s in zip(gaps, seq[1:]):
        out += " › %g s › %s" % (GAPS[g], names[s])
    return out


def figures(check, solves, level_type, timed):
    """The row of one mission: its checks, the solver's figures and whether it passes."""
    n = check["mission"]
    f = {"mission": n, "type": level_type, "timed": timed, "problems": []}
    if check.get("error") or check.get("loadError"):
        f["problems"].append("load: " + (check.get("error") or check.get("loadError")))
        return f
    names = [p["name"] for p in check["pieces"]]
    kinds = [p["kind"] for p in check["pieces"]]
    f["pieces"] = len(names)
    f["pieceKinds"] = kinds
    f["contents"] = check["contents"]
    f["span"] = check.get("spanShare", 0)
    for kind, want, field in (("win", "won", "succed"), ("lose", "failed", "failedEvents")):
        r = check[kind]
        if r.get("missing"):
            f[kind] = "no replay"
            f["problems"].append(kind + " replay missing")
            continue
        ok = r["outcome"] == want and r[field] == 1
        f[kind] = "%s at %.1f s" % (r["outcome"], r["at"]) if r["at"] >= 0 else r["outcome"]
        if not ok:
            f["problems"].append("%s replay: %s, %d %s lines" % (kind, r["outcome"], r[field], field))
        # The same touches under other scatters of the drops and moved a little in time.
        plays = check.get("steady", {}).get(kind, [])
        off = ["seed %d%s: %s" % (v["seed"], " %+.1f s" % v["shift"] if v["shift"] else "", v["outcome"])
               for v in plays if v["outcome"] != want]
        f[kind + "Steady"] = "%d/%d" % (len(plays) - len(off), len(plays))
        if off:
            f["problems"].append("%s replay unsteady (%s)" % (kind, ", ".join(off)))
    idle = check["idle"]
    f["idle"] = idle["outcome"] if idle["at"] < 0 else "%s at %.1f s" % (idle["outcome"], idle["at"])
    if (idle["outcome"] != "failed") if timed else (idle["outcome"] != "none"):
        f["problems"].append("30 s untouched: " + f["idle"] + (" (timed level)" if timed else ""))
    f["runInPlace"] = check["runInPlace"]
    if check["runInPlace"] > RUN_IN_PLACE_LIMIT:
        f["problems"].append("hero runs in place %.1f s" % check["runInPlace"])
    f["offScreen"] = check["offScreen"]
    if check["offScreen"]:
        f["problems"].append("leaves the screen: " + ", ".join(check["offScreen"]))
    f["floatingPins"] = check["floatingPins"]
    if check["floatingPins"]:
        f["problems"].append("pin parked in the open: " + ", ".join(check["floatingPins"]))
    intended = check.get("intended", [])
    f["intended"] = describe(intended, [1] * (len(intended) - 1), names) if intended and min(intended) >= 0 else "?"

    if solves is None:
        return f
    results = [r for s in solves for r in s.get("results", [])]
    errors = [s["error"] for s in solves if s.get("error")]
    if errors:
        f["problems"].append("solver: " + errors[0])
        return f
    wins = [r for r in results if r["won"]]
    # The short sequences played besides a sample find the shortest win; the fraction is the sample's.
    sample = [r for r in results if not r.get("extra")]
    f["tried"] = len(sample)
    f["total"] = solves[0].get("total", len(results)) if solves else 0
    f["fraction"] = sum(1 for r in sample if r["won"]) / len(sample) if sample else 0
    if not wins:
        f["problems"].append("the solver finds no win")
        f["shortest"] = "none"
        f["signature"] = "%s %s / %s" % (level_type, "+".join(sorted(kinds)), "none")
    else:
        best = min(wins, key=lambda r: (len(r["seq"]), r["at"]))
        f["shortest"] = "%s (won at %.1f s)" % (describe(best["seq"], best["gaps"], names), best["at"])
        f["shortestLength"] = len(best["seq"])
        win_kinds = [kinds[i] for i in best["seq"]]
        f["signature"] = "%s %s [%s] / %s" % (level_type, "+".join(sorted(kinds)), " ".join(check["contents"]),
                                              ">".join(win_kinds))
    # A win in another order than the replay's (the replay's order followed by more is no other order).
    wrong = [r for r in wins if len(r["seq"]) >= 2 and r["seq"] != intended and r["seq"][:len(intended)] != intended]
    fast = [r for r in wrong if all(g == 0 for g in r["gaps"])]
    f["fastWrong"] = describe(fast[0]["seq"], fast[0]["gaps"], names) if fast else "no"
    f["wrongOrder"] = len(wrong)
    f["wrongExample"] = describe(wrong[0]["seq"], wrong[0]["gaps"], names) if wrong else ""
    return f


def summary(rows):
    """The figures over the missions from 11 on that the rules ask for."""
    lines = []
    later = [r for r in rows if r["mission"] >= 11 and "fraction" in r]
    few = [r["mission"] for r in rows if "pieces" in r and
           ((11 <= r["mission"] <= 30 and r["pieces"] < 2) or (r["mission"] >= 31 and r["pieces"] < 3))]
    lines.append("- Missions from 11 with too few pieces (at least 2 to 30, 3 from 31): %s" %
                 (", ".join(map(str, few)) or "none"))
    mid = [r["fraction"] for r in later if r["mission"] <= 30]
    if mid:
        lines.append("- Average solver win fraction, missions 11-30: %.2f (at most 0.5)" % (sum(mid) / len(mid)))
    high = ["%d (%.2f)" % (r["mission"], r["fraction"]) for r in later if r["mission"] >= 21 and r["fraction"] > 0.6]
    lines.append("- Missions from 21 with a win fraction above 0.6: %s" % (", ".join(high) or "none"))
    late = [r for r in later if r["mission"] >= 71]
    if late:
        lines.append("- Average solver win fraction, missions 71-%d: %.2f (at most 0.2); above 0.5: %s" % (
            late[-1]["mission"], sum(r["fraction"] for r in late) / len(late),
            ", ".join("%d (%.2f)" % (r["mission"], r["fraction"]) for r in late if r["fraction"] > 0.5) or "none"))
    four = [r["mission"] for r in rows if r["mission"] >= 81 and r.get("pieces", 0) < 4]
    if any(r["mission"] >= 81 for r in rows):
        lines.append("- Missions from 81 with fewer than 4 pieces: %s" % (", ".join(map(str, four)) or "none"))
    def unsteady(r):  # "k/n" with k < n for either replay
        return any(len(set(r.get(kind + "Steady", "0/0").split("/"))) > 1 for kind in ("win", "lose"))
    shaky = ["%d (win %s, lose %s)" % (r["mission"], r["winSteady"], r["loseSteady"]) for r in rows if unsteady(r)]
    lines.append("- Missions whose replays do not end the same under other seeds and paces: %s" % (", ".join(shaky) or "none"))
    single = [r["mission"] for r in rows if r.get("shortestLength") == 1]
    lines.append("- Missions won by a single action: %s (none from 71)" % (", ".join(map(str, single)) or "none"))
    spans = [r for r in rows if "span" in r]
    if spans:
        tall = sum(1 for r in spans if r["span"] >= 0.6)
        lines.append("- Missions whose pieces span at least 60 %% of the playfield height: %d of %d (%.0f %%, at "
                     "least 70 %%)" % (tall, len(spans), 100.0 * tall / len(spans)))
    seen = {}
    for r in rows:
        if "signature" in r:
            seen.setdefault(r["signature"], []).append(r["mission"])
    same = ["%s: %s" % (", ".join(map(str, ms)), sig) for sig, ms in seen.items() if len(ms) > 1]
    lines.append("- Missions with the same signature: %s" % ("; ".join(same) if same else "none"))
    return lines


def cell(s):
    return str(s).replace("|", "/")


def table(rows):
    out = ["| N | Type | Pieces | Span | Win | Lose | Steady win, lose | 30 s idle | In place | Off screen | Parked pins | "
           "Solver wins | Shortest win | Fast wrong order | Other orders that win | Signature | Problems |",
           "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        if "pieces" not in r:
            out.append("| %d | %s | | | | | | | | | | | | | | | %s |" % (r["mission"], r["type"], cell("; ".join(r["problems"]))))
            continue
        solver = "%d/%d = %.2f" % (round(r["fraction"] * r["tried"]), r["tried"], r["fraction"]) if "fraction" in r else ""
        other = ""
        if "wrongOrder" in r:
            other = "%d, e.g. %s" % (r["wrongOrder"], r["wrongExample"]) if r["wrongOrder"] else "none"
        out.append("| %d | %s%s | %d | %.0f %% | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |" % (
            r["mission"], r["type"], " (timed)" if r["timed"] else "", r["pieces"], 100 * r["span"], r["win"],
            r["lose"], "%s, %s" % (r.get("winSteady", ""), r.get("loseSteady", "")), r["idle"], "%.1f s" % r["runInPlace"] if r["runInPlace"] > RUN_IN_PLACE_LIMIT else "no",
            cell(", ".join(r["offScreen"]) or "none"), cell(", ".join(r["floatingPins"]) or "ok"), solver,
            cell(r.get("shortest", "")), cell(r.get("fastWrong", "")), cell(other), cell(r.get("signature", "")),
            cell("; ".join(r["problems"]) or "ok")))
    return out


def comparison(before, after):
    old = {r["mission"]: r for r in before}
    out = ["| N | | Pieces | Span | Solver wins | Shortest win | Fast wrong order | Other orders that win | Parked pins | "
           "Signature |", "|---|---|---|---|---|---|---|---|---|---|"]
    for r in after:
        for label, x in (("before", old.get(r["mission"])), ("after", r)):
            if not x or "pieces" not in x:
                continue
            other = "%d, e.g. %s" % (x["wrongOrder"], x["wrongExample"]) if x.get("wrongOrder") else "none"
            out.append("| %d | %s | %d | %.0f %% | %s | %s | %s | %s | %s | %s |" % (
                r["mission"], label, x["pieces"], 100 * x["span"],
                "%.2f" % x["fraction"] if "fraction" in x else "", cell(x.get("shortest", "")),
                cell(x.get("fastWrong", "")), cell(other), cell(", ".join(x["floatingPins"]) or "ok"),
                cell(x.get("signature", ""))))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("missions", nargs="*", help="numbers or ranges (1-10); default every mission with a level")
    ap.add_argument("--jobs", type=int, default=min(12, os.cpu_count() or 2))
    ap.add_argument("--no-solve", action="store_true", help="only the cheap checks")
    ap.add_argument("--samples", type=int, default=2000)
    ap.add_argument("--binary", default=os.path.join(REPO, "build", "release", "sluice"))
    ap.add_argument("--before", help="an earlier figures.json for a before-and-after table")
    ap.add_argument("--no-write", action="store_true", help="print only, leave docs/ alone")
    a = ap.parse_args()
    missions = parse_range(a.missions) if a.missions else built_missions()
    types = level_types()
    timed = planned_timed()
    started = time.time()

    with ThreadPoolExecutor(max_workers=a.jobs) as pool:
        checks = list(pool.map(lambda n: dict(run(a.binary, ["--check-mission", str(n)]), mission=n), missions))
        checked_at = time.time()
        solves = {}
        spent = {}
        if not a.no_solve:
            tasks = []
            for c in checks:
                if c.get("error") or c.get("loadError"):
                    continue
                count = min(sequence_count(len(c["pieces"])), a.samples)
                parts = max(1, -(-count // SEQUENCES_PER_TASK))
                tasks += [(c["mission"], k, parts) for k in range(parts)]

            def solve(task):
                n, k, parts = task
                t0 = time.time()
                r = run(a.binary, ["--solve", str(n), "--part", "%d/%d" % (k, parts), "--samples", str(a.samples)])
                return n, r, time.time() - t0

            for n, r, seconds in pool.map(solve, tasks):
                solves.setdefault(n, []).append(r)
                spent[n] = spent.get(n, 0) + seconds
    finished = time.time()

    rows = []
    for c in checks:
        n = c["mission"]
        t = types[n - 1] if n - 1 < len(types) else "?"
        rows.append(figures(c, None if a.no_solve else solves.get(n, []), t, timed.get(n, False)))
    for r in rows:
        if r["mission"] in spent:
            r["solverSeconds"] = spent[r["mission"]]
    for r in rows:
        status = "; ".join(r["problems"]) or "ok"
        extra = ""
        if "fraction" in r:
            extra = " wins %.2f of %d, %.1f s of solver time (%.3f s a sequence)" % (
                r["fraction"], r["tried"], r["solverSeconds"], r["solverSeconds"] / max(1, r["tried"]))
        print("mission %d: %s%s" % (r["mission"], status, extra))
    print("checks %.1f s, solver %.1f s on %d processes" % (checked_at - started, finished - checked_at, a.jobs))
    for line in summary(rows):
        print(line)

    if a.no_write:
        return 1 if any(r["problems"] for r in rows) else 0
    os.makedirs(os.path.join(REPO, "docs", "levels"), exist_ok=True)
    # A run over some missions keeps the figures of the other built missions from the last run.
    figures_path = os.path.join(REPO, "docs", "levels", "figures.json")
    ran = len(rows)
    if os.path.exists(figures_path):
        with open(figures_path) as f:
            kept = {r["mission"]: r for r in json.load(f)}
        built = set(built_missions())
        kept = {n: r for n, r in kept.items() if n in built}
        kept.update({r["mission"]: r for r in rows})
        rows = [kept[n] for n in sorted(kept)]
    with open(figures_path, "w") as f:
        json.dump(rows, f, indent=1)
        f.write("\n")
    doc = ["# The missions, checked and solved", "",
           "Written by `python3 tools/check_levels.py` (see its head for what each check means); do not edit by "
           "hand. \"Steady\" counts the plays of each replay under five other seeds (which scatter the pools' drops "
           "otherwise) and with every touch moved by -0.2, +0.2 and +0.4 s that end as the replay does. The solver plays every order, length and gap (0.3, 1 or 3 s) of each mission's actions, each "
           "action at most once, or a seeded sample of 2,000 sequences (and then also every sequence of one or two "
           "actions, for the shortest win; the win fraction is the sample's). \"Fast wrong order\" is a win with every "
           "gap 0.3 s whose order is not the win replay's (the replay's order with more actions after it does not "
           "count); \"other orders that win\" counts such wins at any gaps. The signature is the level type, the "
           "kinds of pieces, the kinds of things in the level and the kinds of the pieces of the shortest win.", ""]
    if not a.no_solve:
        doc += ["Last solver run: %d missions, %.0f s on %d processes." % (ran, finished - checked_at, a.jobs), ""]
    subprocess.run([sys.executable, os.path.join(HERE, "plot_levels.py"), figures_path,
                    os.path.join(REPO, "docs", "levels", "curve.svg")], check=True)
    doc += ["## Figures", ""] + summary(rows) + [""]
    doc += ["## Difficulty curve", "", "Drawn by `python3 tools/plot_levels.py` from `docs/levels/figures.json`: "
            "the solver's win fraction of each mission (lower is harder) with each chapter's mean, and its "
            "number of pieces. Each chapter opens with a breather.", "", "![Difficulty curve](levels/curve.svg)", ""]
    doc += ["## Missions", ""] + table(rows) + [""]
    sheets = sorted(f for f in os.listdir(os.path.join(REPO, "docs", "levels")) if re.fullmatch(r"chapter_\d+\.png", f))
    if sheets:
        doc += ["## Screens", "", "Each mission 3 s after it starts, untouched (`python3 tools/level_shots.py`): "
                "`docs/levels/mission_NN.png`, and a sheet a chapter:", ""]
        doc += ["- [%s](levels/%s)" % (f[:-4].replace("_", " "), f) for f in sheets] + [""]
    if a.before:
        with open(a.before) as f:
            doc += ["## Before and after the revision", ""] + comparison(json.load(f), rows) + [""]
    with open(os.path.join(REPO, "docs", "levels.md"), "w") as f:
        f.write("\n".join(doc))
    return 1 if any(r["problems"] for r in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
