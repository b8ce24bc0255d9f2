#!/usr/bin/env python3
"""Writes the stand-in video clips of the resource folder "ExcludeBuild/DummyAd": each clip is a
numbered PNG frame sequence plus a ".video" file naming the frames and the frame rate (the
engine's VideoClip). A frame is a coloured card with a square that crosses it and a bar that
fills as the clip runs. Standard library only."""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "common"))
from pngfile import write_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Resources", "ExcludeBuild", "DummyAd"))

WIDTH, HEIGHT = 72, 128  # the player scales them to its 720 x 1280 target
FRAME_RATE = 6
FRAME_COUNT = 12
CLIPS = {  # name: (background, square) colours
    "DummyAd1": ((40, 90, 170), (250, 210, 60)),
    "DummyAd2": ((150, 50, 110), (120, 230, 200)),
}


def frame_rows(index, background, square):
    progress = (index + 1) / FRAME_COUNT
    side = 20
    left = round((WIDTH - side) * index / (FRAME_COUNT - 1))
    top = HEIGHT // 2 - side // 2
    rows = []
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            colour = background
            if left <= x < left + side and top <= y < top + side:
                colour = square
            elif y >= HEIGHT - 10 and x < round(WIDTH * progress):
                colour = (255, 255, 255)
            row += bytes(colour) + b"\xff"
        rows.append(bytes(row))
    return rows


def main():
    for name, (background, square) in CLIPS.items():
        folder = os.path.join(OUT, name)
        os.makedirs(folder, exist_ok=True)
        frames = []
        for index in range(FRAME_COUNT):
            frame = f"{name}/{index:03d}.png"
            write_png(os.path.join(OUT, frame), WIDTH, HEIGHT, frame_rows(index, background, square))
            frames.append(frame)
        with open(os.path.join(OUT, name + ".video"), "w") as f:
            json.dump({"frameRate": FRAME_RATE, "frames": frames}, f, indent=1)
            f.write("\n")
    print(f"wrote {len(CLIPS)} clips of {FRAME_COUNT} frames to {OUT}")


if __name__ == "__main__":
    main()
