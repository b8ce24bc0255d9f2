#!/usr/bin/env python3
"""Draws the HUD's sprites (the steering wheel, the finger marker, button and panel shapes) and
writes them as PNG files into assets/Resources/Hud. Standard library only; shapes are drawn with
4x4 supersampling so their edges are smooth at phone size."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "common"))
from pngfile import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Resources", "Hud"))
SAMPLES = 4


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) floats 0..1 at a point (y up, centre origin, units of pixels)."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES - width / 2
                    y = height / 2 - (py + (sy + 0.5) / SAMPLES)
                    r, g, b, a = shade(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                colour = [acc[i] / acc[3] for i in range(3)]
            else:
                colour = [0.0, 0.0, 0.0]
            row += [int(round(c * 255)) for c in colour] + [int(round(alpha * 255))]
        rows.append(row)
    return rows


def wheel(x, y):
    r = math.hypot(x, y)
    angle = math.degrees(math.atan2(y, x))
    rim_outer, rim_inner, hub = 124, 100, 26
    if r > rim_outer:
        return (0, 0, 0, 0)
    if r > rim_inner:
        # The rim, with a bright marker at the top so any turn is plain to see.
        if abs(angle - 90) < 9:
            return (0.98, 0.78, 0.15, 1)
        grip = 0.18 + 0.05 * math.cos(math.radians(angle * 24))
        return (grip, grip, grip + 0.02, 1)
    if r < hub:
        return (0.85, 0.2, 0.22, 1) if r < hub - 5 else (0.2, 0.2, 0.22, 1)
    # Three spokes: left, right and down.
    for spoke in (0, 180, 270):
        d = math.radians(spoke)
        along = x * math.cos(d) + y * math.sin(d)
        across = abs(-x * math.sin(d) + y * math.cos(d))
        if along > 0 and across < 14:
            return (0.28, 0.28, 0.31, 1)
    return (0.1, 0.1, 0.12, 0.35)


def pointer(x, y):
    r = math.hypot(x, y)
    if r > 30:
        return (0, 0, 0, 0)
    if r > 24:
        return (1, 1, 1, 0.95)
    return (1, 1, 1, 0.35)


def rounded_box(width, height, radius, colour, border=0, border_colour=(1, 1, 1, 1)):
    def shade(x, y):
        qx = max(abs(x) - (width / 2 - radius), 0)
        qy = max(abs(y) - (height / 2 - radius), 0)
        inside = math.hypot(qx, qy) <= radius and abs(x) <= width / 2 and abs(y) <= height / 2
        if not inside:
            return (0, 0, 0, 0)
        edge = radius - math.hypot(qx, qy) if qx > 0 or qy > 0 else min(width / 2 - abs(x), height / 2 - abs(y))
        if border and edge < border:
            return border_colour
        return colour
    return shade


def main():
    os.makedirs(OUT, exist_ok=True)
    sprites = {
        "Wheel": (256, 256, wheel),
        "Pointer": (64, 64, pointer),
        "Button": (256, 96, rounded_box(256, 96, 40, (1, 1, 1, 1))),
        "Panel": (128, 128, rounded_box(128, 128, 28, (1, 1, 1, 1))),
        "Circle": (96, 96, rounded_box(96, 96, 48, (1, 1, 1, 1))),
    }
    for name, (w, h, shade) in sprites.items():
        write_png(os.path.join(OUT, name + ".png"), w, h, render(w, h, shade))
        print("wrote", name)


if __name__ == "__main__":
    main()
