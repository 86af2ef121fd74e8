#!/usr/bin/env python3
"""Makes the game's pictures under assets/images/ and the collection sheet docs/collection.png.

    scripts/make_images.py [--tool PATH/kavo-model] [--only boxes|icons]

- boxes/NAME.png: the front of each set's closed box: the set's finished model rendered by
  `kavo-model render` (under a virtual display when there is none), its name and its quality;
- boxes/reward_NAME.png: the box a pack reward other than a set comes out in (coins, auto-build
  pieces, experience, packs, the coin jackpot), in the style of a set's box: its reward's picture
  in the frame, "BONUS" above and its kind below (drawn with the icons, no tool needed);
- quality/*.png (4), category/*.png (5), icons/*.png (coins, pack, pieces, experience, set:
  one for each reward type), flags/*.png (the six interface languages), logo.png,
  app_icon/kavo-bricks-{48,128,256}.png (the desktop's icon of the installed game);
- docs/collection.png: every box front on one sheet.

Everything is drawn from shapes with matplotlib, so any picture can be remade.
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.image as mpimg  # noqa: E402
import matplotlib.patches as patches  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402
import matplotlib.patheffects as effects  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
IMAGES = os.path.join(ASSETS, "images")

QUALITY = {
    "Common": ((0.56, 0.62, 0.68), (0.90, 0.92, 0.94)),
    "Rare": ((0.16, 0.50, 0.95), (0.84, 0.91, 0.99)),
    "Epic": ((0.60, 0.28, 0.86), (0.92, 0.86, 0.98)),
    "Legendary": ((0.98, 0.62, 0.08), (1.00, 0.93, 0.78)),
}
GOLD = (0.99, 0.78, 0.15)
GOLD_DARK = (0.80, 0.52, 0.05)


def canvas(w, h):
    """A figure of exactly w x h pixels with a transparent background, y growing upwards."""
    fig = plt.figure(figsize=(w / 100.0, h / 100.0), dpi=100)
    fig.patch.set_alpha(0.0)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_xlim(0, w)
    ax.set_ylim(0, h)
    ax.axis("off")
    ax.set_aspect("equal")
    return fig, ax


def save(fig, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fig.savefig(path, dpi=100, transparent=True)
    plt.close(fig)
    print("wrote", os.path.relpath(path, ROOT))


def rounded(ax, x, y, w, h, r, color, edge=None, lw=0, z=1):
    ax.add_patch(patches.FancyBboxPatch((x + r, y + r), w - 2 * r, h - 2 * r,
                                        boxstyle="round,pad=%g" % r, facecolor=color,
                                        edgecolor=edge or color, linewidth=lw, zorder=z))


def outlined_text(ax, x, y, text, size, color="white", outline=(0, 0, 0, 0.35), **kw):
    t = ax.text(x, y, text, fontsize=size, color=color, ha="center", va="center",
                fontweight="bold", family="DejaVu Sans", zorder=10, **kw)
    t.set_path_effects([effects.withStroke(linewidth=size / 6.0, foreground=outline)])
    return t


def brick(ax, x, y, w, h, color, studs, z=2):
    """A brick seen from the front: a body with studs on top."""
    dark = tuple(c * 0.75 for c in color[:3])
    ax.add_patch(patches.Rectangle((x, y), w, h, facecolor=color, edgecolor=dark, linewidth=2,
                                   zorder=z))
    sw = w / studs
    for i in range(studs):
        ax.add_patch(patches.Rectangle((x + sw * (i + 0.2), y + h), sw * 0.6, h * 0.22,
                                       facecolor=color, edgecolor=dark, linewidth=2, zorder=z))


# ---------------------------------------------------------------- icons


def star(ax, cx, cy, r, color, edge, points=5, inner=0.45, z=3):
    pts = []
    for i in range(points * 2):
        a = math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    ax.add_patch(patches.Polygon(pts, closed=True, facecolor=color, edgecolor=edge, linewidth=4,
                                 zorder=z))


def quality_icons():
    for name, (color, light) in QUALITY.items():
        fig, ax = canvas(128, 128)
        # A gem: more facets and sparkle as the quality rises.
        level = list(QUALITY).index(name)
        dark = tuple(c * 0.7 for c in color)
        top = [(24, 80), (44, 104), (84, 104), (104, 80)]
        gem = top + [(64, 18)]
        ax.add_patch(patches.Polygon(gem, closed=True, facecolor=color, edgecolor=dark,
                                     linewidth=4, zorder=2))
        ax.add_patch(patches.Polygon([(24, 80), (104, 80), (64, 18)], closed=True,
                                     facecolor=tuple(min(1, c * 0.85) for c in color),
                                     edgecolor=dark, linewidth=3, zorder=3))
        ax.add_patch(patches.Polygon([(44, 104), (84, 104), (74, 80), (54, 80)], closed=True,
                                     facecolor=light, edgecolor=dark, linewidth=3, zorder=3))
        for i in range(level):
            star(ax, 100 - i * 10, 112 - (i % 2) * 8, 9, "white", color, points=4, inner=0.35,
                 z=4)
        save(fig, os.path.join(IMAGES, "quality", name.lower() + ".png"))


def category_icons():
    def food(ax):  # an apple
        ax.add_patch(patches.Circle((52, 56), 34, facecolor=(0.86, 0.16, 0.14), zorder=2))
        ax.add_patch(patches.Circle((76, 56), 34, facecolor=(0.86, 0.16, 0.14), zorder=2))
        ax.add_patch(patches.Ellipse((52, 68), 16, 26, angle=-25, facecolor=(1, 1, 1, 0.35),
                                     zorder=3))
        ax.add_patch(patches.Rectangle((61, 86), 6, 22, facecolor=(0.4, 0.24, 0.1), zorder=1))
        ax.add_patch(patches.Ellipse((80, 104), 30, 14, angle=20, facecolor=(0.3, 0.7, 0.25),
                                     zorder=3))

    def tech(ax):  # a gear
        pts = []
        for i in range(48):
            a = i * 2 * math.pi / 48
            r = 52 if (i // 3) % 2 == 0 else 40
            pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
        ax.add_patch(patches.Polygon(pts, closed=True, facecolor=(0.35, 0.55, 0.8),
                                     edgecolor=(0.2, 0.35, 0.55), linewidth=4, zorder=2))
        ax.add_patch(patches.Circle((64, 64), 16, facecolor="white", edgecolor=(0.2, 0.35, 0.55),
                                    linewidth=4, zorder=3))

    def pop(ax):  # a music note with a star
        ax.add_patch(patches.Ellipse((44, 30), 34, 24, angle=-20, facecolor=(0.9, 0.25, 0.6),
                                     zorder=2))
        ax.add_patch(patches.Rectangle((56, 30), 9, 74, facecolor=(0.9, 0.25, 0.6), zorder=2))
        ax.add_patch(patches.Polygon([(56, 104), (96, 90), (96, 76), (65, 86)], closed=True,
                                     facecolor=(0.9, 0.25, 0.6), zorder=2))
        star(ax, 96, 40, 22, GOLD, GOLD_DARK)

    def animals(ax):  # a paw print
        c = (0.62, 0.4, 0.22)
        ax.add_patch(patches.Ellipse((64, 46), 50, 42, facecolor=c, zorder=2))
        for x, y, a in ((28, 80, 20), (52, 100, 5), (76, 100, -5), (100, 80, -20)):
            ax.add_patch(patches.Ellipse((x, y), 20, 28, angle=a, facecolor=c, zorder=2))

    def plants(ax):  # a leaf
        ax.add_patch(patches.Ellipse((64, 68), 56, 100, angle=-35, facecolor=(0.3, 0.72, 0.28),
                                     edgecolor=(0.15, 0.45, 0.15), linewidth=4, zorder=2))
        ax.plot([30, 98], [22, 112], color=(0.15, 0.45, 0.15), linewidth=5, zorder=3)

    for name, draw in (("food", food), ("tech", tech), ("pop", pop), ("animals", animals),
                       ("plants", plants)):
        fig, ax = canvas(128, 128)
        draw(ax)
        save(fig, os.path.join(IMAGES, "category", name + ".png"))


def coin(ax, cx, cy, r, z=2):
    ax.add_patch(patches.Circle((cx, cy), r, facecolor=GOLD, edgecolor=GOLD_DARK, linewidth=5,
                                zorder=z))
    ax.add_patch(patches.Circle((cx, cy), r * 0.72, facecolor="none", edgecolor=GOLD_DARK,
                                linewidth=3, zorder=z + 1))
    star(ax, cx, cy, r * 0.5, (1, 0.9, 0.45), GOLD_DARK, z=z + 1)


def mystery_box(ax, x, y, w, h, color):
    dark = tuple(c * 0.7 for c in color)
    ax.add_patch(patches.Rectangle((x, y), w, h * 0.75, facecolor=color, edgecolor=dark,
                                   linewidth=4, zorder=2))
    ax.add_patch(patches.Rectangle((x - 6, y + h * 0.72), w + 12, h * 0.22, facecolor=color,
                                   edgecolor=dark, linewidth=4, zorder=3))
    ax.add_patch(patches.Rectangle((x + w / 2 - 8, y), 16, h * 0.94, facecolor=GOLD,
                                   edgecolor=GOLD_DARK, linewidth=3, zorder=4))
    outlined_text(ax, x + w / 2, y + h * 0.37, "?", 34, color="white")


def reward_icons():
    def coins(ax):
        coin(ax, 46, 46, 32)
        coin(ax, 78, 74, 34, z=5)

    def pack(ax):
        mystery_box(ax, 24, 16, 80, 96, (0.55, 0.3, 0.85))

    def pieces(ax):  # an auto-build piece: a brick with a lightning bolt
        brick(ax, 14, 24, 100, 54, (0.15, 0.65, 0.95), 4)
        ax.add_patch(patches.Polygon([(70, 118), (44, 62), (62, 62), (52, 18), (86, 80),
                                      (66, 80)], closed=True, facecolor=GOLD,
                                     edgecolor=GOLD_DARK, linewidth=4, zorder=6))

    def experience(ax):
        star(ax, 64, 62, 56, (0.35, 0.8, 0.3), (0.15, 0.5, 0.15))
        outlined_text(ax, 64, 58, "XP", 24)

    def set_(ax):  # a set: a small stack of bricks
        brick(ax, 14, 14, 100, 34, (0.85, 0.15, 0.12), 4)
        brick(ax, 30, 56, 68, 34, (0.98, 0.8, 0.1), 3)
        brick(ax, 47, 98, 34, 18, (0.1, 0.4, 0.85), 2)

    for name, draw in (("coins", coins), ("pack", pack), ("pieces", pieces),
                       ("experience", experience), ("set", set_)):
        fig, ax = canvas(128, 128)
        draw(ax)
        save(fig, os.path.join(IMAGES, "icons", name + ".png"))


# The boxes of the pack rewards that are not sets, by their face name in tables/packs.json:
# frame colour, picture panel colour, icon, the kind written below, and whether the picture is
# a heap of the icon (the jackpot) rather than one big one.
REWARD_BOXES = {
    "coins": ((0.86, 0.56, 0.08), (1.0, 0.95, 0.80), "coins", "Coins", False),
    "pieces": ((0.16, 0.55, 0.88), (0.86, 0.93, 0.99), "pieces", "Auto-build", False),
    "experience": ((0.30, 0.66, 0.24), (0.88, 0.96, 0.85), "experience", "Experience", False),
    "packs": ((0.56, 0.30, 0.84), (0.93, 0.88, 0.99), "pack", "Packs", False),
    "jackpot": ((0.92, 0.36, 0.14), (1.0, 0.91, 0.78), "coins", "Jackpot", True),
}


def reward_boxes():
    for name, (color, light, icon, title, heap) in REWARD_BOXES.items():
        fig, ax = canvas(384, 448)
        dark = tuple(c * 0.72 for c in color)
        rounded(ax, 4, 4, 376, 440, 26, color, edge=dark, lw=4)
        rounded(ax, 24, 84, 336, 300, 14, light, z=2)
        picture = mpimg.imread(os.path.join(IMAGES, "icons", icon + ".png"))
        if heap:
            for x, y, size, z in ((52, 104, 130, 3), (202, 104, 130, 3), (127, 170, 150, 4)):
                ax.imshow(picture, extent=(x, x + size, y, y + size), zorder=z)
        else:
            ax.imshow(picture, extent=(72, 312, 114, 354), zorder=3)
        # As on a set's box: a ribbon of text at the top with a small picture each side, the
        # name at the bottom.
        outlined_text(ax, 192, 414, "BONUS", 22)
        ax.imshow(picture, extent=(22, 74, 392, 444), zorder=6)
        ax.imshow(picture, extent=(310, 362, 392, 444), zorder=6)
        outlined_text(ax, 192, 46, title, 30 if len(title) <= 13 else 24)
        save(fig, os.path.join(IMAGES, "boxes", "reward_" + name + ".png"))


def flags():
    W, H = 120, 80

    def stripes(ax, colors, vertical=False, weights=None):
        weights = weights or [1] * len(colors)
        total, at = float(sum(weights)), 0.0
        for c, wgt in zip(colors, weights):
            if vertical:
                ax.add_patch(patches.Rectangle((W * at / total, 0), W * wgt / total, H,
                                               facecolor=c, zorder=1))
            else:
                ax.add_patch(patches.Rectangle((0, H - H * (at + wgt) / total), W,
                                               H * wgt / total, facecolor=c, zorder=1))
            at += wgt

    def en(ax):  # the Union flag
        blue, red = (0.0, 0.14, 0.49), (0.78, 0.06, 0.18)
        ax.add_patch(patches.Rectangle((0, 0), W, H, facecolor=blue, zorder=1))
        for (x0, y0, x1, y1) in ((0, 0, W, H), (0, H, W, 0)):
            ax.plot([x0, x1], [y0, y1], color="white", linewidth=14, solid_capstyle="butt",
                    zorder=2)
            ax.plot([x0, x1], [y0, y1], color=red, linewidth=5, solid_capstyle="butt", zorder=3)
        ax.add_patch(patches.Rectangle((W / 2 - 12, 0), 24, H, facecolor="white", zorder=4))
        ax.add_patch(patches.Rectangle((0, H / 2 - 12), W, 24, facecolor="white", zorder=4))
        ax.add_patch(patches.Rectangle((W / 2 - 7, 0), 14, H, facecolor=red, zorder=5))
        ax.add_patch(patches.Rectangle((0, H / 2 - 7), W, 14, facecolor=red, zorder=5))

    def ru(ax):
        stripes(ax, ["white", (0.0, 0.22, 0.65), (0.84, 0.17, 0.12)])

    def es(ax):
        stripes(ax, [(0.67, 0.08, 0.11), (0.98, 0.76, 0.0), (0.67, 0.08, 0.11)],
                weights=[1, 2, 1])

    def pt(ax):
        stripes(ax, [(0.0, 0.4, 0.0), (1.0, 0.0, 0.0)], vertical=True, weights=[2, 3])
        ax.add_patch(patches.Circle((W * 0.4, H / 2), 16, facecolor=(1.0, 0.85, 0.0),
                                    edgecolor=(0.8, 0.6, 0.0), linewidth=2, zorder=3))
        ax.add_patch(patches.Rectangle((W * 0.4 - 8, H / 2 - 9), 16, 18, facecolor="white",
                                       edgecolor=(0.8, 0.0, 0.0), linewidth=3, zorder=4))

    def fr(ax):
        stripes(ax, [(0.0, 0.14, 0.58), "white", (0.93, 0.16, 0.22)], vertical=True)

    def de(ax):
        stripes(ax, ["black", (0.87, 0.0, 0.0), (1.0, 0.81, 0.0)])

    for code, draw in (("en", en), ("ru", ru), ("es", es), ("pt", pt), ("fr", fr), ("de", de)):
        fig, ax = canvas(W, H)
        ax.set_xlim(0, W)
        ax.set_ylim(0, H)
        draw(ax)
        save(fig, os.path.join(IMAGES, "flags", code + ".png"))


def logo():
    fig, ax = canvas(640, 320)
    colors = [(0.85, 0.15, 0.12), (0.98, 0.78, 0.1), (0.15, 0.55, 0.9), (0.25, 0.7, 0.3)]
    # A little wall of bricks behind the name.
    for row in range(3):
        for i in range(6):
            x = 40 + i * 96 + (48 if row % 2 else 0)
            if x + 92 > 620:
                continue
            brick(ax, x, 40 + row * 58, 92, 46, colors[(i + row) % 4], 3, z=1)
    ax.add_patch(patches.FancyBboxPatch((70, 196), 500, 92, boxstyle="round,pad=10",
                                        facecolor="white", edgecolor=(0.15, 0.2, 0.3),
                                        linewidth=5, zorder=5))
    for i, ch in enumerate("KAVO"):
        outlined_text(ax, 138 + i * 56, 242, ch, 54, color=colors[i], outline=(0.1, 0.1, 0.15))
    outlined_text(ax, 460, 242, "BRICKS", 40, color=(0.15, 0.2, 0.3), outline="white")
    save(fig, os.path.join(IMAGES, "logo.png"))


def app_icons():
    """The desktop's icon for the game, drawn at each size from the logo's parts: its wall of
    bricks and the name's coloured letters on the white tile."""
    colors = [(0.85, 0.15, 0.12), (0.98, 0.78, 0.1), (0.15, 0.55, 0.9), (0.25, 0.7, 0.3)]
    for size in (48, 128, 256):
        k = size / 256.0
        fig, ax = canvas(size, size)
        ax.set_xlim(0, 256)
        ax.set_ylim(0, 256)
        for row in range(3):
            for i in range(-1, 3):
                x = 8 + i * 120 + (60 if row % 2 else 0)
                lo, hi = max(x, 8), min(x + 116, 248)
                if hi - lo < 40:
                    continue
                brick(ax, lo, 10 + row * 52, hi - lo, 40, colors[(i + row + 1) % 4],
                      2 if hi - lo < 100 else 3, z=1)
        rounded(ax, 14, 150, 228, 96, 22, "white", edge=(0.15, 0.2, 0.3), lw=max(1.5, 5 * k),
                z=5)
        for i, ch in enumerate("KAVO"):
            t = ax.text(48 + i * 53, 197, ch, fontsize=52 * k, color=colors[i], ha="center",
                        va="center", fontweight="bold", family="DejaVu Sans", zorder=10)
            t.set_path_effects([effects.withStroke(linewidth=max(1.0, 8 * k),
                                                   foreground=(0.1, 0.1, 0.15))])
        save(fig, os.path.join(IMAGES, "app_icon", "kavo-bricks-%d.png" % size))


# ---------------------------------------------------------------- box art


def find_tool(path):
    for candidate in [path, os.path.join(ROOT, "build/release/kavo-model"),
                      os.path.join(ROOT, "build/ci/kavo-model")]:
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    sys.exit("make_images: build kavo-model first (cmake --build --preset release)")


def render(tool, model, png, background):
    cmd = [tool, "render", os.path.join(ASSETS, model), "-o", png, "--size", "336x300",
           "--background", ",".join("%.3f" % c for c in background)]
    if not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            sys.exit("make_images: no display and no xvfb-run")
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + cmd
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", ASAN_OPTIONS="detect_leaks=0",
               KAVO_ASSETS_DIR=ASSETS)
    subprocess.run(cmd, check=True, env=env, stdout=subprocess.DEVNULL)


def box_front(entry, picture, out):
    color, light = QUALITY[entry["quality"]]
    fig, ax = canvas(384, 448)
    dark = tuple(c * 0.72 for c in color)
    rounded(ax, 4, 4, 376, 440, 26, color, edge=dark, lw=4)
    rounded(ax, 24, 84, 336, 300, 14, light, z=2)
    ax.imshow(mpimg.imread(picture), extent=(24, 360, 84, 384), zorder=3)
    # The quality ribbon at the top, the name at the bottom.
    outlined_text(ax, 192, 414, entry["quality"].upper(), 22)
    quality_icon = mpimg.imread(os.path.join(IMAGES, "quality", entry["quality"].lower() +
                                             ".png"))
    ax.imshow(quality_icon, extent=(22, 74, 392, 444), zorder=6)
    category_icon = mpimg.imread(os.path.join(IMAGES, "category", entry["category"].lower() +
                                              ".png"))
    ax.imshow(category_icon, extent=(312, 364, 394, 444), zorder=6)
    name = entry["setName"]
    outlined_text(ax, 192, 46, name, 30 if len(name) <= 13 else 24)
    save(fig, out)


def boxes(tool):
    catalog = json.load(open(os.path.join(ASSETS, "sets", "catalog.json")))
    fronts = []
    with tempfile.TemporaryDirectory() as tmp:
        for entry in catalog["sets"]:
            picture = os.path.join(tmp, "%d.png" % entry["id"])
            render(tool, entry["model"], picture, QUALITY[entry["quality"]][1])
            out = os.path.join(ASSETS, entry["boxArt"])
            box_front(entry, picture, out)
            fronts.append(out)
    sheet(fronts)


def sheet(fronts):
    per_row = 8
    rows = (len(fronts) + per_row - 1) // per_row
    w, h = 192, 224
    fig, ax = canvas(per_row * w + 16, rows * h + 16)
    fig.patch.set_alpha(1.0)
    fig.patch.set_facecolor((0.95, 0.96, 0.98))
    for i, path in enumerate(fronts):
        r, c = divmod(i, per_row)
        x0, y0 = 8 + c * w, 8 + (rows - 1 - r) * h
        ax.imshow(mpimg.imread(path), extent=(x0 + 4, x0 + w - 4, y0 + 4, y0 + h - 4))
    path = os.path.join(ROOT, "docs", "collection.png")
    fig.savefig(path, dpi=100)
    plt.close(fig)
    print("wrote", os.path.relpath(path, ROOT))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", help="the kavo-model program")
    parser.add_argument("--only", choices=["boxes", "icons"])
    args = parser.parse_args()
    if args.only != "boxes":
        quality_icons()
        category_icons()
        reward_icons()
        reward_boxes()
        flags()
        logo()
        app_icons()
    if args.only != "icons":
        boxes(find_tool(args.tool))


if __name__ == "__main__":
    main()
