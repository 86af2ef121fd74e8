#!/usr/bin/env python3
"""Writes the game's placeholder sounds into assets/sounds: short tones and chirps, 16-bit
mono WAV at 22,050 Hz. Run it again to regenerate them; the output is deterministic."""
import math
import os
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def envelope(t, length, attack=0.005):
    if t < attack:
        return t / attack
    return max(0.0, 1.0 - (t - attack) / max(1e-6, length - attack)) ** 2


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 30000)) for s in samples))


def tone(freqs, length, volume=0.6):
    n = int(RATE * length)
    out = []
    for i in range(n):
        t = i / RATE
        f = freqs[0] + (freqs[-1] - freqs[0]) * (t / length)
        out.append(volume * envelope(t, length) * math.sin(2 * math.pi * f * t))
    return out


def chord(notes, length, volume=0.5):
    n = int(RATE * length)
    return [volume * envelope(i / RATE, length) *
            sum(math.sin(2 * math.pi * f * i / RATE) for f in notes) / len(notes) for i in range(n)]


def music(length=4.0):
    # A gentle loop of four chords.
    chords = [(261.6, 329.6, 392.0), (220.0, 261.6, 329.6), (174.6, 220.0, 261.6), (196.0, 246.9, 293.7)]
    out = []
    per = length / len(chords)
    for c in chords:
        n = int(RATE * per)
        for i in range(n):
            t = i / RATE
            fade = min(1.0, t / 0.05, (per - t) / 0.05)
            out.append(0.25 * fade * sum(math.sin(2 * math.pi * f * t) for f in c) / len(c))
    return out


write("sound0_logo.wav", chord((523.3, 659.3, 784.0), 0.6))
write("sound1_pick.wav", tone((660.0, 880.0), 0.08))
write("sound2_box.wav", tone((330.0, 250.0), 0.15))
write("sound3_spawn.wav", tone((200.0, 420.0), 0.2, 0.5))
write("sound4_place.wav", chord((784.0, 1046.5), 0.18))
write("music0_menu.wav", music())
