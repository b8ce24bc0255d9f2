#!/usr/bin/env python3
"""Generates the stage scenes from stages.txt and checks every stage.

    tools/stagegen/stagegen.py            write assets/Scenes/Stage<N>.json and check them
    tools/stagegen/stagegen.py --check    check the committed files only (exit 1 on a problem)

Each stage is built from a short list of segments (see stages.txt). The road starts at the
origin heading +Z; +X is right, +Y up. The output uses the engine's scene format and the
component names of the game (MeshRenderer, BoxCollider, Goal, DeadZone, CrashCollider,
CourseLine)."""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
ROAD_THICKNESS = 0.5
DEFAULT_WIDTH = 8.0
COURSE_STEP = 2.0            # metres between course line points
CRASH_LAYER = 4              # crash volumes meet only the player's layer
TRIGGER_LAYER = 3            # goal and dead zones

ASPHALT = [0.27, 0.29, 0.33, 1.0]
ASPHALT_ALT = [0.31, 0.33, 0.37, 1.0]
EDGE = [0.95, 0.95, 0.92, 1.0]
BLOCK = [0.93, 0.45, 0.12, 1.0]
POST = [0.95, 0.95, 0.95, 1.0]
BANNER = [0.15, 0.75, 0.35, 1.0]
WATER = [0.16, 0.42, 0.62, 1.0]
WALL = [0.85, 0.18, 0.2, 1.0]


class Pose:
    """A point on the road's centre line with its heading (yaw, degrees) and grade."""

    def __init__(self, x=0.0, y=0.0, z=0.0, yaw=0.0):
        self.x, self.y, self.z, self.yaw = x, y, z, yaw

    def forward(self):
        r = math.radians(self.yaw)
        return (math.sin(r), 0.0, math.cos(r))

    def right(self):
        r = math.radians(self.yaw)
        return (math.cos(r), 0.0, -math.sin(r))

    def point(self):
        return (self.x, self.y, self.z)


def add(a, b, s=1.0):
    return (a[0] + b[0] * s, a[1] + b[1] * s, a[2] + b[2] * s)


def rounded(values):
    return [round(v, 3) for v in values]


class Stage:
    def __init__(self, number):
        self.number = number
        self.pose = Pose()
        self.width = DEFAULT_WIDTH
        self.pieces = []       # scene objects of the road
        self.props = []        # obstacles and walls
        self.course = []       # (point, offset-applied) course line
        self.road_boxes = []   # (centre, half sizes, yaw, pitch) for the checks
        self.crash_boxes = []
        self.piece_count = 0

    # ---- road pieces ----

    def road_box(self, start, end, yaw, width, extra_length=0.0):
        dx, dy, dz = end[0] - start[0], end[1] - start[1], end[2] - start[2]
        horizontal = math.hypot(dx, dz)
        length = math.hypot(horizontal, dy) + extra_length
        pitch = -math.degrees(math.atan2(dy, horizontal)) if horizontal > 0 else 0.0
        mid = ((start[0] + end[0]) / 2, (start[1] + end[1]) / 2, (start[2] + end[2]) / 2)
        # The box's top face is the road surface: move the centre down along the box's up axis.
        p, yw = math.radians(pitch), math.radians(yaw)
        up = (math.sin(p) * math.sin(yw), math.cos(p), math.sin(p) * math.cos(yw))
        centre = add(mid, up, -ROAD_THICKNESS / 2)
        self.piece_count += 1
        colour = ASPHALT if self.piece_count % 2 else ASPHALT_ALT
        name = "Road%d" % self.piece_count
        self.pieces.append({
            "name": name, "position": rounded(centre), "rotation": rounded([pitch, yaw, 0.0]),
            "scale": rounded([width, ROAD_THICKNESS, length]), "layer": 0,
            "components": [
                {"type": "MeshRenderer", "mesh": "Box", "color": colour, "isStatic": True},
                {"type": "BoxCollider"},
            ],
            "children": [
                self.edge_stripe(-0.5 + 0.15 / width), self.edge_stripe(0.5 - 0.15 / width),
            ],
        })
        self.road_boxes.append((centre, (width / 2, ROAD_THICKNESS / 2, length / 2), yaw, pitch))

    @staticmethod
    def edge_stripe(local_x):
        # A thin white line on the road's top face, in the piece's local (unit) space.
        return {"name": "Edge", "position": rounded([local_x, 0.51, 0.0]), "scale": [0.04, 0.04, 1.0],
                "components": [{"type": "MeshRenderer", "mesh": "Box", "color": EDGE, "isStatic": True}]}

    def advance(self, distance, rise=0.0):
        f = self.pose.forward()
        start = self.pose.point()
        end = (start[0] + f[0] * distance, start[1] + rise, start[2] + f[2] * distance)
        self.pose.x, self.pose.y, self.pose.z = end
        return start, end

    def course_along(self, start, end, yaw, offset_at):
        length = math.dist(start, end)
        steps = max(1, int(math.ceil(length / COURSE_STEP)))
        r = math.radians(yaw)
        right = (math.cos(r), 0.0, -math.sin(r))
        for i in range(steps):
            t = i / steps
            p = (start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t,
                 start[2] + (end[2] - start[2]) * t)
            self.course.append(add(p, right, offset_at(t)))

    # ---- segments ----

    def straight(self, length, offset_at=lambda t: 0.0):
        yaw = self.pose.yaw
        start, end = self.advance(length)
        self.road_box(start, end, yaw, self.width, extra_length=0.02)
        self.course_along(start, end, yaw, offset_at)

    def slope(self, length, height):
        yaw = self.pose.yaw
        start, end = self.advance(length, height)
        self.road_box(start, end, yaw, self.width, extra_length=0.3)
        self.course_along(start, end, yaw, lambda t: 0.0)

    def hump(self, length, height):
        self.slope(length / 2, height)
        self.slope(length / 2, -height)

    def curve(self, angle, radius):
        pieces = max(2, int(math.ceil(abs(angle) / 10.0)))
        step = angle / pieces
        chord = 2 * radius * math.sin(math.radians(abs(step)) / 2)
        overlap = self.width * math.tan(math.radians(abs(step)) / 2)
        for _ in range(pieces):
            self.pose.yaw += step / 2
            yaw = self.pose.yaw
            start, end = self.advance(chord)
            self.road_box(start, end, yaw, self.width, extra_length=overlap)
            self.course_along(start, end, yaw, lambda t: 0.0)
            self.pose.yaw += step / 2

    def block(self, side, length):
        sign = -1.0 if side == "left" else 1.0
        lateral = sign * (self.width / 2 - 1.4)
        shift = -sign * min(1.8, self.width / 2 - 1.6)

        def offset_at(t):
            ramp = min(1.0, t * 3.0, (1.0 - t) * 3.0)
            return shift * max(0.0, ramp)

        mid_pose = Pose(self.pose.x, self.pose.y, self.pose.z, self.pose.yaw)
        self.straight(length, offset_at)
        f, r = mid_pose.forward(), mid_pose.right()
        centre = add(add(mid_pose.point(), f, length / 2), r, lateral)
        self.obstacle("Block", centre, mid_pose.yaw, (2.2, 1.2, 1.6), BLOCK)

    def wall(self):
        # An overrun straight ahead that ends in a barrier; the road turns away before it.
        f, r = self.pose.forward(), self.pose.right()
        start = self.pose.point()
        end = add(start, f, 12.0)
        self.road_box(start, end, self.pose.yaw, self.width, extra_length=0.0)
        self.obstacle("Wall", add(end, f, -0.5), self.pose.yaw, (self.width + 1.0, 1.4, 0.8), WALL)

    def obstacle(self, name, base, yaw, size, colour):
        w, h, d = size
        centre = (base[0], base[1] + h / 2, base[2])
        index = len(self.props) + 1
        # The crash volume hugs the obstacle and stays clear of the road surface.
        volume_height = h + 0.4
        self.props.append({
            "name": "%s%d" % (name, index), "position": rounded(centre), "rotation": rounded([0.0, yaw, 0.0]),
            "components": [
                {"type": "MeshRenderer", "mesh": "Box", "color": colour, "isStatic": True},
                {"type": "BoxCollider", "size": rounded([w, h, d])},
            ],
            "children": [{
                "name": "CrashVolume", "layer": CRASH_LAYER, "position": [0.0, 0.2 + 0.05, 0.0],
                "components": [
                    {"type": "BoxCollider", "size": rounded([w + 0.6, volume_height - 0.1, d + 0.6]), "isTrigger": True},
                    {"type": "CrashCollider"},
                ],
            }],
            "scale": [1.0, 1.0, 1.0],
        })
        self.crash_boxes.append((base, (centre[0], centre[1] + 0.25, centre[2]),
                                 ((w + 0.6) / 2, (volume_height - 0.1) / 2, (d + 0.6) / 2), yaw))

    # ---- fixed objects ----

    def goal(self):
        f, r = self.pose.forward(), self.pose.right()
        base = self.pose.point()
        yaw = self.pose.yaw
        self.straight(8.0)
        centre = add(base, f, 4.0)
        half = self.width / 2 + 0.6
        children = [
            {"name": "PostLeft", "position": rounded([-half, 2.0, 0.0]), "scale": [0.5, 4.0, 0.5],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "color": POST, "isStatic": True}]},
            {"name": "PostRight", "position": rounded([half, 2.0, 0.0]), "scale": [0.5, 4.0, 0.5],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "color": POST, "isStatic": True}]},
            {"name": "Banner", "position": [0.0, 4.2, 0.0], "scale": rounded([2 * half + 0.5, 0.8, 0.3]),
             "components": [{"type": "MeshRenderer", "mesh": "Box", "color": BANNER, "isStatic": True}]},
            {"name": "Finish", "layer": TRIGGER_LAYER, "position": [0.0, 1.8, 0.0],
             "components": [{"type": "BoxCollider", "size": rounded([self.width, 3.0, 2.0]), "isTrigger": True},
                            {"type": "Goal"}]},
        ]
        self.goal_centre = (centre[0], centre[1] + 1.8, centre[2])
        self.goal_half = (self.width / 2, 1.5, 1.0)
        self.goal_yaw = yaw
        return {"name": "GoalGate", "position": rounded(centre), "rotation": rounded([0.0, yaw, 0.0]),
                "children": children}

    def bounds(self):
        xs, ys, zs = [], [], []
        for centre, half, yaw, pitch in self.road_boxes:
            reach = math.hypot(half[0], half[2])
            xs += [centre[0] - reach, centre[0] + reach]
            zs += [centre[2] - reach, centre[2] + reach]
            ys += [centre[1]]
        return min(xs), max(xs), min(ys), max(ys), min(zs), max(zs)

    def dead_zone(self):
        min_x, max_x, min_y, _, min_z, max_z = self.bounds()
        margin = 60.0
        size = (max_x - min_x + 2 * margin, 2.0, max_z - min_z + 2 * margin)
        centre = ((min_x + max_x) / 2, min_y - 6.0, (min_z + max_z) / 2)
        self.dead_centre, self.dead_half = centre, (size[0] / 2, 1.0, size[2] / 2)
        water = {"name": "Water", "position": rounded([centre[0], min_y - 4.0, centre[2]]),
                 "scale": rounded([size[0] / 10.0, 1.0, size[2] / 10.0]),
                 "components": [{"type": "MeshRenderer", "mesh": "Plane", "color": WATER, "isStatic": True}]}
        zone = {"name": "DeadZone", "layer": TRIGGER_LAYER, "position": rounded(centre),
                "components": [{"type": "BoxCollider", "size": rounded(size), "isTrigger": True},
                               {"type": "DeadZone"}]}
        return [water, zone]

    def build(self, segments):
        start = {"name": "PlayerStart", "tag": "PlayerStart", "position": [0.0, 0.6, 4.0], "rotation": [0.0, 0.0, 0.0]}
        # A run-up behind the start, so the camera looks along road, not over the edge.
        self.road_box((0.0, 0.0, -14.0), (0.0, 0.0, 0.02), 0.0, self.width)
        for kind, args in segments:
            getattr(self, kind)(*args)
        gate = self.goal()
        self.course.append(self.pose.point())
        course = {"name": "Course", "components": [{"type": "CourseLine", "points": [rounded(p) for p in self.course]}]}
        road = {"name": "Road", "children": self.pieces}
        props = {"name": "Obstacles", "children": self.props}
        scene = {"objects": [{"name": "Stage%d" % self.number, "children": [road, props, gate] + self.dead_zone()},
                             start, course]}
        return scene


def parse(text):
    stages = {}
    for line_number, line in enumerate(text.splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        number, _, body = line.partition(":")
        segments = []
        for part in body.split(","):
            words = part.split()
            if not words:
                continue
            kind, args = words[0], words[1:]
            if kind == "block":
                segments.append((kind, (args[0], float(args[1]))))
            elif kind == "width":
                segments.append(("set_width", (float(args[0]),)))
            elif kind in ("straight", "curve", "slope", "hump", "wall"):
                segments.append((kind, tuple(float(a) for a in args)))
            else:
                raise SystemExit("stages.txt:%d: unknown segment '%s'" % (line_number, kind))
        stages[int(number)] = segments
    return stages


def set_width(stage, width):
    stage.width = width


Stage.set_width = set_width


# ---- checks ----

def inside_box(point, centre, half, yaw):
    r = math.radians(yaw)
    dx, dy, dz = point[0] - centre[0], point[1] - centre[1], point[2] - centre[2]
    local_x = dx * math.cos(r) - dz * math.sin(r)
    local_z = dx * math.sin(r) + dz * math.cos(r)
    return abs(local_x) <= half[0] and abs(dy) <= half[1] and abs(local_z) <= half[2]


def objects(scene):
    stack = list(scene["objects"])
    while stack:
        item = stack.pop()
        yield item
        stack.extend(item.get("children", []))


def check(number, scene):
    problems = []
    everything = list(objects(scene))
    starts = [o for o in everything if o.get("tag") == "PlayerStart"]
    if len(starts) != 1:
        problems.append("has %d start markers, wants exactly one" % len(starts))
    goals = [o for o in everything if any(c["type"] == "Goal" for c in o.get("components", []))]
    zones = [o for o in everything if any(c["type"] == "DeadZone" for c in o.get("components", []))]
    course = [c for o in everything for c in o.get("components", []) if c["type"] == "CourseLine"]
    if len(goals) != 1:
        problems.append("has %d goals, wants one" % len(goals))
    if not zones:
        problems.append("has no dead zone")
    if len(course) != 1 or len(course[0]["points"]) < 2:
        problems.append("has no course line")
        return problems
    points = course[0]["points"]
    for a, b in zip(points, points[1:]):
        if math.dist(a, b) > 3.0:
            problems.append("course line jumps %.1f m at %s: the goal is not reachable along it" % (math.dist(a, b), a))
            break
    stage = STAGES_BUILT[number]
    if not any(inside_box(p, stage.goal_centre, (stage.goal_half[0], stage.goal_half[1] + 1.0, stage.goal_half[2] + 1.0),
                          stage.goal_yaw) for p in points[-6:]):
        problems.append("course line does not end in the goal")
    for centre, half, yaw, pitch in stage.road_boxes:
        top = centre[1] + half[1]
        if not (stage.dead_centre[1] + stage.dead_half[1] < top - 3.0):
            problems.append("dead zone is not far enough below the road at %s" % (centre,))
        for corner in ((-1, -1), (-1, 1), (1, -1), (1, 1)):
            r = math.radians(yaw)
            x = centre[0] + corner[0] * half[0] * math.cos(r) + corner[1] * half[2] * math.sin(r)
            z = centre[2] - corner[0] * half[0] * math.sin(r) + corner[1] * half[2] * math.cos(r)
            if abs(x - stage.dead_centre[0]) > stage.dead_half[0] - 20 or abs(z - stage.dead_centre[2]) > stage.dead_half[2] - 20:
                problems.append("no dead zone beside the road at (%.1f, %.1f)" % (x, z))
    for base, centre, half, yaw in stage.crash_boxes:
        # A crash volume touching the road would count as a crash for the whole stage.
        if centre[1] - half[1] < base[1] + 0.05:
            problems.append("crash volume at %s reaches into the road" % (base,))
    return problems


STAGES_BUILT = {}


def main():
    with open(os.path.join(HERE, "stages.txt"), encoding="utf-8") as f:
        stages = parse(f.read())
    check_only = "--check" in sys.argv[1:]
    failed = False
    for number in sorted(stages):
        stage = Stage(number)
        scene = stage.build(stages[number])
        STAGES_BUILT[number] = stage
        path = os.path.join(ASSETS, "Scenes", "Stage%d.json" % number)
        if check_only:
            with open(path, encoding="utf-8") as f:
                committed = json.load(f)
            if committed != json.loads(json.dumps(scene)):
                print("Stage%d: the committed file differs from what stages.txt describes" % number)
                failed = True
        else:
            with open(path, "w", encoding="utf-8") as f:
                json.dump(scene, f, indent=1)
                f.write("\n")
        for problem in check(number, scene):
            print("Stage%d: %s" % (number, problem))
            failed = True
    print("%d stages %s" % (len(stages), "with problems" if failed else "ok"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
