#!/usr/bin/env python3
"""Figures of the web build (reported, not asserted), in headless Chromium with software WebGL 2:

  download_mb_gzip     the page's files as a host serves them compressed (gzip -9), MB
  first_frame_s        page asked for -> first frame of the game drawn, localhost, s
  menu_frame_ms        mean time between drawn frames of the menu kept drawing, ms
  build_frame_ms       the same for the build scene of set 1 (mid-build: pieces on the floor)
  desktop_*_frame_ms   the desktop build's frame time of the same scenes (--no-vsync under a
                       virtual display, Mesa's software GL), when a desktop build is there
  heap_peak_mb         the WebAssembly memory after every tab and the largest set (it never
                       shrinks, so this is its peak), MB

    scripts/web/bench.py [--build build/web] [--desktop build/release/kavo]"""
import argparse
import gzip
import json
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
    b.goto(query)
    b.wait_for("window.kavo && kavo.phase === 'running'", 90)
    b.pump(4.0)  # past the logo, the pieces fallen
    start_frames, start = b.eval("kavo.drawn"), time.time()
    b.pump(seconds)
    drawn = b.eval("kavo.drawn") - start_frames
    return 1000.0 * (time.time() - start) / max(drawn, 1)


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
        figures["menu_frame_ms"] = round(frame_ms(b, url + "?frames=1000000"), 1)
        figures["build_frame_ms"] = round(frame_ms(b, url + "?frames=1000000&set=1&seed=2"), 1)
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
    desktop = args.desktop or next((p for p in (os.path.join(ROOT, "build", d, "kavo") for d in ("release", "bench", "ci"))
                                    if os.path.isfile(p)), None)
    if desktop and shutil.which("xvfb-run"):
        figures["desktop_build"] = os.path.relpath(desktop, ROOT)
        figures["desktop_menu_frame_ms"] = round(desktop_frame_ms(desktop, []), 1)
        figures["desktop_build_frame_ms"] = round(desktop_frame_ms(desktop, ["--build-set", "1", "--seed", "2"]), 1)
    print(json.dumps(figures, indent=2))


if __name__ == "__main__":
    main()
