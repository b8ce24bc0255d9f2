#!/usr/bin/env python3
"""Synthesises the game's sound clips and writes them as OGG Vorbis (through sox).

    BGM/Varnel_OutGame    a calm 30 s loop (C - Am - F - G, 96 bpm) that wraps seamlessly
    SE/Ostrim_StartGoal   a bright rising chime of about 1.2 s

Usage: tools/sound/make_sounds.py [assets/Resources]
Needs only Python 3 and sox (with libsox-fmt-all for Vorbis). Deterministic: the same
notes and the same noise seed every run.
"""

import array
import math
import os
import random
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TWO_PI = 2.0 * math.pi


def note_hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


class Track:
    """A stereo float buffer; with wrap=True notes that run past the end continue at the start."""

    def __init__(self, seconds, wrap):
        self.frames = int(round(seconds * RATE))
        self.left = array.array("d", bytes(8 * self.frames))
        self.right = array.array("d", bytes(8 * self.frames))
        self.wrap = wrap

    def add(self, start_s, samples, pan):
        """Adds mono samples at start_s, panned from -1 (left) to 1 (right) with equal power."""
        gain_l = math.cos((pan + 1.0) * math.pi / 4.0)
        gain_r = math.sin((pan + 1.0) * math.pi / 4.0)
        start = int(round(start_s * RATE))
        left, right, frames = self.left, self.right, self.frames
        for i, value in enumerate(samples):
            index = start + i
            if index >= frames:
                if not self.wrap:
                    break
                index %= frames
            left[index] += value * gain_l
            right[index] += value * gain_r

    def normalise(self, peak):
        loudest = max(max(abs(v) for v in self.left), max(abs(v) for v in self.right))
        scale = peak / loudest if loudest > 0 else 1.0
        for channel in (self.left, self.right):
            for i in range(len(channel)):
                channel[i] *= scale

    def write_wav(self, path):
        pcm = array.array("h", bytes(4 * self.frames))
        for i in range(self.frames):
            pcm[2 * i] = int(max(-32767, min(32767, round(self.left[i] * 32767))))
            pcm[2 * i + 1] = int(max(-32767, min(32767, round(self.right[i] * 32767))))
        if sys.byteorder == "big":
            pcm.byteswap()
        with wave.open(path, "wb") as out:
            out.setnchannels(2)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(pcm.tobytes())


def bell(hz, seconds, level, decay):
    """A soft mallet: a sine with two quieter partials and an exponential decay."""
    count = int(seconds * RATE)
    attack = int(0.004 * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        env = math.exp(-t * decay) * (min(1.0, i / attack) if attack else 1.0)
        tail = min(1.0, (count - i) / (0.05 * RATE))
        value = (math.sin(TWO_PI * hz * t) + 0.25 * math.sin(TWO_PI * 2.0 * hz * t) * math.exp(-t * decay * 2.0)
                 + 0.08 * math.sin(TWO_PI * 3.01 * hz * t) * math.exp(-t * decay * 3.0))
        out.append(level * env * tail * value)
    return out


def pad(hz, seconds, level):
    """A warm pad: two detuned sines and an octave, slow attack and release."""
    count = int(seconds * RATE)
    attack, release = 0.6 * RATE, 1.2 * RATE
    out = []
    for i in range(count):
        t = i / RATE
        env = min(1.0, i / attack, (count - i) / release)
        value = (math.sin(TWO_PI * hz * 0.998 * t) + math.sin(TWO_PI * hz * 1.002 * t)
                 + 0.3 * math.sin(TWO_PI * 2.0 * hz * t + 0.5 * math.sin(TWO_PI * 0.3 * t)))
        out.append(level * env * value / 2.3)
    return out


def bass(hz, seconds, level):
    count = int(seconds * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        env = math.exp(-t * 2.2) * min(1.0, i / (0.01 * RATE)) * min(1.0, (count - i) / (0.08 * RATE))
        out.append(level * env * (math.sin(TWO_PI * hz * t) + 0.2 * math.sin(TWO_PI * 2.0 * hz * t)))
    return out


def shaker(seconds, level, rng):
    count = int(seconds * RATE)
    out, previous = [], 0.0
    for i in range(count):
        noise = rng.uniform(-1.0, 1.0)
        high = noise - previous  # a first difference keeps the bright part of the noise
        previous = noise
        out.append(level * high * math.exp(-i / RATE * 40.0))
    return out


# Chords as MIDI notes (root for the bass, then the pad voicing); one bar each.
CHORDS = [
    (36, [60, 64, 67]),      # C
    (45, [57, 60, 64]),      # Am
    (41, [57, 60, 65]),      # F
    (43, [59, 62, 67]),      # G
]
LAST_ROUND = [
    (36, [60, 64, 67, 71]),  # Cmaj7
    (45, [57, 60, 64, 67]),  # Am7
    (41, [57, 60, 64, 65]),  # Fmaj7
    (43, [59, 62, 65, 67]),  # G7
]
ARPEGGIO = [0, 1, 2, 1, 2, 0, 1, 2]  # chord tone per eighth note


def make_bgm():
    beat = 60.0 / 96.0
    bar = 4 * beat
    bars = CHORDS * 2 + LAST_ROUND
    track = Track(bar * len(bars), wrap=True)
    rng = random.Random(7)
    for index, (root, voicing) in enumerate(bars):
        start = index * bar
        for note in voicing:
            # Pads overlap into the next bar; the wrap carries the last one into the first.
            track.add(start, pad(note_hz(note), bar + 1.0, 0.10), pan=0.0)
        for half in range(2):
            track.add(start + half * 2 * beat, bass(note_hz(root if half == 0 else root + 7), 2 * beat, 0.30), pan=0.0)
        tones = sorted(voicing)[:3]
        for step, tone_index in enumerate(ARPEGGIO):
            melody = tones[tone_index] + 12
            if index >= 4 and step == 7:
                melody = tones[2] + 14  # a passing step in later rounds
            track.add(start + step * beat / 2, bell(note_hz(melody), 1.2, 0.13, 3.5), pan=-0.5 if step % 2 == 0 else 0.5)
            if step % 2 == 1:
                track.add(start + step * beat / 2, shaker(0.12, 0.05, rng), pan=0.3)
    track.normalise(0.7)
    return track


def make_se():
    track = Track(1.2, wrap=False)
    for step, note in enumerate([72, 76, 79, 84]):
        track.add(0.07 * step, bell(note_hz(note), 1.2 - 0.07 * step, 0.35, 4.5), pan=-0.4 + 0.27 * step)
    track.add(0.21, bell(note_hz(91), 0.9, 0.10, 6.0), pan=0.4)  # a sparkle on top
    track.normalise(0.8)
    return track


def encode(track, destination):
    os.makedirs(os.path.dirname(destination), exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "clip.wav")
        track.write_wav(wav)
        subprocess.run(["sox", wav, "-C", "0", destination], check=True)


def main():
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Resources")
    encode(make_bgm(), os.path.join(resources, "BGM", "Varnel_OutGame.ogg"))
    encode(make_se(), os.path.join(resources, "SE", "Ostrim_StartGoal.ogg"))


if __name__ == "__main__":
    main()
