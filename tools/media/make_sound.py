"""Synthesises one of the built-in scene's sounds as a WAV file, chosen by the name of the output file."""

import math
import pathlib
import struct
import sys
import wave

RATE = 22050


def bells(seconds, notes):
    """Mixes soft, decaying tones given as (start in seconds, MIDI pitch, level)."""
    samples = [0.0] * int(seconds * RATE)
    for start, pitch, level in notes:
        step = math.tau * 440 * 2 ** ((pitch - 69) / 12) / RATE
        first = int(start * RATE)
        length = min(3 * RATE, len(samples) - first)
        for i in range(length):
            envelope = min(1, i / 300) * math.exp(-1.6 * i / RATE) * (1 - i / length)
            samples[first + i] += level * envelope * (math.sin(step * i) + 0.25 * math.sin(2 * step * i))
    return samples


def music():
    chords = [(48, 55, 64, 67), (45, 52, 60, 64), (41, 48, 57, 60), (43, 50, 59, 62)]
    figure = (0, 1, 2, 3, 2, 3)
    return bells(19, [(bar * 4.5 + beat * 0.75, chord[voice], 0.2)
                      for bar, chord in enumerate(chords) for beat, voice in enumerate(figure)])


def chime():
    return bells(2.5, [(0, 84, 0.2), (0.15, 88, 0.15), (0.3, 91, 0.12)])


SOUNDS = {make.__name__: make for make in (music, chime)}

if __name__ == "__main__":
    output = pathlib.Path(sys.argv[1])
    with wave.open(str(output), "wb") as file:
        file.setparams((1, 2, RATE, 0, "NONE", ""))
        file.writeframes(b"".join(struct.pack("<h", round(s * 32767)) for s in SOUNDS[output.stem]()))
