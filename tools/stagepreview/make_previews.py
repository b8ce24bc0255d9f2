#!/usr/bin/env python3
"""Draws a top view of every stage scene (assets/Scenes/Stage<N>.json) for the title screen: the
road pieces, their edge lines, the walled run-out past the goal, the obstacles, the start and the
goal over the water. Writes
assets/Resources/Stage/Top/Stage_NNN.png and the preview template assets/Resources/Stage/Stage_NNN.json
that shows it. Standard library only. --check only tells whether the committed files are current."""

import glob
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "common"))
from pngfile import RGB, encode_png  # noqa: E402
from generated import write_or_check  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
OUT = os.path.join(ASSETS, "Resources", "Stage")
WIDTH, HEIGHT = 320, 420  # pixels, also the preview's size in canvas units
MARGIN = 14

WATER = (30, 90, 134)
ROAD = (78, 84, 94)
EDGE = (242, 242, 235)
OBSTACLE = (245, 150, 40)
GOAL = (47, 190, 90)
WALL = (209, 212, 204)
START = (255, 255, 255)


def footprint(obj, parent=(0.0, 0.0, 0.0)):
    """The object's top-view rectangle: centre (x, z), yaw in radians, half width and half length
    (its box scale, a pitched piece seen shorter). parent: (x, z, yaw) of the parent."""
    px, pz, pyaw = parent
    lx, _, lz = obj.get("position", [0, 0, 0])
    pitch, yaw, _ = obj.get("rotation", [0, 0, 0])
    sx, _, sz = obj.get("scale", [1, 1, 1])
    x = px + lx * math.cos(pyaw) + lz * math.sin(pyaw)
    z = pz - lx * math.sin(pyaw) + lz * math.cos(pyaw)
    return x, z, pyaw + math.radians(yaw), sx / 2, sz * abs(math.cos(math.radians(pitch))) / 2


def has(obj, component):
    return any(c.get("type") == component for c in obj.get("components", []))


def collect(stage):
    """Rectangles by kind, walking the stage's objects with their placement."""
    shapes = {"road": [], "obstacle": [], "goal": [], "start": [], "floor": [], "wall": []}

    def walk(obj, parent, kind):
        name = obj.get("name", "")
        if name == "Road":
            kind = "road"
        elif name == "Obstacles":
            kind = "obstacle"
        elif name == "RunOut":
            kind = "runout"
        place = footprint(obj, parent)
        if kind == "runout" and has(obj, "MeshRenderer"):
            shapes["wall" if name.startswith("Wall") else "floor"].append(place)
            return
        if kind in ("road", "obstacle") and has(obj, "MeshRenderer"):
            shapes[kind].append(place)
            return  # a piece's children (edge lines) are drawn from the piece itself
        if name == "GoalGate":
            x, z, yaw, _, _ = place
            shapes["goal"].append((x, z, yaw, 4.8, 0.9))
            return
        if obj.get("tag") == "PlayerStart" or name == "PlayerStart":
            x, z, yaw, _, _ = place
            shapes["start"].append((x, z, yaw, 1.1, 1.8))
            return
        for child in obj.get("children", []):
            walk(child, place[:3], kind)

    for obj in stage["objects"]:
        walk(obj, (0.0, 0.0, 0.0), None)
    return shapes


def corners(rect):
    x, z, yaw, hw, hl = rect
    c, s = math.cos(yaw), math.sin(yaw)
    return [(x + lx * c + lz * s, z - lx * s + lz * c) for lx, lz in ((-hw, -hl), (hw, -hl), (hw, hl), (-hw, hl))]


def draw(shapes):
    points = [p for kind in ("road", "goal", "start", "floor", "wall") for r in shapes[kind] for p in corners(r)]
    min_x, max_x = min(p[0] for p in points), max(p[0] for p in points)
    min_z, max_z = min(p[1] for p in points), max(p[1] for p in points)
    scale = min((WIDTH - 2 * MARGIN) / max(max_x - min_x, 1e-3), (HEIGHT - 2 * MARGIN) / max(max_z - min_z, 1e-3))
    mid_x, mid_z = (min_x + max_x) / 2, (min_z + max_z) / 2
    pixels = [[WATER for _ in range(WIDTH)] for _ in range(HEIGHT)]

    def to_pixel(x, z):  # +z up the picture, +x to the right
        return WIDTH / 2 + (x - mid_x) * scale, HEIGHT / 2 - (z - mid_z) * scale

    def fill(rect, colour, grow=0.0):
        x, z, yaw, hw, hl = rect
        quad = [to_pixel(*p) for p in corners((x, z, yaw, hw + grow, hl + grow))]
        x0, x1 = max(0, int(min(p[0] for p in quad))), min(WIDTH - 1, int(max(p[0] for p in quad)) + 1)
        y0, y1 = max(0, int(min(p[1] for p in quad))), min(HEIGHT - 1, int(max(p[1] for p in quad)) + 1)
        for py in range(y0, y1 + 1):
            for px in range(x0, x1 + 1):
                if inside(quad, px + 0.5, py + 0.5):
                    pixels[py][px] = colour

    edge = max(1.0, 1.2 / scale)  # at least a pixel wide
    for rect in shapes["floor"]:
        fill(rect, ROAD)
    for rect in shapes["wall"]:
        fill(rect, WALL)
    for rect in shapes["road"]:
        fill(rect, EDGE, edge * 0.5)
    for rect in shapes["road"]:
        fill(rect, ROAD, -edge * 0.5)
    for kind, colour in (("obstacle", OBSTACLE), ("goal", GOAL), ("start", START)):
        for rect in shapes[kind]:
            fill(rect, colour, 0.3 / scale)
    return [sum((list(p) for p in row), []) for row in pixels]


def inside(quad, x, y):
    sign = 0
    for i in range(4):
        ax, ay = quad[i]
        bx, by = quad[(i + 1) % 4]
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if cross != 0:
            if sign == 0:
                sign = 1 if cross > 0 else -1
            elif (cross > 0) != (sign > 0):
                return False
    return True


def template(name):
    return {
        "name": name,
        "components": [
            {"type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "sprite": "Stage/Top/" + name, "raycastTarget": False},
        ],
    }


def outputs():
    files = {}
    for path in sorted(glob.glob(os.path.join(ASSETS, "Scenes", "Stage*.json"))):
        match = re.fullmatch(r"Stage(\d+)\.json", os.path.basename(path))
        if not match:
            continue
        with open(path) as f:
            stage = json.load(f)
        name = "Stage_%03d" % int(match.group(1))
        shapes = collect(stage)
        if not shapes["road"]:
            sys.exit("%s: no road pieces under an object named Road" % path)
        files[os.path.join(OUT, "Top", name + ".png")] = encode_png(WIDTH, HEIGHT, draw(shapes), RGB)
        files[os.path.join(OUT, name + ".json")] = (json.dumps(template(name), indent=1) + "\n").encode()
    return files


def main():
    write_or_check(outputs(), "--check" in sys.argv[1:], "stage previews", "tools/stagepreview/make_previews.py")


if __name__ == "__main__":
    main()
