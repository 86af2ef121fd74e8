#!/usr/bin/env python3
"""Writes the game's sounds and menu music into assets/sounds, synthesised from scratch:
marimba, bell and pluck voices, a soft click for bricks, and a cheerful looping tune in C major.
16-bit mono WAV at 22,050 Hz. The output is deterministic: run it again to remake the files.

Levels: the effects peak at about -6 dBFS (the placement, heard most, a little lower), the music
at about -8 dBFS (it is much less peaky, so it still sits under the effects).
"""
import os
import wave

import numpy as np

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
rng = np.random.default_rng(7)


def note(name):
    """Frequency of a note such as "C5" or "F#4"."""
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9,
             "A#": 10, "B": 11}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4) - 9) / 12.0)


def t_axis(length):
    return np.arange(int(RATE * length)) / RATE


def marimba(freq, length=0.5):
    t = t_axis(length)
    body = np.sin(2 * np.pi * freq * t) * np.exp(-t * 7.0)
    knock = 0.35 * np.sin(2 * np.pi * freq * 3.93 * t) * np.exp(-t * 40.0)
    attack = np.minimum(1.0, t / 0.002)
    return attack * (body + knock)


def bell(freq, length=1.0):
    t = t_axis(length)
    out = np.zeros_like(t)
    for ratio, amp, decay in ((1.0, 1.0, 3.0), (2.0, 0.5, 5.0), (2.76, 0.35, 7.0),
                              (5.4, 0.15, 12.0)):
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t * decay)
    return np.minimum(1.0, t / 0.003) * out / 2.0


def pluck(freq, length=0.3):
    """A soft plucked string (Karplus-Strong)."""
    n = int(RATE * length)
    period = max(2, int(RATE / freq))
    buf = rng.uniform(-1, 1, period)
    out = np.empty(n)
    for i in range(n):
        out[i] = buf[i % period]
        buf[i % period] = 0.5 * (buf[i % period] + buf[(i + 1) % period]) * 0.996
    return out


def click(length=0.03, brightness=0.6):
    """A brick snapping in: a short filtered noise burst."""
    t = t_axis(length)
    noise = rng.uniform(-1, 1, t.size)
    smooth = np.convolve(noise, np.ones(3) / 3, mode="same") * (1 - brightness) + noise * brightness
    return smooth * np.exp(-t * 160.0)


def sweep(f0, f1, length):
    t = t_axis(length)
    freq = f0 * (f1 / f0) ** (t / length)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    return np.sin(phase) * np.minimum(1.0, t / 0.003) * np.exp(-t * 6.0 / length)


def mix(length, parts):
    """parts: (start seconds, samples, gain)."""
    out = np.zeros(int(RATE * length))
    for start, samples, gain in parts:
        i = int(RATE * start)
        j = min(out.size, i + samples.size)
        out[i:j] += gain * samples[: j - i]
    return out


def looped_adder(out):
    """add(start seconds, samples, gain) for a music loop: note tails wrap round to its start,
    so the loop is seamless."""
    def add(start, samples, gain):
        i = int(RATE * start) % out.size
        idx = (np.arange(samples.size) + i) % out.size
        np.add.at(out, idx, gain * samples)
    return add


def normalise(samples, peak_db):
    peak = np.max(np.abs(samples))
    return samples * (10 ** (peak_db / 20.0) / peak) if peak > 0 else samples


def fade_out(samples, seconds=0.02):
    """Fades the end out, and the first millisecond in, so that no sound starts or stops with a
    pop."""
    n = min(samples.size, int(RATE * seconds))
    samples[-n:] *= np.linspace(1, 0, n)
    m = min(samples.size, int(RATE * 0.001))
    samples[:m] *= np.linspace(0, 1, m)
    return samples


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    data = (np.clip(samples, -1, 1) * 32767).astype("<i2")
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())
    print("wrote", os.path.join("assets/sounds", name), "%.2f s" % (samples.size / RATE))


def logo():
    # A bright rising arpeggio that lands on a bell chord.
    arp = ["C5", "E5", "G5", "C6"]
    parts = [(i * 0.09, marimba(note(n), 0.6), 0.8) for i, n in enumerate(arp)]
    parts += [(0.36, bell(note(n), 1.0), 0.5) for n in ("C6", "E6", "G6")]
    return fade_out(normalise(mix(1.4, parts), -6))


def pick():
    # A quick upward blip with a tiny click.
    return fade_out(normalise(mix(0.1, [(0, sweep(700, 1400, 0.08), 1.0),
                                        (0, click(0.02, 0.3), 0.3)]), -8))


def box():
    # Two marimba notes, a fifth up: "ta-da" for a box appearing.
    return fade_out(normalise(mix(0.45, [(0, marimba(note("G5"), 0.4), 1.0),
                                         (0.08, marimba(note("C6"), 0.37), 1.0)]), -7))


def spawn():
    # A soft, low bubbly pop for each batch of pieces on the floor.
    return fade_out(normalise(mix(0.2, [(0, sweep(300, 620, 0.12), 0.8),
                                        (0.02, marimba(note("E5"), 0.18), 0.5)]), -10))


def place():
    # The brick snaps in (click) and a small bell rings: the sound heard most often.
    return fade_out(normalise(mix(0.4, [(0, click(0.03, 0.7), 0.9),
                                        (0.005, bell(note("C6"), 0.38), 0.6),
                                        (0.005, bell(note("G6"), 0.38), 0.3)]), -7))


def no():
    # A soft, low "uh-uh" for a piece that does not fit: two muted notes falling a third, kept
    # quieter than everything else so that a wrong tap never feels like a punishment.
    return fade_out(normalise(mix(0.32, [(0, marimba(note("E4"), 0.14), 1.0),
                                         (0, sweep(330, 300, 0.12), 0.25),
                                         (0.13, marimba(note("C4"), 0.18), 1.0),
                                         (0.13, sweep(262, 230, 0.16), 0.25)]), -13))


def fanfare():
    # A finished set: a rising brass-like triad on marimba and bells, then a held major chord
    # with a little sparkle on top. The longest and loudest of the effects.
    parts = []
    for i, n in enumerate(["G4", "C5", "E5", "G5"]):
        parts.append((i * 0.11, marimba(note(n), 0.5), 0.9))
        parts.append((i * 0.11, pluck(note(n), 0.35), 0.25))
    for n in ("C5", "E5", "G5", "C6"):
        parts.append((0.46, bell(note(n), 1.3), 0.55))
        parts.append((0.46, marimba(note(n), 0.9), 0.45))
    for i, n in enumerate(["E6", "G6", "C7", "G6", "C7"]):
        parts.append((0.62 + i * 0.07, bell(note(n), 0.35), 0.18))
    return fade_out(normalise(mix(1.9, parts), -5), 0.15)


def claim():
    # A reward claimed: two quick bright bells a fourth apart, then a coin-like shimmer.
    parts = [(0, bell(note("E6"), 0.5), 0.8), (0.07, bell(note("A6"), 0.6), 0.8),
             (0.07, sweep(2400, 3600, 0.25), 0.12)]
    return fade_out(normalise(mix(0.7, parts), -6))


def pack():
    # A pack opening, 2.3 s: a rattle that speeds up while the box shakes (build-up), a rising
    # sweep as it spins, then the reveal chord when the reward appears (at 2.0 s, when the
    # opening shows what came out).
    parts = []
    t, gap = 0.0, 0.16
    while t < 1.55:
        parts.append((t, click(0.03, 0.5), 0.5 + 0.3 * t / 1.55))
        parts.append((t, marimba(note("C4") * (1 + 0.4 * t / 1.55), 0.1), 0.25))
        t += gap
        gap = max(0.045, gap * 0.88)
    parts.append((1.45, sweep(300, 1800, 0.55), 0.45))
    for n in ("C5", "G5", "C6", "E6"):
        parts.append((2.0, bell(note(n), 0.9), 0.5))
    parts.append((2.0, marimba(note("C5"), 0.5), 0.7))
    return fade_out(normalise(mix(2.9, parts), -6), 0.1)


def purchase():
    # A purchase: a cash-register-like "cha-ching": a clack, then two high bells.
    parts = [(0, click(0.04, 0.9), 0.8), (0.03, marimba(note("G5"), 0.2), 0.5),
             (0.1, bell(note("B6"), 0.45), 0.6), (0.16, bell(note("E7"), 0.4), 0.45)]
    return fade_out(normalise(mix(0.6, parts), -7))


def button():
    # A button press: a short, soft wooden tick, quieter than the effects it leads into.
    return fade_out(normalise(mix(0.08, [(0, marimba(note("A5"), 0.06), 0.6),
                                         (0, click(0.015, 0.4), 0.5)]), -14), 0.01)


def music():
    """A 16-bar loop at 120 beats a minute: C - G - Am - F, marimba melody over plucked chords,
    bass and light percussion. Note tails wrap round, so the loop is seamless."""
    bpm = 120.0
    beat = 60.0 / bpm
    bars = 8
    length = bars * 4 * beat
    out = np.zeros(int(RATE * length))

    add = looped_adder(out)

    chords = [("C3", ["C4", "E4", "G4"]), ("G2", ["B3", "D4", "G4"]), ("A2", ["A3", "C4", "E4"]),
              ("F2", ["A3", "C4", "F4"])]
    melody = [  # (beat within the 4-bar phrase, note, beats)
        (0, "E5", 1), (1, "G5", 1), (2, "A5", 0.5), (2.5, "G5", 0.5), (3, "E5", 1),
        (4, "D5", 1), (5, "G5", 1), (6, "B5", 1), (7, "A5", 1),
        (8, "C6", 1), (9, "A5", 0.5), (9.5, "G5", 0.5), (10, "E5", 1), (11, "G5", 1),
        (12, "F5", 1), (13, "A5", 1), (14, "G5", 1.5), (15.5, "E5", 0.5),
    ]
    answer = [  # the second phrase ends on the tonic
        (0, "G5", 1), (1, "E5", 1), (2, "C5", 0.5), (2.5, "D5", 0.5), (3, "E5", 1),
        (4, "D5", 1), (5, "B4", 1), (6, "D5", 1), (7, "G5", 1),
        (8, "A5", 1), (9, "C6", 1), (10, "B5", 0.5), (10.5, "A5", 0.5), (11, "E5", 1),
        (12, "F5", 1), (13, "E5", 1), (14, "D5", 1), (15, "C5", 1),
    ]
    for phrase, tune in enumerate((melody, answer)):
        base = phrase * 16 * beat
        for bar, (bass, chord) in enumerate(chords):
            start = base + bar * 4 * beat
            for b in (0, 2):
                add(start + b * beat, pluck(note(bass), 0.5), 0.55)
            for b in (1, 2.5, 3):  # off-beat chord stabs
                for n in chord:
                    add(start + b * beat, pluck(note(n), 0.35), 0.22)
            for b in range(4):  # kick on 1 and 3, a soft tick on every half beat
                if b % 2 == 0:
                    add(start + b * beat, sweep(120, 45, 0.15), 0.5)
                add(start + (b + 0.5) * beat, click(0.02, 0.9), 0.12)
        for at, n, beats in tune:
            add(base + at * beat, marimba(note(n), beats * beat + 0.3), 0.5)
    return normalise(out, -8)


def build_music():
    """The build scene's loop: 16 bars at 92 beats a minute, calmer than the menu's — soft
    plucked chords and a sparse bell melody over C - Am - F - G, no percussion beyond a quiet
    tick, so that it stays behind the bricks' clicks. Note tails wrap round: a seamless loop."""
    bpm = 92.0
    beat = 60.0 / bpm
    bars = 16
    length = bars * 4 * beat
    out = np.zeros(int(RATE * length))

    add = looped_adder(out)

    chords = [("C3", ["E4", "G4", "C5"]), ("A2", ["E4", "A4", "C5"]), ("F2", ["F4", "A4", "C5"]),
              ("G2", ["D4", "G4", "B4"])]
    tune = ["E5", "C5", "A4", "B4", "G5", "E5", "F5", "D5", "C5", "E5", "A5", "G5", "E5", "C5",
            "D5", "G4"]
    for bar in range(bars):
        bass, chord = chords[bar % 4]
        start = bar * 4 * beat
        add(start, pluck(note(bass), 1.2), 0.5)
        add(start + 2 * beat, pluck(note(bass), 1.0), 0.35)
        for b in range(4):  # gentle broken chord
            add(start + b * beat, pluck(note(chord[b % 3]), 0.6), 0.18)
            add(start + (b + 0.5) * beat, click(0.015, 0.9), 0.05)
        if bar % 2 == 0:  # a bell note every other bar, an answer in between
            add(start + 0.5 * beat, bell(note(tune[bar]), 1.6), 0.3)
        else:
            add(start + 1.5 * beat, marimba(note(tune[bar]), 1.0), 0.35)
    return normalise(out, -11)


write("sound0_logo.wav", logo())
write("sound1_pick.wav", pick())
write("sound2_box.wav", box())
write("sound3_spawn.wav", spawn())
write("sound4_place.wav", place())
write("sound5_no.wav", no())
write("music0_menu.wav", music())
write("sound6_fanfare.wav", fanfare())
write("sound7_claim.wav", claim())
write("sound8_pack.wav", pack())
write("sound9_purchase.wav", purchase())
write("sound10_button.wav", button())
write("music1_build.wav", build_music())
