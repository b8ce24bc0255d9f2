#!/usr/bin/env python3
"""Generates the stage scenes from stages.txt and checks every stage.

    tools/stagegen/stagegen.py              write assets/Scenes/Stage<N>.json and check them
    tools/stagegen/stagegen.py --check      check the committed files only (exit 1 on a problem)
    tools/stagegen/stagegen.py --self-test  show that the checks refuse damaged stages

Each stage is built from a short list of segments (see stages.txt). The road starts at the
origin heading +Z; +X is right, +Y up. The output uses the engine's scene format and the
component names of the game (MeshRenderer, BoxCollider, Goal, DeadZone, CrashCollider,
CourseLine).

Past the goal gate every stage ends in a walled run-out: after the goal the car keeps its last
input, so a car still at full drive (at either full lock, or rolling free) must come to rest
against ordinary walls, far from any dead zone or crash volume."""

import argparse
import copy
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

# The run-out, in the gate's frame (z along the road from the gate, x to the right). Sized with
# room to spare: a car arriving at 38 m/s (half as fast again as the car's tuned top speed) at
# full drive, straight or at full lock, stays in it.
RUN_OUT_LENGTH = 32.0        # floor past the gate
RUN_OUT_BEFORE_GATE = 4.0    # floor before the gate, where the road widens into the bay
RUN_OUT_WIDTH = 32.0
RUN_OUT_WALL_HEIGHT = 4.5    # above the floor: a car thrown against it does not ride over
RUN_OUT_WALL_THICKNESS = 3.0  # several physics steps deep at any speed the car reaches
RUN_OUT_FLOOR_THICKNESS = 1.0
# What the checker asks of a run-out at the least.
SAFE_RUN_OUT_LENGTH = 30.0
SAFE_RUN_OUT_HALF_WIDTH = 15.0
SAFE_WALL_HEIGHT = 4.0

EDGE = [0.95, 0.95, 0.92, 1.0]
BLOCK = [0.93, 0.45, 0.12, 1.0]
POST = [0.95, 0.95, 0.95, 1.0]
BANNER = [0.15, 0.75, 0.35, 1.0]
WALL = [0.85, 0.18, 0.2, 1.0]
APRON = [0.36, 0.38, 0.41, 1.0]
BARRIER = [0.82, 0.83, 0.80, 1.0]

# Speed bumps and jumps.
BUMP_SPACING = 6.0
BUMP_HEIGHT = 0.12
BUMP_DEPTH = 0.7
BUMP = [0.95, 0.78, 0.15, 1.0]
RAMP_LENGTH = 10.0
RAMP_HEIGHT = 1.2
MAX_GAP = 6.0                # metres of open water a course may jump at the least speed it is driven
# The lifting gate, in seconds and metres above the road.
GATE_PERIOD = 5.0
GATE_SHUT = 0.8
GATE_MOVE = 0.6
GATE_LOW = 0.35
GATE_HIGH = 2.6
MOVER = [0.85, 0.2, 0.55, 1.0]
SPINNER_CLEARANCE = 0.9      # metres from the road's middle to the tip of a spinner's bar

# The look of each group of stages: sky (top, horizon, below), water, and the two road shades.
STAGES_PER_LOOK = 10
PALETTES = [
    {"sky": ["#2F6FD1FF", "#BFE3FFFF", "#1C4E7AFF"], "water": [0.16, 0.42, 0.62, 1.0], "road": ([0.27, 0.29, 0.33, 1.0], [0.31, 0.33, 0.37, 1.0])},
    {"sky": ["#3A8FD8FF", "#F4E3B5FF", "#2A6A6AFF"], "water": [0.12, 0.55, 0.55, 1.0], "road": ([0.36, 0.31, 0.27, 1.0], [0.41, 0.36, 0.31, 1.0])},
    {"sky": ["#E0703AFF", "#FFD9A0FF", "#5A3A4AFF"], "water": [0.30, 0.30, 0.50, 1.0], "road": ([0.24, 0.22, 0.26, 1.0], [0.29, 0.27, 0.31, 1.0])},
    {"sky": ["#1A2A5AFF", "#6A7AB8FF", "#0E1A30FF"], "water": [0.08, 0.20, 0.38, 1.0], "road": ([0.30, 0.30, 0.36, 1.0], [0.35, 0.35, 0.42, 1.0])},
    {"sky": ["#5AB0E8FF", "#E8F6FFFF", "#8AB0C8FF"], "water": [0.55, 0.75, 0.85, 1.0], "road": ([0.40, 0.42, 0.46, 1.0], [0.46, 0.48, 0.52, 1.0])},
    {"sky": ["#7A4AB8FF", "#F0B0D0FF", "#3A2050FF"], "water": [0.35, 0.20, 0.45, 1.0], "road": ([0.22, 0.24, 0.22, 1.0], [0.27, 0.29, 0.27, 1.0])},
    {"sky": ["#4A9A5AFF", "#D8F0C0FF", "#2A4A30FF"], "water": [0.15, 0.40, 0.30, 1.0], "road": ([0.33, 0.30, 0.24, 1.0], [0.38, 0.35, 0.28, 1.0])},
    {"sky": ["#C84040FF", "#F8C890FF", "#401818FF"], "water": [0.45, 0.18, 0.12, 1.0], "road": ([0.20, 0.20, 0.20, 1.0], [0.25, 0.25, 0.25, 1.0])},
    {"sky": ["#208898FF", "#B0F0F0FF", "#105058FF"], "water": [0.05, 0.45, 0.50, 1.0], "road": ([0.30, 0.26, 0.32, 1.0], [0.35, 0.31, 0.37, 1.0])},
    {"sky": ["#101018FF", "#505878FF", "#08080CFF"], "water": [0.10, 0.12, 0.22, 1.0], "road": ([0.34, 0.34, 0.34, 1.0], [0.40, 0.40, 0.40, 1.0])},
]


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
        self.sweeps = []       # where moving crash volumes pass, for the course check
        self.palette = PALETTES[(number - 1) // STAGES_PER_LOOK % len(PALETTES)]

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
        colour = self.palette["road"][0] if self.piece_count % 2 else self.palette["road"][1]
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


    def narrow(self, length, width):
        # The road's width steps evenly to the new width over the length.
        steps = max(2, int(math.ceil(length / 5.0)))
        start_width = self.width
        for i in range(1, steps + 1):
            self.width = start_width + (width - start_width) * i / steps
            self.straight(length / steps)

    def bumps(self, count):
        # Low ridges across the road, one every BUMP_SPACING metres.
        pose = Pose(self.pose.x, self.pose.y, self.pose.z, self.pose.yaw)
        self.straight(BUMP_SPACING * (count + 1))
        for i in range(1, int(count) + 1):
            centre = add(pose.point(), pose.forward(), BUMP_SPACING * i)
            centre = (centre[0], centre[1] + BUMP_HEIGHT / 2, centre[2])
            self.props.append({
                "name": "Bump%d" % (len(self.props) + 1), "position": rounded(centre),
                "rotation": rounded([0.0, pose.yaw, 0.0]), "scale": rounded([self.width, BUMP_HEIGHT, BUMP_DEPTH]),
                "components": [{"type": "MeshRenderer", "mesh": "Box", "color": BUMP, "isStatic": True},
                               {"type": "BoxCollider"}]})

    def jump(self, gap):
        # A ramp up, a gap of open water, and the road on at the ramp's foot.
        self.slope(RAMP_LENGTH, RAMP_HEIGHT)
        yaw = self.pose.yaw
        start, end = self.advance(gap, -RAMP_HEIGHT)
        self.course_along(start, end, yaw, lambda t: 0.0)
        self.straight(10.0)

    def slider(self, side, length):
        """A block that slides in from beside the road to cover the SIDE half and back."""
        sign = -1.0 if side == "left" else 1.0
        # In as far as a static block would stand, but never across the half the course keeps to.
        shift = min(1.8, self.width / 2 - 1.6)
        out, inside = sign * (self.width / 2 + 1.6), sign * max(self.width / 2 - 1.4, 2.6 - shift)
        keys = [(0.0, out), (0.4, out), (1.4, inside), (2.0, inside), (3.0, out)]
        self.moving_piece("Slider", side, length, (2.2, 1.2, 1.6), 0.0, [
            {"path": "", "property": "position", "keys": [{"time": t, "value": [x, 0.0, 0.0]} for t, x in keys]}],
            [((x, 0.0, 0.0), 0.0) for _, x in keys])

    def spinner(self, side, length):
        """A bar turning flat about a post at the SIDE edge, sweeping into that half of the road."""
        sign = -1.0 if side == "left" else 1.0
        reach = self.width / 2 - SPINNER_CLEARANCE
        period = 4.0
        keys = [{"time": period * i / 4, "value": [0.0, 90.0 * i, 0.0]} for i in range(5)]
        samples = [((0.0, 0.0, 0.0), 15.0 * i) for i in range(24)]
        self.moving_piece("Spinner", side, length, (2 * reach, 0.6, 0.5), sign * (self.width / 2 + 0.3),
                          [{"path": "", "property": "rotation", "keys": keys}], samples, post=True)

    def gate(self, length, phase):
        """A bar across the whole road that lifts clear and drops again; shut GATE_SHUT seconds
        of every GATE_PERIOD, starting PHASE seconds into the stage."""
        low, high = GATE_LOW, GATE_HIGH
        times = [0.0, GATE_SHUT, GATE_SHUT + GATE_MOVE, GATE_PERIOD - GATE_MOVE, GATE_PERIOD]
        heights = [low, low, high, high, low]
        # The clip starts when the stage loads, PHASE seconds into the cycle: turn the keys round.
        at_start = self.gate_height_at(phase, times, heights)
        keys = sorted(((t - phase) % GATE_PERIOD, h) for t, h in zip(times[:-1], heights[:-1]))
        keys = [(0.0, at_start)] + keys + [(GATE_PERIOD, at_start)]
        track = [{"path": "", "property": "position", "keys": [{"time": round(t, 3), "value": [0.0, h, 0.0]} for t, h in keys]}]
        self.moving_piece("Gate", None, length, (self.width + 1.0, 0.8, 0.6), 0.0, track,
                          [((0.0, h, 0.0), 0.0) for h in (low, high)], gate=True)

    @staticmethod
    def gate_height_at(time, times, heights):
        time %= GATE_PERIOD
        for (t0, h0), (t1, h1) in zip(zip(times, heights), zip(times[1:], heights[1:])):
            if t0 <= time <= t1:
                return h0 + (h1 - h0) * ((time - t0) / (t1 - t0) if t1 > t0 else 0.0)
        return heights[0]

    def moving_piece(self, name, side, length, size, lateral, tracks, samples, post=False, gate=False):
        """A kinematic body moved by an animator on game time, at the middle of a straight; the
        course keeps to the other half of the road (down the middle past a gate). `samples` are
        poses (local offset, yaw) the checks sweep its crash volume through."""
        sign = 0.0 if side is None else (-1.0 if side == "left" else 1.0)
        shift = -sign * min(1.8, self.width / 2 - 1.6)

        def offset_at(t):
            return shift * max(0.0, min(1.0, t * 3.0, (1.0 - t) * 3.0))

        mid_pose = Pose(self.pose.x, self.pose.y, self.pose.z, self.pose.yaw)
        self.straight(length, offset_at)
        f, r = mid_pose.forward(), mid_pose.right()
        base = add(add(mid_pose.point(), f, length / 2), r, lateral)
        w, h, d = size
        index = len(self.props) + 1
        lift = h / 2
        mover = {
            "name": "Mover", "position": rounded(list(samples[0][0])) if gate else [0.0, 0.0, 0.0],
            "components": [
                {"type": "RigidBody", "mass": 500, "isKinematic": True},
                {"type": "Animator", "controller": {"layers": [{"name": "Base", "defaultState": "Move", "states": [
                    {"name": "Move", "length": tracks[0]["keys"][-1]["time"], "loop": True, "tracks": tracks}]}]}},
            ],
            "children": [
                {"name": "Body", "position": rounded([0.0, lift, 0.0]),
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "color": MOVER, "isStatic": False},
                                {"type": "BoxCollider", "size": rounded([w, h, d])}]},
                {"name": "CrashVolume", "layer": CRASH_LAYER, "position": rounded([0.0, lift + 0.25, 0.0]),
                 "components": [{"type": "BoxCollider", "size": rounded([w + 0.6, h + 0.3, d + 0.6]), "isTrigger": True},
                                {"type": "CrashCollider"}]},
            ],
        }
        children = [mover]
        if post:
            children.append({"name": "Post", "position": [0.0, 1.0, 0.0], "scale": [0.5, 2.0, 0.5],
                             "components": [{"type": "MeshRenderer", "mesh": "Box", "color": POST, "isStatic": True},
                                            {"type": "BoxCollider"}]})
        self.props.append({"name": "%s%d" % (name, index), "position": rounded(base),
                           "rotation": rounded([0.0, mid_pose.yaw, 0.0]), "children": children})
        half = ((w + 0.6) / 2, (h + 0.3) / 2, (d + 0.6) / 2)
        for offset, yaw in samples:
            centre = add(base, rotate(offset, mid_pose.yaw))
            centre = (centre[0], centre[1] + lift + 0.25, centre[2])
            self.crash_boxes.append((base, centre, half, mid_pose.yaw + yaw))
            if not gate:
                self.sweeps.append((centre, half, mid_pose.yaw + yaw))

    # ---- fixed objects ----

    def goal(self):
        f = self.pose.forward()
        base = self.pose.point()
        yaw = self.pose.yaw
        # The run-out's floor carries the last stretch of road, gate included.
        start, end = self.advance(2 * RUN_OUT_BEFORE_GATE)
        self.course_along(start, end, yaw, lambda t: 0.0)
        centre = add(base, f, RUN_OUT_BEFORE_GATE)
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
        self.gate_base = centre
        self.goal_centre = (centre[0], centre[1] + 1.8, centre[2])
        self.goal_half = (self.width / 2, 1.5, 1.0)
        self.goal_yaw = yaw
        return {"name": "GoalGate", "position": rounded(centre), "rotation": rounded([0.0, yaw, 0.0]),
                "children": children}

    def run_out(self):
        """A walled bay from just before the gate on: a floor, walls on both sides and at the far
        end, and short walls beside the road where it enters."""
        gate, yaw = self.gate_base, self.goal_yaw
        floor_t, wall_t, height = RUN_OUT_FLOOR_THICKNESS, RUN_OUT_WALL_THICKNESS, RUN_OUT_WALL_HEIGHT
        half_w, back, length = RUN_OUT_WIDTH / 2, RUN_OUT_BEFORE_GATE, RUN_OUT_LENGTH
        # Walls stand from the floor's underside to their height above its top.
        wall_y, wall_h = (height - floor_t) / 2, height + floor_t
        mid_z, floor_l = (length - back) / 2, length + back
        side_x = half_w + wall_t / 2
        near_w = half_w + wall_t - self.width / 2
        near_x = self.width / 2 + near_w / 2
        parts = [
            ("Floor", (0.0, -floor_t / 2, mid_z), (2 * half_w, floor_t, floor_l), APRON),
            ("WallFar", (0.0, wall_y, length + wall_t / 2), (2 * half_w + 2 * wall_t, wall_h, wall_t), BARRIER),
            ("WallLeft", (-side_x, wall_y, mid_z), (wall_t, wall_h, floor_l), BARRIER),
            ("WallRight", (side_x, wall_y, mid_z), (wall_t, wall_h, floor_l), BARRIER),
            ("WallNearLeft", (-near_x, wall_y, -back - wall_t / 2), (near_w, wall_h, wall_t), BARRIER),
            ("WallNearRight", (near_x, wall_y, -back - wall_t / 2), (near_w, wall_h, wall_t), BARRIER),
        ]
        children = [{"name": name, "position": rounded(position), "scale": rounded(size), "layer": 0,
                     "components": [{"type": "MeshRenderer", "mesh": "Box", "color": colour, "isStatic": True},
                                    {"type": "BoxCollider"}]}
                    for name, position, size, colour in parts]
        f = Pose(yaw=yaw).forward()
        floor_centre = add(add(gate, f, mid_z), (0.0, 1.0, 0.0), -floor_t / 2)
        self.road_boxes.append((floor_centre, (half_w, floor_t / 2, floor_l / 2), yaw, 0.0))
        return {"name": "RunOut", "position": rounded(gate), "rotation": rounded([0.0, yaw, 0.0]),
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
                 "components": [{"type": "MeshRenderer", "mesh": "Plane", "color": self.palette["water"], "isStatic": True}]}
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
        run_out = self.run_out()
        self.course.append(self.pose.point())
        course = {"name": "Course", "components": [{"type": "CourseLine", "points": [rounded(p) for p in self.course]}]}
        sky = {"name": "Sky", "components": [{"type": "StageSky", "topColor": self.palette["sky"][0],
                                              "horizonColor": self.palette["sky"][1], "bottomColor": self.palette["sky"][2]}]}
        road = {"name": "Road", "children": self.pieces}
        props = {"name": "Obstacles", "children": self.props}
        scene = {"objects": [{"name": "Stage%d" % self.number,
                              "children": [road, props, gate, run_out] + self.dead_zone()},
                             start, course, sky]}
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
            if kind in ("block", "slider", "spinner"):
                segments.append((kind, (args[0], float(args[1]))))
            elif kind == "width":
                segments.append(("set_width", (float(args[0]),)))
            elif kind in ("straight", "curve", "slope", "hump", "wall", "narrow", "bumps", "jump", "gate"):
                segments.append((kind, tuple(float(a) for a in args)))
            else:
                raise SystemExit("stages.txt:%d: unknown segment '%s'" % (line_number, kind))
        stages[int(number.split()[0])] = segments
    return stages


def boss_stages(text):
    """Numbers of the stages marked "N boss:", which may be harder than a player usually clears."""
    heads = (line.split("#", 1)[0].partition(":")[0].split() for line in text.splitlines())
    return {int(words[0]) for words in heads if len(words) == 2 and words[1] == "boss"}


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
            break
    return problems + course_problems(stage, points, scene) + run_out_problems(scene)


CAR_HALF_WIDTH = 0.8
CAR_TOP = 1.5


def course_problems(stage, points, scene):
    """The course must be drivable: no open water along it wider than a car jumps, and no moving
    obstacle (gates aside, which open) sweeping across the car's path."""
    problems = []
    roads = [b for b in world_boxes(scene) if not b.trigger and ("/Road/" in b.path or "/RunOut/" in b.path)]

    def supported(point):
        for box in roads:
            top = box.top_at(point)
            if top is not None and point[1] - 3.0 <= top <= point[1] + 0.5:
                return True
        return False

    gap, gap_start = 0.0, None
    for a, b in zip(points, points[1:]):
        if supported(b):
            gap, gap_start = 0.0, None
            continue
        gap += math.dist(a, b)
        gap_start = gap_start or a
        if gap > MAX_GAP:
            problems.append("the course crosses open water for more than %.0f m from %s: too wide to jump"
                            % (MAX_GAP, rounded(gap_start)))
            break
    for centre, half, yaw in sorted(set(stage.sweeps)):
        grown = (half[0] + CAR_HALF_WIDTH, half[1], half[2] + CAR_HALF_WIDTH)
        for p in points:
            if any(inside_box((p[0], p[1] + lift, p[2]), centre, grown, yaw) for lift in (0.3, CAR_TOP / 2, CAR_TOP)):
                problems.append("a moving obstacle at %s sweeps across the course at %s" % (rounded(centre), rounded(p)))
                break
    return problems


# ---- the run-out, read from the scene itself ----

CELL = 0.5                   # metres: the grid the bay is walked on, finer than any gap a car fits
CAR_BODY_HEIGHT = 1.0        # above the floor: where a wall must stop the car
FACE = 0.02                  # metres: a point this near a box's face is on it


def rotate(v, yaw, pitch=0.0):
    """A local vector turned by pitch (about x), then yaw (about y), as the scenes place objects."""
    p, y = math.radians(pitch), math.radians(yaw)
    x1, y1, z1 = v[0], v[1] * math.cos(p) - v[2] * math.sin(p), v[1] * math.sin(p) + v[2] * math.cos(p)
    return (x1 * math.cos(y) + z1 * math.sin(y), y1, -x1 * math.sin(y) + z1 * math.cos(y))


class WorldBox:
    """A box collider in world space, with the scene object it belongs to and what it is for."""

    def __init__(self, item, path, centre, half, yaw, pitch):
        self.item, self.path, self.centre, self.half, self.yaw, self.pitch = item, path, centre, half, yaw, pitch
        kinds = {c["type"] for c in item.get("components", [])}
        box = next(c for c in item["components"] if c["type"] == "BoxCollider")
        self.trigger = bool(box.get("isTrigger", False))
        self.dead = "DeadZone" in kinds
        self.crash = "CrashCollider" in kinds
        self.reach = math.hypot(*half)
        y, p = math.radians(-yaw), math.radians(-pitch)
        self._cy, self._sy, self._cp, self._sp = math.cos(y), math.sin(y), math.cos(p), math.sin(p)

    def local(self, point):
        dx, dy, dz = point[0] - self.centre[0], point[1] - self.centre[1], point[2] - self.centre[2]
        x1, z1 = dx * self._cy + dz * self._sy, -dx * self._sy + dz * self._cy
        return (x1, dy * self._cp - z1 * self._sp, dy * self._sp + z1 * self._cp)

    def contains(self, point, grow=0.0):
        if math.dist(point, self.centre) > self.reach + grow:
            return False
        local = self.local(point)
        return all(abs(local[i]) <= self.half[i] + grow for i in range(3))

    def top_at(self, point, grow=0.0):
        """Height of the box's top face above the point's x, z (None when not above it)."""
        for i in (0, 2):
            if abs(self.local((point[0], self.centre[1], point[2]))[i]) > self.half[i] + grow:
                return None
        up = rotate((0.0, 1.0, 0.0), self.yaw, self.pitch)
        top_centre = add(self.centre, up, self.half[1])
        # The top face's plane through its centre, solved for y at (x, z).
        return top_centre[1] - (up[0] * (point[0] - top_centre[0]) + up[2] * (point[2] - top_centre[2])) / up[1]


def world_boxes(scene):
    """Every box collider of the scene in world space. Parents' scales apply to their children's
    positions and sizes; rotations compose as yaw, plus the object's own pitch (only leaves are
    pitched)."""
    boxes = []

    def visit(item, path, origin, yaw, scale):
        position = item.get("position", [0.0, 0.0, 0.0])
        rotation = item.get("rotation", [0.0, 0.0, 0.0])
        own = item.get("scale", [1.0, 1.0, 1.0])
        here = add(origin, rotate(tuple(position[i] * scale[i] for i in range(3)), yaw))
        world_yaw, world_scale = yaw + rotation[1], tuple(scale[i] * own[i] for i in range(3))
        path = path + "/" + item.get("name", "?")
        for component in item.get("components", []):
            if component["type"] == "BoxCollider":
                size = component.get("size", [1.0, 1.0, 1.0])
                centre = component.get("center", [0.0, 0.0, 0.0])
                offset = rotate(tuple(centre[i] * world_scale[i] for i in range(3)), world_yaw, rotation[0])
                half = tuple(abs(size[i] * world_scale[i]) / 2 for i in range(3))
                boxes.append(WorldBox(item, path, add(here, offset), half, world_yaw, rotation[0]))
        for child in item.get("children", []):
            visit(child, path, here, world_yaw, world_scale)

    for item in scene["objects"]:
        visit(item, "", (0.0, 0.0, 0.0), 0.0, (1.0, 1.0, 1.0))
    return boxes


def run_out_problems(scene):
    """Walks the floor past the goal gate cell by cell and says what makes it unsafe for a car
    that keeps its last input: an edge it can fall from, too little room, walls too low, a dead
    zone or crash volume within reach, an opening wider than the road."""
    boxes = world_boxes(scene)
    goals = [b for b in boxes if any(c["type"] == "Goal" for c in b.item.get("components", []))]
    if len(goals) != 1:
        return []  # reported by the general checks
    goal = goals[0]
    solid = [b for b in boxes if not b.trigger]
    bay = [b for b in solid if "/RunOut/" in b.path]
    volumes = [b for b in boxes if b.dead or b.crash]

    # The floor level at the gate: the highest solid top under the goal volume.
    tops = [(b.top_at(goal.centre), b) for b in solid]
    tops = [(t, b) for t, b in tops if t is not None and t <= goal.centre[1]]
    if not tops:
        return ["nothing to drive on under the goal gate"]
    floor_y, under_gate = max(tops, key=lambda tb: tb[0])
    if under_gate not in bay:
        return ["has no safe run-out past the goal gate: no walled bay, the gate stands on %s"
                % under_gate.path.rsplit("/", 1)[-1]]
    gate = (goal.centre[0], floor_y, goal.centre[2])
    # Only what stands near the bay can bound it.
    solid = [b for b in solid if math.dist(b.centre, gate) < 100.0 + b.reach]

    def world(x, z, lift=0.0):
        return add(add(gate, rotate((x, 0.0, z), goal.yaw)), (0.0, 1.0, 0.0), lift)

    def classify(cell):
        x, z = cell[0] * CELL, cell[1] * CELL
        body = world(x, z, CAR_BODY_HEIGHT)
        # A point on a wall's face counts as the wall: the walk must not slip along a face.
        walls = [b for b in solid if b.contains(body, grow=FACE)]
        if walls:
            top = max(b.top_at(body, grow=FACE) for b in walls)
            return "wall" if top >= floor_y + SAFE_WALL_HEIGHT else "low"
        ground = world(x, z, -0.01)
        under = [b for b in solid if b.contains(ground, grow=FACE)]
        if any(b in bay for b in under):
            return "floor"
        return "road" if under else "edge"

    kinds, todo, reached = {}, [(0, 0)], set()
    problems = []
    while todo and len(reached) < 40000:
        cell = todo.pop()
        if cell in reached:
            continue
        reached.add(cell)
        for step in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            near = (cell[0] + step[0], cell[1] + step[1])
            if near not in kinds:
                kinds[near] = classify(near)
            if kinds[near] == "floor" and near not in reached:
                todo.append(near)
    floor = reached
    for kind, text in (("edge", "the run-out floor has an open edge at (%.1f, %.1f) m from the gate: a car falls off there"),
                       ("low", "a run-out wall at (%.1f, %.1f) m from the gate is lower than " + "%.1f m" % SAFE_WALL_HEIGHT)):
        cells = sorted(c for c, k in kinds.items() if k == kind)
        if cells:
            problems.append(text % (cells[0][0] * CELL, cells[0][1] * CELL))
    road_half = goal.half[0] + CELL
    wide = [c for c, k in kinds.items() if k == "road" and abs(c[0] * CELL) > road_half]
    if wide:
        problems.append("the run-out opens onto a road %.1f m from the gate's centre line, wider than the road"
                        % max(abs(c[0] * CELL) for c in wide))
    # A cell stands for the square ahead of it: the floor reaches one cell past the last one.
    length = (max(c[1] for c in floor) + 1) * CELL
    left, right = (1 - min(c[0] for c in floor)) * CELL, (max(c[0] for c in floor) + 1) * CELL
    if length < SAFE_RUN_OUT_LENGTH - CELL:
        problems.append("the run-out reaches %.1f m past the gate, wants %.0f" % (length, SAFE_RUN_OUT_LENGTH))
    if min(left, right) < SAFE_RUN_OUT_HALF_WIDTH - CELL:
        problems.append("the run-out reaches %.1f m to the left and %.1f m to the right of the gate, wants %.0f each"
                        % (left, right, SAFE_RUN_OUT_HALF_WIDTH))
    for volume in volumes:
        for cell in floor:
            x, z = cell[0] * CELL, cell[1] * CELL
            if any(volume.contains(world(x, z, lift), grow=0.3) for lift in (0.0, CAR_BODY_HEIGHT, SAFE_WALL_HEIGHT)):
                what = "a dead zone" if volume.dead else "a crash volume"
                problems.append("%s (%s) reaches into the run-out at (%.1f, %.1f) m from the gate"
                                % (what, volume.path.lstrip("/"), x, z))
                break
    return problems


STAGES_BUILT = {}


def build_all():
    with open(os.path.join(HERE, "stages.txt"), encoding="utf-8") as f:
        stages = parse(f.read())
    scenes = {}
    for number in sorted(stages):
        stage = Stage(number)
        scenes[number] = json.loads(json.dumps(stage.build(stages[number])))
        STAGES_BUILT[number] = stage
    return scenes


def stage_path(number):
    return os.path.join(ASSETS, "Scenes", "Stage%d.json" % number)


def load_committed(number):
    path = stage_path(number)
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f), None
    except (OSError, ValueError) as error:
        return None, "%s cannot be read: %s" % (path, error)


# ---- self-test: damaged stages the checks must refuse ----

def find(scene, name):
    return next(o for o in objects(scene) if o.get("name") == name)


def parent_of(scene, name):
    return next(o for o in objects(scene) if any(c.get("name") == name for c in o.get("children", [])))


def without(name):
    def damage(scene):
        parent = parent_of(scene, name)
        parent["children"] = [c for c in parent["children"] if c.get("name") != name]
    return damage


def old_road_end(scene):
    # The road as it used to end: an 8 m piece carrying the gate, 4 m past it the drop.
    run_out = find(scene, "RunOut")
    parent_of(scene, "RunOut")["children"].remove(run_out)
    piece = copy.deepcopy(find(scene, "Road1"))
    yaw = run_out["rotation"][1]
    piece.update(name="RoadEnd", rotation=[0.0, yaw, 0.0], scale=[DEFAULT_WIDTH, ROAD_THICKNESS, 2 * RUN_OUT_BEFORE_GATE],
                 position=rounded(add(run_out["position"], (0.0, -ROAD_THICKNESS / 2, 0.0))))
    find(scene, "Road")["children"].append(piece)


def lowered_walls(scene):
    for wall in find(scene, "RunOut")["children"]:
        if wall["name"].startswith("Wall"):
            wall["scale"][1] = 2.0  # from the floor's underside: 1 m above the floor
            wall["position"][1] = 1.0 - RUN_OUT_FLOOR_THICKNESS


def far_wall_turned_crash_volume(scene):
    wall = find(scene, "WallFar")
    wall["components"] = [{"type": "BoxCollider", "isTrigger": True}, {"type": "CrashCollider"}]


def with_volume(kind, local_position):
    def damage(scene):
        find(scene, "RunOut")["children"].append({
            "name": kind, "position": list(local_position), "layer": TRIGGER_LAYER,
            "components": [{"type": "BoxCollider", "size": [2.0, 2.0, 2.0], "isTrigger": True}, {"type": kind}]})
    return damage


def built_with(**constants):
    """The stage built with other run-out dimensions."""
    def damage(scene):
        saved = {name: globals()[name] for name in constants}
        globals().update(constants)
        try:
            number = int(scene["objects"][0]["name"][len("Stage"):])
            with open(os.path.join(HERE, "stages.txt"), encoding="utf-8") as f:
                segments = parse(f.read())[number]
            rebuilt = Stage(number)
            scene.clear()
            scene.update(json.loads(json.dumps(rebuilt.build(segments))))
        finally:
            globals().update(saved)
    return damage


SELF_TEST_CASES = [
    # (what is damaged, damage, a word of the refusal)
    ("the road ends 4 m past the gate", old_road_end, "has no safe run-out past the goal gate"),
    ("no far wall", without("WallFar"), "open edge"),
    ("no left wall", without("WallLeft"), "open edge"),
    ("no wall beside the road's right edge", without("WallNearRight"), "open edge"),
    ("walls 1 m high", lowered_walls, "lower than"),
    ("the far wall is a crash volume", far_wall_turned_crash_volume, "a crash volume"),
    ("a dead zone inside the bay", with_volume("DeadZone", (6.0, 0.5, 20.0)), "a dead zone"),
    ("a crash volume inside the bay", with_volume("CrashCollider", (-8.0, 1.0, 12.0)), "a crash volume"),
    ("a bay 20 m long", built_with(RUN_OUT_LENGTH=20.0), "m past the gate, wants 30"),
    ("a bay 20 m wide", built_with(RUN_OUT_WIDTH=20.0), "to the left and"),
]


def without_object(name):
    def damage(scene):
        for item in objects(scene):
            item["children"] = [c for c in item.get("children", []) if c.get("name") != name]
        scene["objects"] = [o for o in scene["objects"] if o.get("name") != name]
    return damage


def made_of(text, **constants):
    """A stage built from the segments of one stages.txt line, with other constants."""
    saved = {name: globals()[name] for name in constants}
    globals().update(constants)
    try:
        stage = Stage(0)
        scene = json.loads(json.dumps(stage.build(parse("0: " + text)[0])))
    finally:
        globals().update(saved)
    STAGES_BUILT[0] = stage
    return scene


WHOLE_STAGE_CASES = [
    # (what is wrong, the stage, damage or None, a word of the refusal)
    ("no start marker", "straight 30", without_object("PlayerStart"), "start markers"),
    ("no goal", "straight 30", without_object("Finish"), "goals"),
    ("no dead zone", "straight 30", without_object("DeadZone"), "no dead zone"),
    ("no course line", "straight 30", without_object("Course"), "no course line"),
    ("a jump over 8 m of water", "straight 20, jump 8, straight 10", None, "too wide to jump"),
    ("a spinner reaching past the road's middle", "straight 20, spinner left 30",
     {"SPINNER_CLEARANCE": -1.0}, "sweeps across the course"),
]


def whole_stage_refusals():
    failed = False
    for what, text, damage, wanted in WHOLE_STAGE_CASES:
        scene = made_of(text, **(damage if isinstance(damage, dict) else {}))
        if callable(damage):
            damage(scene)
        problems = check(0, scene)
        if not any(wanted in p for p in problems):
            print("a stage with %s: wanted a refusal with '%s', got %s" % (what, wanted, problems or "none"))
            failed = True
    for text in ("straight 20, jump 4, straight 10", "straight 20, spinner left 30, gate 30 1, slider right 30"):
        problems = check(0, made_of(text))
        if problems:
            print("'%s' as generated is refused: %s" % (text, "; ".join(problems)))
            failed = True
    return failed


def self_test(scenes):
    failed = whole_stage_refusals()
    for number, scene in scenes.items():
        problems = check(number, scene)
        if problems:
            print("Stage%d as generated is refused: %s" % (number, "; ".join(problems)))
            failed = True
    skies = {}
    for number, scene in scenes.items():
        look = next(c for o in objects(scene) for c in o.get("components", []) if c["type"] == "StageSky")
        skies.setdefault((number - 1) // STAGES_PER_LOOK, set()).add(json.dumps(look))
    if any(len(s) != 1 for s in skies.values()) or len({next(iter(s)) for s in skies.values()}) != len(skies):
        print("the stages of a group do not share one sky, or two groups share a sky")
        failed = True
    for number in (min(scenes), max(scenes)):
        for what, damage, wanted in SELF_TEST_CASES:
            damaged = copy.deepcopy(scenes[number])
            damage(damaged)
            problems = run_out_problems(damaged)
            if not any(wanted in p for p in problems):
                print("Stage%d with %s: wanted a refusal with '%s', got %s" % (number, what, wanted, problems or "none"))
                failed = True
    print("self-test %s" % ("failed" if failed else "ok"))
    return 1 if failed else 0


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        description="Writes assets/Scenes/Stage<N>.json from tools/stagegen/stages.txt and checks every stage "
                    "(one start marker, one goal, a course line into it, dead zones under and beside the road, "
                    "crash volumes clear of it, no gap too wide to jump, no moving obstacle across the course, "
                    "a walled run-out past the goal). Nothing is written while a "
                    "stage has a problem.")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true",
                      help="check the committed stage files against stages.txt and the rules; write nothing")
    mode.add_argument("--self-test", action="store_true",
                      help="show that the checks refuse damaged stages; write nothing")
    return parser.parse_args(argv)


def main(argv=None):
    arguments = parse_arguments(argv)
    scenes = build_all()
    if arguments.self_test:
        return self_test(scenes)
    failed = False
    for number, scene in scenes.items():
        checked = scene
        if arguments.check:
            checked, error = load_committed(number)
            if error:
                print("Stage%d: %s" % (number, error))
                failed = True
                continue
            if checked != scene:
                print("Stage%d: the committed file differs from what stages.txt describes" % number)
                failed = True
        for problem in check(number, checked):
            print("Stage%d: %s" % (number, problem))
            failed = True
    if failed:
        print("%d stages with problems%s" % (len(scenes), "" if arguments.check else ": nothing written"))
        return 1
    if not arguments.check:
        for number, scene in scenes.items():
            with open(stage_path(number), "w", encoding="utf-8") as f:
                json.dump(scene, f, indent=1)
                f.write("\n")
    print("%d stages ok" % len(scenes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
