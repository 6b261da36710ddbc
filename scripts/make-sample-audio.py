#!/usr/bin/env python3
"""Writes the sample course's lesson sounds, and the parts each plays, for
scripts/make-sample-media.sh: plucked guitar strings synthesised by the
Karplus-Strong method (a burst of noise circling a short delay line through a
soft low-pass, as a plucked string's tone decays), played as a guitarist would
drill them at a stated tempo.

    make-sample-audio.py OUT_DIR

writes OUT_DIR/<lesson>.wav (22,050 Hz, mono, 16 bits) and
OUT_DIR/<lesson>.parts (a line "START END TITLE" for each part, in seconds),
for lesson01, lesson02, lesson04 and lesson05. Made the same every time (the
noise has a fixed seed)."""
import array
import math
import os
import random
import sys
import wave

RATE = 22050

# Note names to frequencies, equal temperament from A4 = 440 Hz.
NAMES = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2,
         "G#": -1, "A": 0, "A#": 1, "B": 2}


def hz(note):
    name, octave = note[:-1], int(note[-1])
    return 440.0 * 2 ** ((NAMES[name] + 12 * (octave - 4)) / 12)


def pluck(frequency, seconds, loudness, rng):
    """One plucked string: Karplus-Strong with a fractional delay (so that
    high notes stay in tune) and a decay that shortens with pitch."""
    period = RATE / frequency
    length = int(period)
    fraction = period - length
    line = [rng.uniform(-1, 1) for _ in range(length + 1)]
    # A softer pick: the burst low-passed once before it rings.
    line = [(line[i] + line[i - 1]) / 2 for i in range(len(line))]
    decay = 0.996 - 0.00001 * frequency
    out = array.array("f")
    index = 0
    previous = 0.0
    size = len(line)
    for _ in range(int(seconds * RATE)):
        a = line[index]
        b = line[(index + 1) % size]
        sample = a + (b - a) * fraction
        value = decay * (sample + previous) / 2
        previous = sample
        line[index] = value
        index = (index + 1) % size
        out.append(sample * loudness)
    # No click where the note is cut.
    fade = min(len(out), int(0.02 * RATE))
    for i in range(fade):
        out[len(out) - fade + i] *= 1 - i / fade
    return out


class Track:
    def __init__(self, seconds, seed):
        self.samples = array.array("f", bytes(4 * int(seconds * RATE)))
        self.rng = random.Random(seed)
        self.parts = []

    def note(self, at, note, seconds=1.6, loudness=0.5):
        sound = pluck(hz(note), seconds, loudness, self.rng)
        start = int(at * RATE)
        for i, value in enumerate(sound):
            if start + i < len(self.samples):
                self.samples[start + i] += value

    def strum(self, at, notes, down=True, loudness=0.32, seconds=1.8):
        # The strings one after another, 12 ms apart, down or up.
        order = notes if down else list(reversed(notes))
        for i, n in enumerate(order):
            self.note(at + i * 0.012, n, seconds, loudness * (1.0 if i == 0 else 0.85))

    def part(self, start, end, title):
        self.parts.append((start, end, title))

    def write(self, folder, name):
        peak = max(1e-9, max(abs(v) for v in self.samples))
        scale = 0.8 * 32767 / peak
        pcm = array.array("h", (int(max(-32767, min(32767, v * scale))) for v in self.samples))
        with wave.open(os.path.join(folder, name + ".wav"), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(pcm.tobytes())
        with open(os.path.join(folder, name + ".parts"), "w", encoding="utf-8") as out:
            for start, end, title in self.parts:
                out.write(f"{start:.3f} {end:.3f} {title}\n")


def tuning_up():
    """The open strings, low to high, each four times at 60 bpm, then all
    six together, twice over."""
    beat = 1.0
    strings = [("Low E", "E2"), ("A", "A2"), ("D", "D3"), ("G", "G3"), ("B", "B3"),
               ("High E", "E4")]
    track = Track(64, 1)
    at = 0.0
    for _ in range(2):
        for title, note in strings:
            track.part(at, at + 4 * beat, f"{title} string, 60 bpm")
            for _ in range(4):
                track.note(at, note, 1.4)
                at += beat
        track.part(at, at + 8 * beat, "All six, 60 bpm")
        for _ in range(4):
            track.strum(at, [n for _, n in strings], seconds=1.9)
            at += 2 * beat
    return track


CHORDS = {
    "E minor": ["E2", "B2", "E3", "G3", "B3", "E4"],
    "A minor": ["A2", "E3", "A3", "C4", "E4"],
    "C major": ["C3", "E3", "G3", "C4", "E4"],
    "G major": ["G2", "B2", "D3", "G3", "B3", "G4"],
}


def open_chords():
    """E minor, A minor, C and G, two bars each at 80 bpm, strummed down,
    down, up, down; four rounds. One chapter for each chord."""
    beat = 60 / 80
    track = Track(4 * 4 * 8 * beat + 2, 2)
    at = 0.0
    for round_ in range(4):
        for name, notes in CHORDS.items():
            track.part(at, at + 8 * beat, f"{name}, round {round_ + 1}, 80 bpm")
            for bar in range(2):
                for step, down in ((0, True), (1, True), (1.5, False), (2, True), (3, True)):
                    track.strum(at + bar * 4 * beat + step * beat, notes, down,
                                loudness=0.3 if down else 0.2)
            at += 8 * beat
    return track


def first_song():
    """An intro of two chords, then a riff in E minor pentatonic at 90 bpm,
    then a short solo over it: the chapters intro, riff, solo."""
    beat = 60 / 90
    track = Track(96, 4)
    at = 0.0
    track.part(0, 16 * beat, "Intro, 90 bpm")
    for name in ("E minor", "G major", "E minor", "G major"):
        for step in range(4):
            track.strum(at + step * beat, CHORDS[name], step % 2 == 0)
        at += 4 * beat
    riff = ["E2", "G2", "A2", "E2", "G2", "B2", "A2", "G2"]
    riff_start = at
    while at < riff_start + 64 * beat:
        for i, note in enumerate(riff):
            track.note(at + i * beat / 2, note, 0.9, 0.55)
        at += 4 * beat
    track.part(riff_start, at, "Riff, 90 bpm")
    solo = ["E4", "G4", "A4", "B4", "D5", "B4", "A4", "G4", "E4", "D4", "E4", "G4"]
    solo_start = at
    index = 0
    while at < 90:
        for i, note in enumerate(riff):
            track.note(at + i * beat / 2, note, 0.9, 0.4)
        for i in range(4):
            track.note(at + i * beat, solo[index % len(solo)], 1.2, 0.45)
            index += 1
        at += 4 * beat
    track.part(solo_start, at, "Solo, 90 bpm")
    return track


def fingerpicking():
    """Arpeggios of A minor, C and E in eighths, two bars each, the thumb
    first: twice at 70 bpm, then twice at 100 bpm."""
    track = Track(72, 5)
    patterns = {
        "A minor": ["A2", "E3", "A3", "C4", "E4", "C4", "A3", "E3"],
        "C major": ["C3", "G3", "C4", "E4", "G4", "E4", "C4", "G3"],
        "E major": ["E2", "B2", "E3", "G#3", "B3", "G#3", "E3", "B2"],
    }
    at = 0.0
    for tempo, rounds in ((70, 2), (100, 2)):
        beat = 60 / tempo
        start = at
        for _ in range(rounds):
            for name, notes in patterns.items():
                for bar in range(2):
                    for i, note in enumerate(notes):
                        track.note(at + i * beat / 2, note, 1.5, 0.5 if i == 0 else 0.38)
                    at += 4 * beat
        track.part(start, at, f"Arpeggios at {tempo} bpm")
    return track


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, make in (("lesson01", tuning_up), ("lesson02", open_chords),
                       ("lesson04", first_song), ("lesson05", fingerpicking)):
        make().write(folder, name)


if __name__ == "__main__":
    main()
