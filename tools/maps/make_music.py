#!/usr/bin/env python3
"""Writes the islands' music: content/Audio/music_island_<id>.wav, a short loop per island.

Each loop is a plain tune of soft tones over a bass note, 8 kHz, 8-bit mono like the game's other sounds, in
a key and tempo of its own. Run it after changing a tune and commit what it writes. With --out DIR it writes
into DIR instead of content/ (Audio/ below it).
"""
import argparse
import math
import os
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
RATE = 8000

# Per island: the key's root (Hz), beats per minute, the melody as scale steps of the major pentatonic
# (None rests) and the bass steps, one per four melody notes.
TUNES = {
    2: (261.63, 112, [0, 2, 4, 2, 3, 4, 5, None, 4, 3, 2, 0, 1, 2, 0, None], [0, 3, 4, 0]),
    3: (293.66, 100, [4, 3, 2, 3, 4, 4, 4, None, 3, 3, 3, None, 4, 5, 5, None], [0, 2, 3, 0]),
    4: (220.00, 120, [0, 0, 4, 4, 5, 5, 4, None, 3, 3, 2, 2, 1, 1, 0, None], [0, 3, 2, 0]),
    5: (246.94, 92, [2, 4, 5, 4, 2, 1, 0, None, 1, 2, 4, 2, 1, 0, 1, None], [0, 4, 3, 0]),
    10: (329.63, 132, [0, 2, 4, 5, 4, 2, 0, 2, 4, 5, 7, 5, 4, 2, 0, None], [0, 2, 4, 0]),
}
PENTATONIC = [0, 2, 4, 7, 9]


def frequency(root, step):
    octave, degree = divmod(step, len(PENTATONIC))
    return root * 2 ** (octave + PENTATONIC[degree] / 12)


def tune(root, bpm, melody, bass):
    beat = 60.0 / bpm / 2  # eighth notes
    samples = []
    for i, step in enumerate(melody):
        low = frequency(root / 2, bass[(i // 4) % len(bass)])
        count = int(beat * RATE)
        for n in range(count):
            t = n / RATE
            # A quick rise and a gentle fall keep the notes from clicking.
            envelope = min(1.0, t / 0.01) * math.exp(-3.0 * t / beat)
            value = 0.25 * math.sin(2 * math.pi * low * (len(samples) / RATE))
            if step is not None:
                high = frequency(root, step)
                value += 0.45 * envelope * (math.sin(2 * math.pi * high * t) + 0.3 * math.sin(4 * math.pi * high * t))
            samples.append(value)
    return samples


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    data = bytes(int(128 + 100 * s / peak) for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1)
        out.setframerate(RATE)
        out.writeframes(data)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="the folder to write into instead of content/")
    root = parser.parse_args().out or ROOT
    os.makedirs(os.path.join(root, "Audio"), exist_ok=True)
    for island, (key, bpm, melody, bass) in TUNES.items():
        write(os.path.join(root, "Audio", f"music_island_{island}.wav"), tune(key, bpm, melody, bass))
