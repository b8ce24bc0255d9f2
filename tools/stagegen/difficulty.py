#!/usr/bin/env python3
"""Measures how hard each stage is: the autopilot plays every stage K times with seeded noise on
its steering and timing (a less steady player), headless. Prints per stage the share of runs
that cleared it and the median time to clear, and writes the table and a plot to the docs.

    tools/stagegen/difficulty.py --game build/app/roadwheel [--runs 20] [--write]
    tools/stagegen/difficulty.py --self-test

Without --write it only prints. It exits 1 when a stage not marked as a boss stage is cleared
by fewer than MIN_SHARE of the runs, or when the curve does not rise on the whole."""

import argparse
import concurrent.futures
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import stagegen  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "common"))
from pngfile import RGB, encode_png  # noqa: E402

MIN_SHARE = 0.30
RESULT = re.compile(r"stage (\d+): (cleared|missed) in ([0-9.]+) s")
WORKERS = 8


def play(game, stage, seed):
    """One noisy run of one stage: (cleared, seconds)."""
    data = tempfile.mkdtemp(prefix="roadwheel-difficulty-")
    try:
        subprocess.run([game, "--save", "stage_id=%d" % stage, "--data-dir", data], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        run = subprocess.run([game, "--headless", "--autoplay", "1", "--autoplay-noise", str(seed), "--data-dir", data],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    found = RESULT.search(run.stdout)
    if not found or int(found.group(1)) != stage:
        return False, None
    return found.group(2) == "cleared", float(found.group(3))


def measure(game, stages, runs):
    """{stage: (share cleared, median seconds of the clears or None)}"""
    jobs = [(stage, seed) for stage in stages for seed in range(1, runs + 1)]
    outcomes = {stage: [] for stage in stages}
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        for (stage, _), result in zip(jobs, pool.map(lambda job: play(game, *job), jobs)):
            outcomes[stage].append(result)
    table = {}
    for stage, results in outcomes.items():
        times = [t for cleared, t in results if cleared]
        table[stage] = (len(times) / len(results), statistics.median(times) if times else None)
    return table


def difficulty(share):
    return 1.0 - share


def rolling(values, window):
    return [statistics.mean(values[max(0, i - window + 1):i + 1]) for i in range(len(values))]


def curve_problems(table, bosses):
    """A stage too hard for a player (unless a boss), and a curve that does not rise on the whole:
    the last third of the stages must be harder on average than the first third."""
    problems = []
    for stage, (share, _) in sorted(table.items()):
        if share < MIN_SHARE and stage not in bosses:
            problems.append("stage %d is cleared by %.0f%% of noisy runs, under %.0f%%, and is not a boss stage"
                            % (stage, 100 * share, 100 * MIN_SHARE))
    stages = sorted(table)
    third = max(1, len(stages) // 3)
    first = statistics.mean(difficulty(table[s][0]) for s in stages[:third])
    last = statistics.mean(difficulty(table[s][0]) for s in stages[-third:])
    if len(stages) >= 3 and not last > first:
        problems.append("the curve does not rise: the last third misses %.0f%% of runs, the first third %.0f%%"
                        % (100 * last, 100 * first))
    return problems


# ---- the plot, a PNG through the shared encoder ----

def plot(table, bosses):
    """Bars: the share of noisy runs that fail each stage (boss stages red); the line: its
    average over ten stages; the grey line marks the 70% failure a normal stage may not reach."""
    stages = sorted(table)
    bar, gap, margin, height = 6, 2, 20, 200
    width = margin * 2 + len(stages) * (bar + gap)
    pixels = [(255, 255, 255)] * (width * (height + 2 * margin))
    full_height = height + 2 * margin

    def put(x, y, colour):
        if 0 <= x < width and 0 <= y < full_height:
            pixels[y * width + x] = colour

    def y_of(value):
        return margin + int(round((1.0 - value) * height))

    for x in range(margin, width - margin):
        put(x, y_of(0.0), (0, 0, 0))
        put(x, y_of(1.0 - MIN_SHARE), (150, 150, 150))
    for y in range(y_of(1.0), y_of(0.0) + 1):
        put(margin - 1, y, (0, 0, 0))
    values = [difficulty(table[s][0]) for s in stages]
    for i, (stage, value) in enumerate(zip(stages, values)):
        colour = (210, 60, 60) if stage in bosses else (70, 120, 200)
        left = margin + i * (bar + gap)
        for y in range(y_of(value), y_of(0.0)):
            for x in range(left, left + bar):
                put(x, y, colour)
        if stage % 10 == 0:
            for y in range(y_of(0.0) + 1, y_of(0.0) + 6):
                put(left + bar // 2, y, (0, 0, 0))
    trend = rolling(values, 10)
    previous = None
    for i, value in enumerate(trend):
        point = (margin + i * (bar + gap) + bar // 2, y_of(value))
        if previous:
            steps = max(abs(point[0] - previous[0]), abs(point[1] - previous[1]), 1)
            for k in range(steps + 1):
                x = previous[0] + (point[0] - previous[0]) * k // steps
                y = previous[1] + (point[1] - previous[1]) * k // steps
                for dy in (-1, 0, 1):
                    put(x, y + dy, (230, 140, 20))
        previous = point
    rows = (bytes(v for p in pixels[y * width:(y + 1) * width] for v in p) for y in range(full_height))
    return encode_png(width, full_height, rows, RGB)


def markdown(table, bosses, runs):
    lines = [
        "# Stages and how hard they are",
        "",
        "Written by `tools/stagegen/difficulty.py --write` (do not edit by hand). The autopilot played",
        "every stage %d times with seeded noise on its steering (a wandering aim of up to 12 degrees)" % runs,
        "and its timing (its own speed, 9 to 14 m/s, and a glance of up to 1.5 s at the title);",
        "\"cleared\" is the share of those runs that reached the goal, the time the median of the clears.",
        "Boss stages (marked `boss` in `tools/stagegen/stages.txt`) may be cleared by fewer than",
        "%.0f%% of the runs; no other stage may." % (100 * MIN_SHARE),
        "",
        "![The share of noisy runs that miss each stage (bars, boss stages red), its average over ten "
        "stages (orange), the most a normal stage may miss (grey line); ticks every ten stages]"
        "(stages_difficulty.png)",
        "",
        "By groups of ten stages (each group has its own sky, water and road colours):",
        "",
        "| stages | cleared on average | hardest stage |",
        "|---|---|---|",
    ]
    stages = sorted(table)
    for first in range(0, len(stages), 10):
        group = stages[first:first + 10]
        hardest = min(group, key=lambda s: table[s][0])
        lines.append("| %d-%d | %.0f%% | %d (%.0f%%) |" % (group[0], group[-1], 100 * statistics.mean(table[s][0] for s in group),
                                                         hardest, 100 * table[hardest][0]))
    lines += [
        "",
        "| stage | cleared | median time (s) | new here |",
        "|---|---|---|---|",
    ]
    seen = set()
    for stage, (share, median) in sorted(table.items()):
        kinds = {kind for kind, _ in STAGES[stage]} - {"straight", "goal"}
        new = sorted(kinds - seen)
        seen |= kinds
        mark = " (boss)" if stage in bosses else ""
        lines.append("| %d%s | %.0f%% | %s | %s |" % (stage, mark, 100 * share,
                                                      "%.1f" % median if median is not None else "-",
                                                      ", ".join(n.replace("set_", "") for n in new)))
    return "\n".join(lines) + "\n"


STAGES = {}


def self_test():
    """The curve checks on made-up tables."""
    failed = False
    cases = [
        # (table of shares, bosses, words wanted in the problems or None for none)
        ({1: 1.0, 2: 0.9, 3: 0.8}, set(), None),
        ({1: 1.0, 2: 0.9, 3: 0.2}, set(), "stage 3 is cleared by 20%"),
        ({1: 1.0, 2: 0.9, 3: 0.2}, {3}, None),
        ({1: 0.8, 2: 0.9, 3: 1.0}, set(), "does not rise"),
    ]
    for shares, bosses, wanted in cases:
        problems = curve_problems({s: (v, 10.0) for s, v in shares.items()}, bosses)
        ok = (not problems) if wanted is None else any(wanted in p for p in problems)
        if not ok:
            print("shares %s with bosses %s: wanted %s, got %s" % (shares, bosses, wanted or "no problem", problems))
            failed = True
    image = plot({1: (1.0, 5.0), 2: (0.5, 6.0)}, {2})
    if not (image.startswith(b"\x89PNG\r\n\x1a\n") and b"IDAT" in image and image.endswith(b"IEND\xaeB`\x82")):
        print("the plot is not a PNG")
        failed = True
    print("self-test %s" % ("failed" if failed else "ok"))
    return 1 if failed else 0


def main(argv=None):
    parser = argparse.ArgumentParser(description="Plays every stage K times with a noisy autopilot and reports "
                                                 "how many runs clear it and how long they take.")
    parser.add_argument("--game", help="the game executable (build/app/roadwheel)")
    parser.add_argument("--runs", type=int, default=20, help="noisy runs per stage (default 20)")
    parser.add_argument("--stages", help="first-last stage numbers (default: all)")
    parser.add_argument("--write", action="store_true", help="write docs/STAGES.md and docs/stages_difficulty.png")
    parser.add_argument("--self-test", action="store_true", help="check the curve checks and the plot writer")
    arguments = parser.parse_args(argv)
    if arguments.self_test:
        return self_test()
    if not arguments.game or not os.access(arguments.game, os.X_OK):
        parser.error("--game needs the game executable, e.g. build/app/roadwheel")
    if arguments.runs < 1:
        parser.error("--runs needs 1 or more")
    if arguments.write and arguments.stages:
        parser.error("--write describes every stage: leave out --stages")
    with open(os.path.join(HERE, "stages.txt"), encoding="utf-8") as f:
        text = f.read()
    STAGES.update(stagegen.parse(text))
    bosses = stagegen.boss_stages(text)
    stages = sorted(STAGES)
    if arguments.stages:
        first, _, last = arguments.stages.partition("-")
        if not (first.isdigit() and (last or first).isdigit()):
            parser.error("--stages needs a stage number or first-last, such as 20-30")
        stages = [s for s in stages if int(first) <= s <= int(last or first)]
        if not stages:
            parser.error("--stages %s names no stage of stages.txt" % arguments.stages)
    table = measure(os.path.abspath(arguments.game), stages, arguments.runs)
    print("stage  cleared  median s")
    for stage, (share, median) in sorted(table.items()):
        print("%5d%s %6.0f%%  %s" % (stage, "*" if stage in bosses else " ", 100 * share,
                                    "%.1f" % median if median is not None else "-"))
    problems = curve_problems(table, bosses)
    for problem in problems:
        print(problem)
    if arguments.write:
        with open(os.path.join(ROOT, "docs", "STAGES.md"), "w", encoding="utf-8") as f:
            f.write(markdown(table, bosses, arguments.runs))
        with open(os.path.join(ROOT, "docs", "stages_difficulty.png"), "wb") as f:
            f.write(plot(table, bosses))
        print("wrote docs/STAGES.md and docs/stages_difficulty.png")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
