#!/usr/bin/env python3
"""Writes the voxel sources of the collection's sets under assets/sources/.

Each model is drawn layer by layer with small shape helpers (discs, boxes, rings) so that its
proportions can be tuned in one place; the result is a plain text source that kavo-model
packs into bricks (scripts/make_models.sh). A source may also be edited by hand afterwards,
as long as this script is not run again for that model.

    scripts/make_sources.py [NAME ...]     (default: every model)
"""
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sources")

# One letter per catalog colour, shared by every source.
PALETTE = {
    "R": "Red", "B": "Blue", "W": "White", "Y": "Yellow", "G": "Green", "D": "Dark Gray",
    "K": "Black", "O": "Orange", "T": "Tan", "N": "Brown", "V": "Dark Brown", "P": "Pink",
    "L": "Lime", "S": "Light Gray", "E": "Dark Green", "C": "Light Blue", "M": "Purple",
    "A": "Dark Red", "Q": "Dark Blue", "F": "Cream",
}


class Model:
    """A model W columns wide and D rows deep; rows run back (0) to front (D-1)."""

    def __init__(self, name, w, d, seed=1):
        self.name, self.w, self.d = name, w, d
        self.layers = []  # (kind, rows, floating)
        self.cx, self.cz = (w - 1) / 2.0, (d - 1) / 2.0
        self.rng = random.Random(seed)
        self.first = []
        self.last = []

    def layer(self, kind, fn, floating=False):
        """Adds a layer; fn(x, z) gives a palette letter or None for each cell."""
        rows = []
        for z in range(self.d):
            row = ""
            for x in range(self.w):
                c = fn(x, z)
                row += c if c else "."
            rows.append(row)
        self.layers.append((kind, rows, floating))
        return len(self.layers) - 1

    def bricks(self, n, fn, floating=False):
        for _ in range(n):
            self.layer("brick", fn, floating)

    def r(self, x, z, cx=None, cz=None):
        """Distance of a cell from a centre (the model's middle by default)."""
        cx = self.cx if cx is None else cx
        cz = self.cz if cz is None else cz
        return math.hypot(x - cx, z - cz)

    def pick(self, letters):
        return self.rng.choice(letters)

    def text(self):
        used = sorted({c for _, rows, _ in self.layers for row in rows for c in row if c != "."})
        out = ["# made by scripts/make_sources.py", "name " + self.name]
        out += ["color %s %s" % (c, PALETTE[c]) for c in used]
        out += ["first %d %d %d" % f for f in self.first]
        out += ["last %d %d %d" % f for f in self.last]
        for kind, rows, floating in self.layers:
            out.append("layer " + kind + (" floating" if floating else ""))
            out += rows
        return "\n".join(out) + "\n"


def disc(m, radius, letter, cx=None, cz=None):
    return lambda x, z: letter if m.r(x, z, cx, cz) <= radius + 0.01 else None


def box(x0, z0, x1, z1, letter):
    return lambda x, z: letter if x0 <= x <= x1 and z0 <= z <= z1 else None


def over(*fns):
    """The first shape that fills a cell wins."""
    def f(x, z):
        for fn in fns:
            c = fn(x, z)
            if c:
                return c
        return None
    return f


MODELS = {}


def model(fn):
    MODELS[fn.__name__] = fn
    return fn


# ---------------------------------------------------------------- Food


@model
def strawberry():
    m = Model("Strawberry", 4, 4)
    m.layer("plate", disc(m, 1.0, "R"))
    m.layer("brick", over(lambda x, z: "Y" if (x, z) in ((0, 1), (3, 2)) else None,
                          disc(m, 1.6, "R")))
    m.layer("brick", over(lambda x, z: "Y" if (x, z) in ((1, 3), (3, 1)) else None,
                          disc(m, 2.0, "R")))
    m.layer("plate", over(disc(m, 0.8, "G"), lambda x, z: "G" if x in (1, 2) or z in (1, 2)
                          else None))
    m.layer("brick", disc(m, 0.3, "E", 1, 1))
    return m


@model
def sushi_roll():
    m = Model("Sushi Roll", 6, 6)
    def cut(x, z):
        d = m.r(x, z)
        if d > 2.9:
            return None
        if d > 2.1:
            return "K"
        if d > 1.0:
            return "W"
        return "O"
    m.layer("plate", cut)
    m.layer("brick", cut)
    def top(x, z):
        c = cut(x, z)
        return "P" if c == "O" else c
    m.layer("plate", top)
    return m


@model
def burger():
    m = Model("Burger", 8, 8)
    m.layer("plate", disc(m, 3.2, "T"))
    m.layer("brick", disc(m, 3.6, "T"))
    m.layer("plate", disc(m, 3.9, "V"))
    m.layer("plate", disc(m, 3.9, "V"))
    m.layer("plate", over(disc(m, 3.3, "Y"), lambda x, z: "Y" if (x + z) % 3 == 0 and
                          m.r(x, z) <= 4.3 else None))
    m.layer("plate", over(disc(m, 3.0, "R"), disc(m, 4.2, "L")))
    m.layer("brick", disc(m, 3.7, "T"))
    m.layer("brick", over(lambda x, z: "F" if (x * 3 + z * 5) % 7 == 0 and m.r(x, z) > 1.2
                          and m.r(x, z) <= 3.0 else None, disc(m, 3.0, "T")))
    m.layer("plate", disc(m, 1.8, "T"))
    return m


@model
def cupcake():
    m = Model("Cupcake", 6, 6)
    wrapper = lambda r: lambda x, z: ("P" if (x + z) % 2 else "W") if m.r(x, z) <= r else None
    m.layer("plate", disc(m, 2.6, "P"))
    m.layer("brick", wrapper(2.6))
    m.layer("brick", wrapper(2.6))
    m.layer("brick", disc(m, 3.0, "F"))
    m.layer("brick", over(lambda x, z: m.pick("RBYG") if m.rng.random() < 0.25 and
                          m.r(x, z) <= 2.4 else None, disc(m, 2.4, "F")))
    m.layer("brick", disc(m, 1.6, "F"))
    m.layer("brick", disc(m, 0.6, "R"))
    return m


@model
def ice_cream():
    m = Model("Ice Cream Cone", 8, 8, seed=3)
    for radius in (0.7, 1.2, 1.7, 2.2, 2.7, 3.2):
        m.layer("brick", over(lambda x, z, r=radius: "N" if (x + z) % 4 == 0 and m.r(x, z) <= r
                              else None, disc(m, radius, "T")))
    m.layer("plate", disc(m, 3.8, "F"))
    for radius, letter in ((3.9, "P"), (3.7, "P"), (3.2, "F"), (3.4, "F"), (2.8, "V"),
                           (2.1, "V")):
        m.layer("brick", over(lambda x, z, r=radius: m.pick("RYBL") if m.rng.random() < 0.12
                              and m.r(x, z) <= r else None, disc(m, radius, letter)))
    m.layer("brick", disc(m, 0.5, "R"))
    return m


@model
def pizza_slice():
    m = Model("Pizza Slice", 10, 12, seed=4)
    # A wedge: the crust at the back, the tip at the front.
    def wedge(x, z, inset=0.0):
        half = (m.d - z) * 0.42 + 0.3 - inset
        return abs(x - m.cx) <= half
    m.layer("plate", lambda x, z: "T" if wedge(x, z) else None)
    m.layer("plate", lambda x, z: ("O" if z <= 1 else "Y") if wedge(x, z) else None)
    m.layer("plate", lambda x, z: ("O" if z <= 1 else ("R" if (x, z) in
                     ((3, 3), (6, 4), (4, 6), (5, 8), (6, 2), (3, 2)) else
                     ("E" if (x * 7 + z * 3) % 11 == 0 else "Y"))) if wedge(x, z) else None)
    m.layer("brick", lambda x, z: "O" if z <= 1 and wedge(x, z) else None)
    m.layer("plate", lambda x, z: "T" if z <= 1 and wedge(x, z) else None)
    return m


@model
def birthday_cake():
    m = Model("Birthday Cake", 14, 14, seed=5)
    m.layer("plate", disc(m, 6.8, "S"))
    for _ in range(3):
        m.layer("brick", over(lambda x, z: "P" if m.r(x, z) > 5.4 and (x + z) % 3 == 0
                              else None, disc(m, 6.0, "F")))
    m.layer("plate", over(lambda x, z: "P" if m.r(x, z) > 5.2 else None, disc(m, 6.0, "W")))
    for _ in range(3):
        m.layer("brick", disc(m, 4.3, "P"))
    m.layer("plate", over(lambda x, z: m.pick("RBYL") if 3.0 < m.r(x, z) <= 4.3 and
                          m.rng.random() < 0.5 else None, disc(m, 4.3, "W")))
    candles = [(m.cx + 2.2 * math.cos(a), m.cz + 2.2 * math.sin(a))
               for a in [i * math.pi / 3 for i in range(6)]]
    spots = {(round(cx), round(cz)) for cx, cz in candles}
    colours = "RBYLMC"
    for h in range(3):
        m.layer("brick", lambda x, z: colours[sorted(spots).index((x, z)) % 6]
                if (x, z) in spots else None)
    m.layer("plate", lambda x, z: "O" if (x, z) in spots else None)
    m.layer("plate", lambda x, z: "Y" if (x, z) in spots else None)
    return m


# ---------------------------------------------------------------- Tech


@model
def light_bulb():
    m = Model("Light Bulb", 4, 4)
    m.layer("brick", disc(m, 0.8, "D"))
    m.layer("plate", disc(m, 1.0, "S"))
    m.layer("brick", disc(m, 1.6, "Y"))
    m.layer("brick", disc(m, 2.2, "Y"))
    m.layer("brick", disc(m, 1.6, "Y"))
    m.layer("plate", disc(m, 0.8, "W"))
    return m


@model
def retro_phone():
    m = Model("Retro Phone", 6, 4)
    m.layer("plate", box(0, 0, 5, 3, "K"))
    m.layer("brick", over(lambda x, z: "W" if z == 3 and x in (2, 3) else None,
                          box(0, 0, 5, 3, "R")))
    m.layer("brick", over(lambda x, z: "S" if z == 3 and x in (2, 3) else None,
                          box(1, 0, 4, 3, "R")))
    m.layer("plate", box(1, 1, 4, 2, "K"))
    m.layer("brick", lambda x, z: "K" if x in (0, 5) and 1 <= z <= 2 else None, floating=True)
    m.layer("plate", box(0, 1, 5, 2, "K"))
    return m


@model
def robot():
    m = Model("Robot", 8, 4)
    # Legs and feet.
    m.layer("plate", lambda x, z: "D" if x in (1, 2, 5, 6) else None)
    m.bricks(2, lambda x, z: "S" if x in (1, 2, 5, 6) and z in (1, 2) else None)
    # Body with a chest panel.
    m.layer("plate", box(1, 0, 6, 3, "D"))
    m.layer("brick", over(lambda x, z: "R" if z == 3 and x in (3, 4) else None,
                          lambda x, z: "S" if 1 <= x <= 6 else None,
                          lambda x, z: "B" if x in (0, 7) and z in (1, 2) else None))
    m.layer("brick", over(lambda x, z: ("Y" if x == 3 else "L") if z == 3 and x in (3, 4)
                          else None,
                          lambda x, z: "S" if 1 <= x <= 6 else None,
                          lambda x, z: "B" if x in (0, 7) and z in (1, 2) else None))
    m.layer("plate", over(box(1, 0, 6, 3, "B"), box(0, 1, 7, 2, "B")))
    # Head with eyes and an antenna.
    m.layer("brick", over(lambda x, z: "C" if z == 3 and x in (3, 4) else None,
                          box(2, 0, 5, 3, "S")))
    m.layer("brick", over(lambda x, z: "K" if z == 3 and x in (2, 5) else None,
                          box(2, 0, 5, 3, "S")))
    m.layer("plate", box(2, 1, 5, 2, "D"))
    m.layer("brick", lambda x, z: "R" if (x, z) == (4, 1) else None)
    return m


@model
def rocket():
    m = Model("Rocket", 12, 12, seed=7)
    fins_fn = lambda x, z: "R" if (abs(x - m.cx) < 1.0 or abs(z - m.cz) < 1.0) and \
        m.r(x, z) <= 5.6 else None
    m.layer("plate", over(disc(m, 3.3, "D"), fins_fn))
    m.layer("brick", over(disc(m, 2.4, "O"), fins_fn))
    m.layer("brick", over(disc(m, 3.3, "W"), fins_fn))
    m.layer("brick", over(disc(m, 3.3, "W"), lambda x, z: "R" if (abs(x - m.cx) < 1.0 or
                          abs(z - m.cz) < 1.0) and m.r(x, z) <= 4.6 else None))
    m.layer("plate", disc(m, 3.4, "R"))
    for h in range(7):
        window = h in (2, 3)
        m.layer("brick", over(lambda x, z, w=window: "C" if w and z >= 8 and x in (5, 6) and
                              m.r(x, z) <= 3.3 else None, lambda x, z, h=h: "B" if h == 5 and m.r(x, z) <= 3.3 else None,
                              disc(m, 3.3, "W")))
    m.layer("plate", disc(m, 3.4, "R"))
    for radius in (2.9, 2.4, 1.9, 1.2):
        m.layer("brick", disc(m, radius, "R"))
    m.layer("brick", disc(m, 0.8, "Y"))
    return m


@model
def steam_train():
    m = Model("Steam Train", 10, 30, seed=8)
    # Long axis front to back: the engine's smoke box faces the viewer, the coal tender is
    # behind the cab. Rows 0 to 7 are the tender, 8 to 29 the engine.
    T = 8
    wheels = lambda x, z: "K" if x in (1, 8) and z % 4 in (1, 2) else None
    m.layer("plate", lambda x, z: "D" if 2 <= x <= 7 and z != T - 1 else None)
    m.layer("brick", over(wheels, lambda x, z: "D" if 2 <= x <= 7 and z != T - 1 else None))
    m.layer("plate", over(lambda x, z: "R" if z >= T + 20 and 1 <= x <= 8 else None,
                          lambda x, z: "K" if 1 <= x <= 8 and z != T - 1 else None))
    def tender(x, z, h):
        if not (1 <= x <= 8 and z <= T - 2):
            return None
        if h == 3:
            return "K" if 2 <= x <= 7 and 1 <= z <= T - 3 else "A"
        return "Y" if h == 1 and z in (0, T - 2) else "A"
    def body(h):
        def f(x, z):
            if z < T:
                return tender(x, z, h)
            e = z - T
            if e <= 6:
                if h >= 3 and 2 <= x <= 7 and 1 <= e <= 5:
                    return None if h < 5 else "A"
                if h in (2, 3) and e == 3 and x in (1, 8):
                    return None
                return "A" if 1 <= x <= 8 else None
            if m.r(x, 0, m.cx, 0) <= 3.2:
                if e >= 20:
                    return "D" if h > 0 else "K"
                return "Y" if e % 5 == 0 else "E"
            return None
        return f
    for h in range(4):
        m.layer("brick", body(h))
    m.layer("plate", lambda x, z: "K" if T <= z <= T + 6 and 1 <= x <= 8 else
            ("E" if m.r(x, 0, m.cx, 0) <= 2.4 and T + 7 <= z <= T + 21 else
             ("V" if 2 <= x <= 7 and 1 <= z <= T - 3 else None)))
    m.layer("plate", lambda x, z: "K" if T <= z <= T + 6 and 1 <= x <= 8 else
            ("E" if m.r(x, 0, m.cx, 0) <= 1.6 and T + 8 <= z <= T + 20 else
             ("K" if 3 <= x <= 6 and 2 <= z <= T - 4 else None)))
    # Chimney and dome.
    for h in range(3):
        m.layer("brick", lambda x, z: "K" if 4 <= x <= 5 and T + 17 <= z <= T + 18 else
                ("Y" if h < 2 and 4 <= x <= 5 and T + 11 <= z <= T + 12 else None))
    m.layer("plate", lambda x, z: "D" if 3 <= x <= 6 and T + 16 <= z <= T + 19 else None)
    return m


# ---------------------------------------------------------------- Pop


@model
def microphone():
    m = Model("Microphone", 4, 4)
    m.layer("plate", disc(m, 2.0, "K"))
    m.layer("brick", disc(m, 0.8, "D"))
    m.layer("brick", disc(m, 0.8, "K"))
    m.layer("brick", disc(m, 1.6, "S"))
    m.layer("brick", disc(m, 2.2, "S"))
    m.layer("brick", disc(m, 1.6, "S"))
    return m


@model
def guitar():
    m = Model("Guitar", 8, 3)
    # Standing on its lower bout, seen face on.
    def outline(h, width):
        return lambda x, z: ("V" if z == 0 else "O") if abs(x - m.cx) <= width else None
    for h, w in ((0, 2.6), (1, 3.6), (2, 3.6), (3, 3.1)):
        m.layer("brick", over(lambda x, z, h=h: "K" if h in (1, 2) and z == 2 and
                              abs(x - m.cx) < 1 else None, outline(h, w)))
    for h, w in ((4, 2.2), (5, 2.6), (6, 2.2)):
        m.layer("brick", over(lambda x, z, h=h: "K" if h == 5 and z == 2 and abs(x - m.cx) < 1
                              else None, outline(h, w)))
    for h in range(5):
        m.layer("brick", lambda x, z: ("S" if h % 2 else "V") if abs(x - m.cx) < 1 and z >= 1
                else None)
    m.layer("brick", lambda x, z: "V" if abs(x - m.cx) < 2 and z >= 1 else None)
    m.layer("plate", lambda x, z: "S" if abs(x - m.cx) < 2 and z == 2 and x in (2, 5) else None)
    return m


@model
def snare_drum():
    m = Model("Snare Drum", 8, 8)
    # White drum head, red shell with silver lugs, two sticks crossed on top.
    m.layer("plate", disc(m, 3.5, "S"))
    for h in range(3):
        m.layer("brick", lambda x, z, h=h: ("S" if (x + z) % 3 == 0 and h == 1 else "R")
                if m.r(x, z) > 2.6 and m.r(x, z) <= 3.5 else ("R" if m.r(x, z) <= 2.6 else None))
    m.layer("plate", disc(m, 3.5, "S"))
    m.layer("plate", over(lambda x, z: "S" if m.r(x, z) > 3.0 and m.r(x, z) <= 3.5 else None,
                          disc(m, 3.0, "W")))
    m.layer("plate", lambda x, z: "N" if (x == z or x + z == 7) and 2 <= x <= 5 else None)
    return m


@model
def trophy():
    m = Model("Trophy", 10, 10)
    m.layer("plate", box(1, 1, 8, 8, "V"))
    m.layer("brick", over(lambda x, z: "W" if z == 8 and 3 <= x <= 6 else None,
                          box(1, 1, 8, 8, "V")))
    m.layer("brick", box(2, 2, 7, 7, "V"))
    m.layer("plate", disc(m, 2.2, "Y"))
    m.layer("brick", disc(m, 1.0, "Y"))
    m.layer("brick", disc(m, 0.8, "Y"))
    for radius in (1.6, 2.6, 3.3, 3.8, 4.3, 4.4):
        handles = radius > 3.5
        m.layer("brick", over(disc(m, radius, "Y"), lambda x, z, h=handles: "Y" if h and
                              z in (4, 5) and x in (0, 9) else None))
    m.layer("plate", lambda x, z: "Y" if 3.5 < m.r(x, z) <= 4.6 else None)
    return m


@model
def castle():
    m = Model("Castle", 30, 30, seed=11)
    stone = "SSSSSSSSSD"
    def ground(x, z):
        return "E" if (x + z) % 5 == 0 else "G"
    m.layer("plate", ground)
    m.layer("plate", lambda x, z: ("N" if 13 <= x <= 16 and z >= 26 else "S")
            if 2 <= x <= 27 and 2 <= z <= 27 else None)
    towers = [(4.5, 4.5), (25.5, 4.5), (4.5, 25.5), (25.5, 25.5)]
    def in_tower(x, z, r=3.0):
        return any(math.hypot(x - tx, z - tz) <= r for tx, tz in towers)
    def wall(x, z):
        return (3 <= x <= 26 and 3 <= z <= 26) and not (5 <= x <= 24 and 5 <= z <= 24)
    keep = lambda x, z: 10 <= x <= 19 and 10 <= z <= 19
    for h in range(12):
        def f(x, z, h=h):
            gate = 13 <= x <= 16 and z >= 25 and h < 5
            window = h in (6, 7) and ((z == 26 and x in (8, 9, 20, 21)) or
                                      (x in (3, 26) and z in (13, 14, 15, 16)))
            if in_tower(x, z):
                if h in (4, 9) and math.hypot(x - round(x), 0) == 0 and \
                        any(abs(z - tz) < 0.6 and abs(abs(x - tx) - 2.5) < 0.6
                            for tx, tz in towers):
                    return "K"
                return m.pick(stone)
            if wall(x, z) and h == 8 and not in_tower(x, z, 3.6):
                return "D" if (x + z) % 2 == 0 else None
            if wall(x, z) and h < 8:
                if gate:
                    return None
                if window:
                    return "K"
                return m.pick(stone)
            if keep(x, z):
                if h in (4, 5, 8) and z == 19 and x in (13, 16):
                    return "C"
                return m.pick("SSSW")
            return None
        # The row over the gate spans it, held by the wall on both sides.
        m.layer("brick", f, floating=h == 5)
    # Battlements on the walls and the keep, cones on the towers.
    m.layer("brick", lambda x, z: "D" if (keep(x, z) and not (11 <= x <= 18 and 11 <= z <= 18)
                                          and (x + z) % 2 == 0) else
            (m.pick(stone) if in_tower(x, z) else None))
    for radius, letter in ((3.2, "B"), (2.6, "B"), (2.0, "Q"), (1.3, "Q"), (0.8, "R")):
        m.layer("brick", lambda x, z, r=radius, c=letter: c if in_tower(x, z, r) else None)
    m.layer("brick", lambda x, z: "Y" if any((x, z) == (int(tx), int(tz)) for tx, tz in towers)
            else None)
    return m


# ---------------------------------------------------------------- Animals


@model
def duck():
    m = Model("Duck", 4, 6)
    m.layer("plate", box(0, 0, 3, 5, "O"))
    m.layer("brick", box(0, 0, 3, 4, "Y"))
    m.layer("brick", over(box(0, 3, 3, 5, "Y"), box(1, 0, 2, 2, "Y")))
    m.layer("brick", over(lambda x, z: "K" if z == 5 and x in (0, 3) else None,
                          box(0, 3, 3, 5, "Y")))
    m.layer("plate", lambda x, z: "O" if z == 5 and x in (1, 2) else None)
    return m


@model
def turtle():
    m = Model("Turtle", 6, 8)
    m.layer("plate", lambda x, z: "L" if (x in (0, 5) and z in (1, 5)) or (z == 7 and x in (2, 3))
            or (1 <= x <= 4 and 1 <= z <= 6) else None)
    m.layer("brick", over(lambda x, z: "L" if z == 7 and x in (2, 3) else None,
                          box(0, 0, 5, 6, "E")))
    m.layer("brick", over(lambda x, z: "K" if z == 7 and x in (2, 3) else None,
                          lambda x, z: "L" if (x + z) % 3 == 0 and 1 <= x <= 4 and 1 <= z <= 5
                          else None,
                          box(1, 1, 4, 5, "E")))
    m.layer("plate", box(2, 2, 3, 4, "E"))
    return m


@model
def penguin():
    m = Model("Penguin", 6, 6)
    body = lambda r: lambda x, z: ("W" if z >= 4 and 1 <= x <= 4 else "K") if m.r(x, z) <= r \
        else None
    m.layer("plate", lambda x, z: "O" if z >= 3 and x in (0, 1, 4, 5) else None)
    m.layer("brick", body(2.3))
    m.layer("brick", over(lambda x, z: "K" if z in (2, 3) and x in (0, 5) else None, body(2.6)))
    m.layer("brick", over(lambda x, z: "K" if z in (2, 3) and x in (0, 5) else None, body(2.6)))
    m.layer("brick", body(2.3))
    m.layer("plate", disc(m, 2.6, "K"))
    m.layer("brick", over(lambda x, z: "W" if z == 4 and x in (1, 4) else None,
                          lambda x, z: "O" if z == 5 and x in (2, 3) else None,
                          disc(m, 2.2, "K")))
    m.layer("brick", over(lambda x, z: "W" if z == 4 and x in (1, 4) else None,
                          disc(m, 2.2, "K")))
    m.layer("plate", disc(m, 1.0, "K"))
    return m


@model
def owl():
    m = Model("Owl", 6, 5)
    m.layer("plate", box(0, 0, 5, 4, "V"))
    m.layer("plate", lambda x, z: "O" if z == 4 and x in (1, 2, 3, 4) else None)
    body = lambda x, z: ("T" if z == 4 and 1 <= x <= 4 else "N") if 0 < x < 5 or 1 <= z <= 3 \
        else None
    m.bricks(2, body)
    m.layer("brick", over(lambda x, z: "V" if x in (0, 5) else None, body))
    m.layer("brick", over(lambda x, z: ("K" if x in (1, 4) else "W") if z == 4 and 0 < x < 5
                          else None, lambda x, z: "O" if z == 4 and x in (2, 3) else None,
                          box(0, 0, 5, 4, "N")))
    m.layer("brick", over(lambda x, z: "W" if z == 4 and 0 < x < 5 else None,
                          box(0, 0, 5, 4, "N")))
    m.layer("plate", box(0, 0, 5, 4, "V"))
    m.layer("brick", lambda x, z: "V" if x in (0, 5) and z in (1, 2, 3) else None)
    return m


@model
def fox():
    m = Model("Fox", 10, 14, seed=13)
    # Sitting, facing the viewer, the tail curled round its side.
    m.layer("plate", over(lambda x, z: "W" if z >= 11 and x in (3, 4, 5, 6) else None,
                          box(2, 3, 7, 12, "O")))
    tail = lambda x, z: ("W" if z <= 3 else "O") if x >= 7 and 1 <= z <= 9 else None
    for h in range(3):
        m.layer("brick", over(lambda x, z: "W" if z >= 10 and 3 <= x <= 6 else None,
                              box(2, 4, 7, 12, "O"),
                              lambda x, z, h=h: tail(x, z) if h < 2 else None))
    for h in range(3):
        m.layer("brick", over(lambda x, z: "W" if z >= 10 and 4 <= x <= 5 else None,
                              box(3, 6, 6, 11, "O")))
    m.layer("plate", over(box(2, 6, 7, 12, "O"), box(3, 13, 6, 13, "W")))
    # Head: white cheeks, black nose and eyes, pointed ears.
    for h in range(3):
        m.layer("brick", over(lambda x, z, h=h: "K" if (h == 1 and z == 12 and x in (3, 6)) or
                              (h == 0 and z == 13 and x in (4, 5)) else None,
                              lambda x, z, h=h: "W" if h == 0 and z >= 11 and 2 <= x <= 7
                              else None,
                              lambda x, z, h=h: "O" if h == 0 and z == 13 and 3 <= x <= 6
                              else None,
                              box(2, 7, 7, 12, "O")))
    m.layer("plate", box(2, 7, 7, 12, "O"))
    for h in range(2):
        m.layer("brick", lambda x, z, h=h: ("K" if h == 1 else "O") if z in (9, 10) and
                x in (2, 3, 6, 7) else None)
    return m


@model
def elephant():
    m = Model("Elephant", 12, 18, seed=17)
    legs = lambda x, z: "S" if x in (2, 3, 8, 9) and (z in (3, 4) or z in (12, 13)) else None
    m.layer("plate", lambda x, z: "D" if legs(x, z) else None)
    m.bricks(4, legs)
    m.layer("plate", box(1, 2, 10, 14, "S"))
    for h in range(5):
        m.layer("brick", lambda x, z, h=h: ("D" if (x + z + h) % 7 == 0 else "S")
                if 1 <= x <= 10 and 2 <= z <= 14 else None)
    m.layer("plate", box(2, 3, 9, 13, "S"))
    # Head, ears and trunk at the front.
    trunk = [(16, 0), (17, 0), (17, 1), (17, 2), (16, 3)]
    for h in range(6):
        def head(x, z, h=h):
            if 13 <= z <= 16 and 3 <= x <= 8:
                if h == 3 and z == 16 and x in (4, 7):
                    return "K"
                if h == 1 and z == 16 and x in (3, 8):
                    return "W"
                return "S"
            if 12 <= z <= 14 and (x in (0, 1, 10, 11)) and h >= 1:
                return "P" if x in (1, 10) and z == 14 else "S"
            return None
        m.layer("brick", over(head, lambda x, z, h=h: "S" if h < 4 and 5 <= x <= 6 and z == 17
                              and h >= 1 else None), floating=h == 1)
    m.layer("plate", box(3, 13, 8, 16, "S"))
    return m


# ---------------------------------------------------------------- Plants


@model
def cactus():
    m = Model("Cactus", 4, 4)
    m.layer("brick", disc(m, 1.6, "O"))
    m.layer("plate", disc(m, 2.2, "N"))
    m.layer("brick", lambda x, z: "G" if x in (1, 2) and z in (1, 2) else None)
    m.layer("brick", lambda x, z: "G" if z in (1, 2) else None)
    m.layer("brick", lambda x, z: "G" if (x in (1, 2) and z in (1, 2)) or (x == 0 and z == 1)
            else None)
    m.layer("brick", lambda x, z: "G" if x in (1, 2) and z in (1, 2) else None)
    m.layer("plate", lambda x, z: "P" if (x, z) == (1, 2) else None)
    return m


@model
def tulip():
    m = Model("Tulip", 4, 4)
    m.layer("plate", disc(m, 2.0, "N"))
    m.layer("brick", lambda x, z: "G" if (x in (1, 2) and z in (1, 2)) or (z == 2 and x == 0)
            else None)
    m.layer("brick", lambda x, z: "G" if (x in (1, 2) and z in (1, 2)) or (z == 2 and x == 3)
            else None)
    m.layer("brick", disc(m, 1.6, "R"))
    m.layer("brick", disc(m, 2.2, "R"))
    m.layer("plate", lambda x, z: "Y" if x in (1, 2) and z in (1, 2) else
            ("R" if (x + z) % 2 == 0 else None))
    return m


@model
def sunflower():
    m = Model("Sunflower", 8, 3)
    m.layer("plate", box(2, 0, 5, 2, "V"))
    m.layer("brick", box(2, 0, 5, 2, "O"))
    for h in range(4):
        m.layer("brick", over(lambda x, z, h=h: "G" if (h == 1 and x in (1, 2) and z == 1) or
                              (h == 2 and x in (5, 6) and z == 1) else None,
                              lambda x, z: "G" if x in (3, 4) and z == 1 else None))
    m.layer("plate", lambda x, z: "Y" if 1 <= x <= 6 and z == 1 else None)
    face = lambda x, z, h: (("N" if (x + h) % 2 else "V") if 2 <= x <= 5 and 2 <= h <= 5 else
                            "Y") if z == 1 else None
    for h in range(8):
        def f(x, z, h=h):
            if z != 1 and z != 2:
                return None
            if z == 2:
                return face(x, 1, h) if 1 <= x <= 6 else None
            width = (0, 1, 0, 0, 0, 0, 1, 0)
            lo, hi = (2, 5) if h in (0, 7) else (0, 7)
            if lo <= x <= hi:
                return "Y"
            return None
        m.layer("plate", f)
    return m


@model
def toadstool():
    m = Model("Toadstool", 8, 8)
    m.layer("plate", lambda x, z: ("L" if (x * 3 + z) % 4 == 0 else "G") if m.r(x, z) <= 3.9
            else None)
    for h in range(3):
        m.layer("brick", disc(m, 1.0 if h < 2 else 1.2, "F"))
    m.layer("plate", disc(m, 2.0, "F"))
    spots = {(1, 3), (5, 1), (6, 5), (2, 6), (3, 1), (4, 4)}
    for radius in (3.0, 3.5, 3.2, 2.4):
        m.layer("brick", lambda x, z, r=radius: ("W" if (x, z) in spots and r < 3.5 else "R")
                if m.r(x, z) <= r else None)
    m.layer("plate", lambda x, z: ("W" if (x, z) in {(3, 3), (4, 2)} else "R")
            if m.r(x, z) <= 1.5 else None)
    return m


@model
def bonsai():
    m = Model("Bonsai", 12, 8, seed=19)
    pot = lambda x, z: "A" if 1 <= x <= 10 and 1 <= z <= 6 else None
    m.layer("plate", box(2, 2, 9, 5, "A"))
    m.layer("brick", pot)
    m.layer("plate", over(lambda x, z: "N" if 2 <= x <= 9 and 2 <= z <= 5 else None, pot))
    trunk = [(5, 4), (5, 4), (6, 4), (6, 3), (7, 3), (7, 3)]
    for h, (tx, tz) in enumerate(trunk):
        m.layer("brick", lambda x, z, tx=tx, tz=tz: "V" if tx - 1 <= x <= tx and
                tz - 1 <= z <= tz else None)
    # Three leaf pads at different heights.
    pads = [((3.0, 3.5), 2.4), ((8.5, 3.5), 2.6), ((6.5, 3.0), 2.8)]
    for i, (centre, radius) in enumerate(pads):
        for h in range(2):
            r = radius - h * 0.8
            m.layer("brick" if h == 0 else "plate", over(
                lambda x, z, c=centre, r=r: m.pick("EEGL") if m.r(x, z, c[0], c[1]) <= r
                else None,
                lambda x, z: "V" if (x, z) in ((7, 3), (6, 3)) else None),
                floating=True)
    return m


@model
def great_oak():
    m = Model("Great Oak", 26, 26, seed=23)
    m.layer("plate", lambda x, z: ("E" if (x * 7 + z * 3) % 5 == 0 else "G")
            if m.r(x, z) <= 12.8 else None)
    m.layer("plate", lambda x, z: m.pick("GGL") if m.r(x, z) <= 11.5 else None)
    for h in range(9):
        radius = 3.2 - h * 0.2
        m.layer("brick", lambda x, z, r=radius: ("V" if (x + z) % 3 else "N")
                if m.r(x, z) <= r else None)
    # The crown: a big round ball of leaves in three greens, with a few apples.
    for h in range(14):
        t = (h + 0.5) / 14.0
        radius = 12.0 * math.sqrt(max(0.0, 1 - (2 * t - 1) ** 2)) + 0.5
        radius = max(radius, 3.0)
        def leaves(x, z, r=radius, h=h):
            d = m.r(x, z)
            if d > r:
                return None
            if h < 6 and d < 2.0:
                return "V"
            if d > r - 1.5 and m.rng.random() < 0.04:
                return "R"
            return "GEGL"[(x // 3 + z // 3 + h // 2) % 4]
        m.layer("brick", leaves, floating=h < 7)
    return m


# ---------------------------------------------------------------- The large builds


@model
def lighthouse():
    m = Model("Lighthouse", 28, 28, seed=31)
    # A rocky island in the sea, a keeper's cottage, and a striped tower with its lantern.
    m.layer("plate", lambda x, z: "C" if m.r(x, z) <= 13.8 else None)
    m.layer("plate", lambda x, z: ("Q" if m.r(x, z) > 11.5 else m.pick("SSD"))
            if m.r(x, z) <= 13.3 else None)
    for h in range(3):
        m.layer("brick", lambda x, z, h=h: m.pick("SSDDT")
                if m.r(x, z) <= 10.5 - h * 1.5 else None)
    cottage = lambda x, z: 15 <= x <= 21 and 5 <= z <= 10
    for h in range(22):
        radius = 4.6 - h * 0.07
        def tower(x, z, h=h, r=radius):
            d = m.r(x, z)
            if d <= r:
                if d > r - 1.3:
                    window = h in (6, 12, 18) and abs(x - m.cx) < 0.6 and z > m.cz
                    return "K" if window else ("R" if (h // 3) % 2 == 0 else "W")
                return "S" if h < 3 else None
            if h < 4 and cottage(x, z):
                door = h < 2 and x == 18 and z == 10
                return None if door else ("W" if h < 3 else "A")
            return None
        m.layer("brick", tower)
    # The gallery, the lantern and its roof.
    # The gallery stands out round the top of the hollow tower.
    m.layer("plate", lambda x, z: "D" if m.r(x, z) <= 5.4 else None, floating=True)
    m.layer("brick", lambda x, z: ("D" if m.r(x, z) > 4.4 else "S")
            if m.r(x, z) <= 5.4 else None)
    for h in range(3):
        m.layer("brick", lambda x, z: ("Y" if m.r(x, z) <= 1.6 else
                                       ("C" if m.r(x, z) > 2.4 else None))
                if m.r(x, z) <= 3.2 else None)
    for radius in (3.4, 2.6, 1.8, 1.0):
        m.layer("brick", lambda x, z, r=radius: "A" if m.r(x, z) <= r else None)
    return m


@model
def blue_whale():
    m = Model("Blue Whale", 46, 22, seed=37)
    # A long body lying on the sea, its belly pale, a tail fluke at the back and a spout.
    m.layer("plate", lambda x, z: "C" if abs(z - m.cz) <= 7.5 else None)
    def body(x, z, h):
        t = x / 45.0
        half = 9.5 * math.sin(math.pi * min(1.0, t * 1.15)) if t < 0.87 else 0
        height = 12.0 * math.sin(math.pi * min(1.0, t * 1.15)) if t < 0.87 else 0
        return abs(z - m.cz) <= half and h < height
    for h in range(13):
        def f(x, z, h=h):
            if body(x, z, h):
                if h < 3:
                    return "F" if h > 0 else "S"
                eye = h == 6 and 34 <= x <= 35 and abs(abs(z - m.cz) - 6.5) < 1
                return "K" if eye else m.pick("BBBQ")
            # The fluke: wide and flat at the very back.
            if h in (3, 4) and x >= 39 and abs(z - m.cz) <= (x - 37) * 1.2:
                return "Q"
            return None
        m.layer("brick", f, floating=h in (3, 4))
    for h in range(4):
        m.layer("brick", lambda x, z, h=h: "C" if 19 <= x <= 20 and abs(z - m.cz) <= 1.0 + h * 0.5
                else None, floating=True)
    return m


@model
def windmill():
    m = Model("Windmill", 26, 26, seed=41)
    # A field of tulips round a tall stone mill with a thatched cap and four sails.
    m.layer("plate", lambda x, z: ("E" if (x * 5 + z) % 7 == 0 else "G")
            if m.r(x, z) <= 12.8 else None)
    m.layer("plate", lambda x, z: (m.pick("RYPGGGG") if m.r(x, z) > 7.5 else "T")
            if m.r(x, z) <= 12.2 else None)
    for h in range(20):
        radius = 6.8 - h * 0.16
        def tower(x, z, h=h, r=radius):
            d = m.r(x, z)
            if d > r:
                return None
            if d <= r - 1.4:
                return "T" if h < 2 else None
            door = h < 3 and abs(x - m.cx) < 1 and z > m.cz
            window = h in (8, 14) and abs(x - m.cx) < 0.6 and z > m.cz
            if door or window:
                return "V" if door and h == 2 else ("K" if window else None)
            return m.pick("SSSW") if h < 12 else m.pick("FFFW")
        m.layer("brick", tower)
    # The cap closes the hollow tower.
    for i, radius in enumerate((4.6, 3.8, 3.0, 2.2, 1.4, 0.7)):
        m.layer("brick", lambda x, z, r=radius: m.pick("NNV") if m.r(x, z) <= r else None,
                floating=i == 0)
    # The sails: a cross of frames over the cap.
    sails = lambda x, z: (abs(x - m.cx) < 0.6 or abs(z - m.cz) < 0.6) and m.r(x, z) <= 11.5
    for h in range(2):
        m.layer("plate", lambda x, z, h=h: ("W" if m.r(x, z) > 2 else "V") if sails(x, z) else None,
                floating=True)
    return m


@model
def sailing_ship():
    m = Model("Sailing Ship", 44, 20, seed=43)
    # A three-masted ship under full sail on a calm sea: the bow points right, the stern
    # castle stands at the left, the sails are white with a red stripe.
    m.layer("plate", lambda x, z: m.pick("CCCCB") if abs(z - m.cz) <= 9.2 else None)

    def half(x, h):
        # Half the hull's width at column x: full amidships, narrowing to the bow and the
        # stern, and a little wider higher up.
        t = x / 43.0
        if t > 0.97:
            return -1
        bow = 1.0 - max(0.0, (t - 0.62) / 0.38) ** 1.6
        stern = 1.0 - max(0.0, (0.12 - t) / 0.12) ** 2 * 0.35
        return (3.0 + h * 0.8) * bow * stern

    for h in range(7):
        def hull(x, z, h=h):
            w = half(x, h)
            d = abs(z - m.cz)
            if d > w:
                return None
            if h >= 2 and d <= w - 1.6 and h < 6:
                return "T" if h == 5 else None  # the deck closes the hollow hull
            if h == 3:
                return "Y"  # the gold stripe along the side
            if h == 4 and x % 5 == 2 and d > w - 1:
                return "K"  # gun ports
            return m.pick("NNNV") if h < 6 else "V"
        m.layer("brick", hull, floating=h in (2, 3))
    masts = (13, 22, 31)
    for h in range(17):
        def rig(x, z, h=h):
            # The stern castle: three storeys over the back of the deck, with windows.
            if h < 3 and 2 <= x <= 9 and abs(z - m.cz) <= half(x, 6) - 0.3:
                return "F" if (z % 3 == 1 and h == 1) else m.pick("NNV")
            if h < 1 and x == 42 and abs(z - m.cz) < 0.6:
                return None
            for i, mx in enumerate(masts):
                if x == mx and abs(z - m.cz) < 0.6 and h < 16 - 2 * abs(i - 1):
                    return "V"
                tall = 15 if i == 1 else 13
                # Each sail hangs from its mast in two thicknesses, billowing forward.
                if mx + 1 <= x <= mx + 2 and 2 <= h <= tall:
                    width = 8.0 - abs(h - (tall + 3) / 2.0) * 0.3
                    d = abs(z - m.cz)
                    if d <= width - (x - mx - 1) * 1.5:
                        if h in (5, 6, 10, 11):
                            return "R"
                        return "W" if (h + int(d)) % 4 else "F"
            if h == 16 and x == 22 and abs(z - m.cz) < 0.6:
                return "R"  # the flag
            # The bowsprit runs out over the bow.
            if h == 0 and 36 <= x <= 43 and abs(z - m.cz) < 0.6:
                return "V"
            return None
        m.layer("brick", rig, floating=h >= 2 or h == 0)
    return m


@model
def gingerbread_house():
    m = Model("Gingerbread House", 32, 28, seed=47)
    # A gingerbread house in the snow: iced walls, candy windows, a roof of iced tiles, a
    # chimney, candy canes by the path and gumdrops all round.
    x0, x1, z0, z1 = 5, 26, 4, 19
    door = (14, 17)
    m.layer("plate", lambda x, z: "W" if m.r(x, z) <= 15.5 else None)
    m.layer("plate", lambda x, z: ("T" if door[0] <= x <= door[1] and z > z1 else
                                   (m.pick("RLPYM") if m.rng.random() < 0.05 else "W"))
            if m.r(x, z) <= 14.5 else None)
    wall = lambda x, z: (x0 <= x <= x1 and z0 <= z <= z1 and
                         (x - x0 < 2 or x1 - x < 2 or z - z0 < 2 or z1 - z < 2))
    for h in range(11):
        def walls(x, z, h=h):
            if not wall(x, z):
                cane = (x, z) in ((door[0] - 2, z1 + 4), (door[1] + 2, z1 + 4)) and h < 5
                return ("R" if h % 2 == 0 else "W") if cane else None
            if door[0] <= x <= door[1] and z >= z1 - 1 and h < 6:
                return "V" if h == 5 else None
            window = (h in (3, 4, 5, 6) and ((7 <= x <= 10 or 21 <= x <= 24) and z >= z1 - 1 or
                      (z0 + 4 <= z <= z1 - 4) and (x <= x0 + 1 or x >= x1 - 1)))
            if window:
                return "Y" if h in (4, 5) else "P"
            if h in (2, 7):
                return "W" if (x + z) % 2 == 0 else "R"  # icing and candy dots
            return m.pick("NNNNT")
        m.layer("brick", walls)
    # The roof: two iced slopes that step in towards the ridge, with tiles in three candies.
    steps = (z1 - z0 + 2) // 2
    for h in range(steps):
        def roof(x, z, h=h):
            if not (x0 - 1 <= x <= x1 + 1):
                return None
            zz = min(z - (z0 - 1), (z1 + 1) - z)
            if zz < 0 or zz > h + 2:
                return None
            if zz < h:
                return None if h < steps - 1 else "W"
            if x in (x0 - 1, x1 + 1) or h == steps - 1:
                return "W"
            if zz == h:
                # The row that shows: iced tiles, a band of candy colour on every other step.
                return "RPLM"[h % 4] if (x + h) % 3 == 0 else ("F" if h % 2 else "W")
            return m.pick("FFFT")
        m.layer("brick", roof, floating=True)
    ridge = (z0 + z1) / 2.0
    m.layer("brick", lambda x, z: "W" if x0 - 1 <= x <= x1 + 1 and abs(z - ridge) < 1 else None)
    for h in range(4):
        m.layer("brick", lambda x, z: ("A" if h < 3 else "W") if 20 <= x <= 22 and
                ridge - 3 <= z <= ridge - 1 else None, floating=h == 0)
    return m


@model
def hot_air_balloon():
    m = Model("Hot Air Balloon", 28, 28, seed=53)
    # A balloon lifting off a meadow: the wicker basket on the grass, four ropes, and the
    # round envelope in coloured gores with a crown at the top.
    m.layer("plate", lambda x, z: "G" if m.r(x, z) <= 13.8 else None)
    m.layer("plate", lambda x, z: (("E" if (x // 3 + z // 3) % 3 == 0 else "G") if m.r(x, z) > 4
                                   else "N")
            if m.r(x, z) <= 13.2 else None)
    basket = lambda x, z: abs(x - m.cx) <= 2.6 and abs(z - m.cz) <= 2.6
    for h in range(3):
        m.layer("brick", lambda x, z, h=h: (("N" if (x + z + h) % 2 else "V")
                                            if not (abs(x - m.cx) <= 1.6 and abs(z - m.cz) <= 1.6)
                                            or h == 0 else None) if basket(x, z) else None)
    ropes = {(11, 11), (16, 11), (11, 16), (16, 16)}
    for h in range(4):
        m.layer("brick", lambda x, z: "D" if (x, z) in ropes else None)
    colours = "RYBOMW"
    # The envelope: a hollow shell, wide at the middle, in six coloured gores round the axis.
    for h in range(20):
        t = (h + 0.5) / 20.0
        radius = 13.3 * math.sqrt(max(0.0, 1 - (1.9 * t - 1.05) ** 2))
        radius = max(radius, 3.2 if h < 6 else 1.0)
        def shell(x, z, h=h, r=radius):
            d = m.r(x, z)
            if d > r:
                return None
            if d < r - 3.0 and h != 19:
                return "K" if h == 0 and d > r - 4.1 else None
            a = math.atan2(z - m.cz, x - m.cx)
            gore = int((a + math.pi) / (2 * math.pi) * 12) % 12
            if h in (5, 6):
                return "Y"
            return colours[gore % 6]
        m.layer("brick", shell, floating=True)
    return m


@model
def carousel():
    m = Model("Carousel", 36, 36, seed=59)
    # A fairground carousel: a round wooden deck on a step, two rings of horses on striped
    # poles, a mirrored centre column, and a tent roof in red and white gores under a gold crown.
    m.layer("plate", lambda x, z: "S" if m.r(x, z) <= 17.6 else None)
    m.layer("plate", lambda x, z: ("Y" if m.r(x, z) > 16.0 else
                                   ("N" if (int(m.r(x, z)) % 3) else "V"))
            if m.r(x, z) <= 16.9 else None)
    m.layer("brick", lambda x, z: ("A" if m.r(x, z) > 15.2 else "T") if m.r(x, z) <= 16.2 else None)
    rings = [(12.0, 14, 0.0), (7.4, 9, 0.35)]
    poles, angles = [], []
    for radius, count, turn in rings:
        for i in range(count):
            a = turn + i * 2 * math.pi / count
            angles.append(a)
            poles.append((m.cx + radius * math.cos(a), m.cz + radius * math.sin(a)))
    pole = lambda x, z: any(abs(x - px) < 0.55 and abs(z - pz) < 0.55 for px, pz in poles)

    def horse(x, z, h):
        # Each horse stands across its pole, along the ring, at one of two heights.
        for i, (px, pz) in enumerate(poles):
            lift = 1 if i % 2 else 0
            a = angles[i] + math.pi / 2
            dx, dz = x - px, z - pz
            along = dx * math.cos(a) + dz * math.sin(a)
            across = -dx * math.sin(a) + dz * math.cos(a)
            if abs(across) > 0.8:
                continue
            hh = h - lift
            colour = "WFKNS"[i % 5]
            if hh in (1, 2, 3) and 0.9 <= abs(along) <= 1.7:
                return colour  # the legs
            if hh in (4, 5) and abs(along) <= 2.0:
                return "R" if hh == 5 and abs(along) < 0.6 else colour  # body and saddle
            if hh in (6, 7) and 1.2 <= along <= 2.5:
                return colour  # neck and head
            if hh == 6 and -2.7 <= along <= -1.9:
                return "Y"  # the tail
        return None
    column = lambda x, z: m.r(x, z) <= 3.6
    for h in range(13):
        def ride(x, z, h=h):
            if column(x, z):
                if m.r(x, z) > 2.5:
                    return "C" if (h + int(math.atan2(z - m.cz, x - m.cx) * 3)) % 3 == 0 else "Y"
                return "S" if h % 3 else None
            if pole(x, z):
                return "Y" if h % 2 else "W"
            return horse(x, z, h)
        m.layer("brick", ride, floating=h >= 2)
    # The canopy: a rim with lights, then the tent roof stepping in to the crown.
    m.layer("brick", lambda x, z: ("Y" if m.r(x, z) > 15.8 and (x + z) % 2 else "R")
            if m.r(x, z) <= 16.4 else None, floating=True)
    m.layer("brick", lambda x, z: ("W" if (x + z) % 2 else "R") if 14.8 < m.r(x, z) <= 16.4
            else None, floating=True)
    for h in range(11):
        radius = 16.4 - h * 1.45
        def roof(x, z, h=h, r=radius):
            d = m.r(x, z)
            if d > r or (d < r - 2.2 and h < 10):
                return None
            gore = int((math.atan2(z - m.cz, x - m.cx) + math.pi) / (2 * math.pi) * 16)
            return "R" if gore % 2 else "W"
        m.layer("brick", roof, floating=True)
    for r, c in ((1.2, "Y"), (0.6, "Y")):
        m.layer("brick", lambda x, z, r=r, c=c: c if m.r(x, z) <= r else None)
    m.layer("brick", lambda x, z: "R" if m.r(x, z) <= 0.6 else None)
    return m


@model
def fire_engine():
    m = Model("Fire Engine", 48, 18, seed=61)
    # A fire engine with its ladder folded on the roof: the cab at the right, lockers along
    # the body, eight black wheels, a silver bumper, blue lights and a hose reel at the back.
    m.layer("plate", lambda x, z: ("D" if (x + z) % 7 == 0 else "S"))
    wheel_x = (6, 7, 8, 14, 15, 16, 30, 31, 32, 39, 40, 41)
    body = lambda x, z: 2 <= x <= 45 and 3 <= z <= 14
    cab = 36
    for h in range(3):
        def chassis(x, z, h=h):
            if x in wheel_x and z in (2, 3, 14, 15):
                return "S" if h == 1 and x in (7, 15, 31, 40) and z in (2, 15) else "K"
            if body(x, z) and h == 2:
                return "D"
            if body(x, z) and 4 <= z <= 13 and h == 1:
                return "D"
            return None
        m.layer("brick", chassis, floating=h == 2)
    for h in range(9):
        def upper(x, z, h=h):
            if not body(x, z):
                return None
            if x >= cab:
                if x == 45 and h == 0:
                    return "S"  # the bumper
                if x == 45 and h == 1 and z in (4, 5, 12, 13):
                    return "Y"  # headlights
                if h in (4, 5, 6) and x >= 38 and (x >= 43 or z in (3, 14)):
                    return "C"  # windscreen and side windows
                if 37 <= x <= 44 and 4 <= z <= 13 and 1 <= h <= 7:
                    return None
                return "R"
            if 4 <= z <= 13 and 4 <= x <= cab - 2 and h < 8:
                return None
            if h in (2, 5) and x % 4 == 1 and z in (3, 14):
                return "S"  # locker handles
            if h == 0:
                return "W"  # the white stripe
            if x in (11, 12, 24, 25) and z in (3, 14):
                return "D"  # locker seams
            return "R"
        m.layer("brick", upper, floating=h >= 1)
    # The roof with the cab's blue lights, then the ladder and the hose reel on top.
    m.layer("brick", lambda x, z: ("B" if z in (5, 6, 11, 12) and x in (40, 41) else "R")
            if body(x, z) else None, floating=True)
    for h in range(3):
        def ladder(x, z, h=h):
            if h < 2 and 5 <= x <= 40 and z in (6, 11):
                return "S"  # the rails
            if h == 0 and 5 <= x <= 40 and 7 <= z <= 10 and x % 3 == 0:
                return "W"  # the rungs
            if h == 2 and 5 <= x <= 40 and z in (6, 11) and x % 2 == 0:
                return "S"
            if x <= 8 and 7 <= z <= 10 and h < 2:
                return "Y" if (x + z + h) % 2 else "N"  # the hose reel
            return None
        m.layer("brick", ladder, floating=True)
    return m

def main():
    names = sys.argv[1:] or list(MODELS)
    os.makedirs(OUT, exist_ok=True)
    for name in names:
        if name not in MODELS:
            sys.exit("make_sources: no model '%s' (models: %s)" % (name, " ".join(MODELS)))
        path = os.path.join(OUT, name + ".txt")
        with open(path, "w") as f:
            f.write(MODELS[name]().text())
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
