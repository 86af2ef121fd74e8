#!/usr/bin/env python3
"""Figures of the web build (reported, not asserted), in headless Chromium with software WebGL 2:

  download_mb_gzip     the page's files as a host serves them compressed (gzip -9), MB
  first_frame_s        page asked for -> first frame of the game drawn, localhost, s
  menu_frame_ms        mean time between drawn frames of the menu kept drawing, ms
  build_frame_ms       the same for the build scene of set 1 (mid-build: pieces on the floor)
  *_kept_share         of those frames, the share that showed the scene's kept picture again
  llvmpipe_*           the same figures of the page drawn by Mesa's llvmpipe (Chromium in a
                       window under a virtual display): the rasteriser the desktop build uses
  desktop_*_frame_ms   the desktop build's frame time of the same scenes, when a desktop build
                       is there: the optimised one (build/release, scripts/build-release.sh) first
  *_ratio              the page's frame time over the desktop's

How the two are compared: both draw in software, at 540 x 960 pixels, on the same machine in
the same run, taking turns (--rounds times each; the figures are the medians, since other work
on the machine slows one round or another). The page is timed from 4 s after it started over
6 s, once in headless Chromium with WebGL 2 on SwiftShader (as the browser tests run it) and
once in Chromium drawing through Mesa's llvmpipe; the desktop build runs under a virtual
display with llvmpipe, --no-vsync, timed as the difference of a 540- and a 240-frame run
(which leaves out its start-up). The llvmpipe_*_ratio figures compare the two builds on the
same rasteriser; the others add the difference between the two rasterisers. Both draw at most 60 frames a second (the page once per animation
frame, the desktop paced to the display's rate when vsync is off): 16.7 ms is the floor of
both, and a ratio near 1 where both are at it says only that both keep up.

  heap_peak_mb         the WebAssembly memory after every tab and the largest set (it never
                       shrinks, so this is its peak), MB

    scripts/web/bench.py [--build build/web] [--desktop build/release/kavo] [--rounds 3]"""
import argparse
import gzip
import json
import statistics
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from browser import Browser  # noqa: E402
from serve import serve  # noqa: E402

LARGEST_SET = 18
TABS = ["Packs", "Shop", "Rewards", "Options", "Collection"]


def frame_ms(b, query, seconds=6.0):
    """The mean time between drawn frames, and the share of them that showed the kept picture."""
    b.goto(query)
    b.wait_for("window.kavo && kavo.phase === 'running'", 90)
    b.pump(4.0)  # past the logo, the pieces fallen
    start_frames, start_kept, start = b.eval("kavo.drawn"), b.eval("kavo.kept"), time.time()
    b.pump(seconds)
    drawn = b.eval("kavo.drawn") - start_frames
    kept = b.eval("kavo.kept") - start_kept
    return 1000.0 * (time.time() - start) / max(drawn, 1), kept / max(drawn, 1)


def desktop_frame_ms(kavo, flags, frames=300):
    data = tempfile.mkdtemp(prefix="kavo-bench-")
    try:
        env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
        def run(n):
            t = time.time()
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 540x960x24", kavo, "--data-dir", data,
                            "--window", "540x960", "--no-vsync", "--frames", str(n)] + flags,
                           check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
            return time.time() - t
        # The difference of two runs leaves out the start-up.
        return 1000.0 * (run(frames + 240) - run(240)) / frames
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--desktop", default=None)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    figures = {}
    size = 0
    for name in sorted(os.listdir(args.build)):
        with open(os.path.join(args.build, name), "rb") as f:
            size += len(gzip.compress(f.read(), 9))
    figures["download_mb_gzip"] = round(size / 1e6, 2)

    httpd, url = serve(args.build)
    b = Browser()
    try:
        b.goto(url)
        b.wait_for("window.kavo && kavo.firstFrameMs", 90)
        figures["first_frame_s"] = round(b.eval("kavo.firstFrameMs") / 1000.0, 2)
        desktop = args.desktop or next((p for p in (os.path.join(ROOT, "build", d, "kavo") for d in ("release", "bench", "ci"))
                                        if os.path.isfile(p)), None)
        if not (desktop and shutil.which("xvfb-run")):
            desktop = None
        # The page on llvmpipe (the desktop's rasteriser) where a virtual display is there.
        pages = {"": b}
        if shutil.which("xvfb-run"):
            pages["llvmpipe_"] = Browser(gl="llvmpipe")
        scenes = {"menu": ("?frames=1000000", []), "build": ("?frames=1000000&set=1&seed=2", ["--build-set", "1", "--seed", "2"])}
        rounds = {}
        try:
            for _ in range(max(1, args.rounds)):
                for name, (query, flags) in scenes.items():
                    for prefix, page in pages.items():
                        ms, kept = frame_ms(page, url + query)
                        page.goto("about:blank")  # it draws nothing while the others run
                        rounds.setdefault(prefix + name + "_frame_ms", []).append(ms)
                        rounds.setdefault(prefix + name + "_kept_share", []).append(kept)
                    if desktop:
                        rounds.setdefault("desktop_" + name + "_frame_ms", []).append(desktop_frame_ms(desktop, flags))
        finally:
            if "llvmpipe_" in pages:
                pages["llvmpipe_"].close()
        for key, values in rounds.items():
            figures[key] = round(statistics.median(values), 2 if key.endswith("share") else 1)
        if desktop:
            figures["desktop_build"] = os.path.relpath(desktop, ROOT)
            for prefix in pages:
                for name in scenes:
                    figures[prefix + name + "_ratio"] = round(
                        figures[prefix + name + "_frame_ms"] / max(0.1, figures["desktop_" + name + "_frame_ms"]), 2)
        # Every tab, then the largest set.
        b.goto(url)
        b.wait_for("window.kavo && kavo.phase === 'running'", 90)
        b.wait_for("kavo.locate('LogoCanvas/LogoOverlay').error !== undefined", 30)
        for tab in TABS:
            where = b.eval("kavo.locate('MenuCanvas/TabBar/%sTabButton')" % tab)
            if where and "error" not in where:
                b.tap(where["x"], where["y"])
                b.pump(1.5)
        b.goto(url + "?set=%d&seed=2" % LARGEST_SET)
        b.wait_for("window.kavo && kavo.phase === 'running'", 90)
        b.pump(8)
        figures["heap_peak_mb"] = round(b.eval("kavo.heapBytes") / 2**20, 1)
    finally:
        b.close()
        httpd.shutdown()
    print(json.dumps(figures, indent=2))


if __name__ == "__main__":
    main()
