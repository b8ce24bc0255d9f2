#!/usr/bin/env python3
"""Draws one picture per skin of Csv/CharacterSkin: the player's car from the side in the skin's
body colour, which is taken from the CarSkin colour list of the PlayerCar template, so the title
shows the car the player will drive. Writes assets/Resources/Character/Character_NN/chara_NN_Idle_01.png
(the thumbnail's "idle" and the preview's "Idle" look-ups both find it). Standard library only,
4x4 supersampled. --check only tells whether the committed files are current."""

import csv
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "common"))
from pngfile import encode_png  # noqa: E402
from generated import write_or_check  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Resources"))
SIZE = 128
SAMPLES = 4

CABIN = (0.96, 0.95, 0.92)
GLASS = (0.14, 0.20, 0.30)
TYRE = (0.10, 0.10, 0.12)
HUB = (0.72, 0.74, 0.78)
LIGHT = (1.0, 0.96, 0.76)
TAIL = (0.70, 0.07, 0.11)


def rounded_box(x, y, left, bottom, right, top, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, bottom + radius), top - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def car(body):
    """shade(x, y) of a car facing right; x right, y up, in pixels from the bottom left."""
    dark = tuple(c * 0.72 for c in body)

    def shade(x, y):
        for wx in (34, 94):  # wheels in front of the body
            d2 = (x - wx) ** 2 + (y - 34) ** 2
            if d2 <= 6 ** 2:
                return HUB
            if d2 <= 15 ** 2:
                return TYRE
        if rounded_box(x, y, 38, 58, 96, 88, 10):  # cabin
            if rounded_box(x, y, 70, 64, 91, 83, 5) or rounded_box(x, y, 44, 64, 65, 83, 5):
                return GLASS
            return CABIN
        if rounded_box(x, y, 10, 30, 118, 62, 9):  # body
            if rounded_box(x, y, 110, 48, 118, 56, 2):
                return LIGHT
            if rounded_box(x, y, 10, 48, 16, 56, 2):
                return TAIL
            return dark if y < 38 else body
        return None

    return shade


def render(shade):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc, hits = [0.0, 0.0, 0.0], 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = shade(px + (sx + 0.5) / SAMPLES, SIZE - (py + (sy + 0.5) / SAMPLES))
                    if colour is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += colour[i]
            if hits:
                row += [int(round(acc[i] / hits * 255)) for i in range(3)] + [int(round(hits / SAMPLES ** 2 * 255))]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def skin_colours():
    with open(os.path.join(RESOURCES, "PlayerCar.json")) as f:
        car_template = json.load(f)
    for component in car_template["components"]:
        if component["type"] == "CarSkin":
            return [tuple(int(c[i:i + 2], 16) / 255 for i in (1, 3, 5)) for c in component["m_skinColors"]]
    sys.exit("PlayerCar.json: no CarSkin component with m_skinColors")


def skin_ids():
    with open(os.path.join(RESOURCES, "Csv", "CharacterSkin.csv"), newline="") as f:
        rows = list(csv.reader(f))
    return [int(row[0]) for row in rows[1:] if row and row[0].strip()]


def outputs():
    colours = skin_colours()
    files = {}
    for skin in skin_ids():
        if not 1 <= skin <= len(colours):
            sys.exit("skin %d has no body colour in PlayerCar.json's CarSkin.m_skinColors" % skin)
        name = "Character/Character_%02d/chara_%02d_Idle_01.png" % (skin, skin)
        files[os.path.join(RESOURCES, name)] = encode_png(SIZE, SIZE, render(car(colours[skin - 1])))
    return files


def main():
    write_or_check(outputs(), "--check" in sys.argv[1:], "skin pictures", "tools/skinart/make_skins.py")


if __name__ == "__main__":
    main()
