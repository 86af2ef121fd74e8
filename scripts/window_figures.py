#!/usr/bin/env python3
"""Figures of the window game that no micro-benchmark shows, in the benchmark table's format.

usage: window_figures.py BUILD_DIR OUT.json [--settle S] [--seconds S] [--hold S]
                        [--hold-every-tab S]

Needs a display (scripts/bench.sh starts a virtual one when there is none). Each run uses a
fresh temporary data folder, never a real profile.
  window/idle_build_scene_cpu        CPU seconds per wall second of the game's process (all its
                                     threads, from /proc) over --seconds (10) of a build scene
                                     left alone, once its pieces settled (--settle, 8 s)
  window/idle_menu_cpu               the same for the menu, once the logo has played
  window/peak_rss_every_tab          peak resident memory of the window game over a played
                                     session (a play script): every tab of the menu and the
                                     sections of the shop and rewards tabs, then the catalog's
                                     largest set built from the collection (every set unlocked
                                     in the profile it starts from), held --hold-every-tab (5) s
  window/peak_rss_largest_set        peak resident memory (VmHWM) of the window game with the
                                     catalog's largest set open in the build scene, after
                                     --hold seconds (20): the model, its working copies and the
                                     first pieces all exist from the first frame
  sim/peak_rss_largest_set           the same for kavo-sim, headless
"""
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def sets_by_size():
    """(bricks, set id, place in the catalog) of every set, smallest first."""
    with open(os.path.join(ROOT, "assets", "sets", "catalog.json"), encoding="utf-8") as f:
        catalog = json.load(f)
    sizes = []
    for place, s in enumerate(catalog.get("sets", [])):
        try:
            with open(os.path.join(ROOT, "assets", s["model"]), encoding="utf-8") as f:
                sizes.append((len(json.load(f).get("bricks", [])), s["id"], place))
        except (OSError, ValueError, KeyError):
            continue
    return sorted(sizes)


def every_tab_script(place, bricks, hold):
    """A play script: every tab of the menu and every section of the tabs that have them, then
    the set at `place` in the collection (reached with the next button, every set unlocked)
    built, checked by its piece counter, and held `hold` seconds of game time."""
    lines = ["# flags: --seed 1", "until LogoCanvas/LogoOverlay hidden 20"]

    def tab(name, sections=(), under=""):
        lines.append(f"tap MenuCanvas/TabBar/{name}TabButton")
        lines.append(f"until MenuCanvas/Tabs/{name}Tab visible 5")
        lines.append("frames 10")
        for section in sections:
            lines.append(f"tap MenuCanvas/Tabs/{name}Tab/{under}{section}")
            lines.append("frames 10")

    tab("Packs")
    tab("Shop", ["PopularButton", "SetsButton", "PacksButton", "CoinsButton"], "Sections/")
    tab("Rewards", ["CalendarButton", "GamePassButton", "QuestsButton"])
    tab("Options")
    tab("Collection")
    for _ in range(place):
        lines += ["tap MenuCanvas/Tabs/CollectionTab/NextButton", "frames 2"]
    lines += ["tap MenuCanvas/Tabs/CollectionTab/BuildButton",
              'until "HUD/HUD Controls/PieceText" visible 30',
              f'expect-text "HUD/HUD Controls/PieceText" 0/{bricks}',
              f"wait {hold:g}", "quit"]
    return "\n".join(lines) + "\n"


def every_set_unlocked(kavo_save, data):
    """Writes a new player's profile with every set unlocked into the data folder."""
    profile = {"_Coins": 5, "_Packs": 0, "_AutoBuildPieces": 0, "_UnlockedSetList": [True] * 100,
               "_GamePassLevel": 0, "_LastVisitDate": "0001-01-01", "_ActiveDailyQuestIds": [],
               "_CompletedActiveQuestIds": [], "_CompletedUniqueQuestIds": [],
               "_LastQuestGenerationDate": ""}
    subprocess.run([kavo_save, "write", "-", os.path.join(data, "GameData1.dat")],
                   input=json.dumps(profile).encode(), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_cpu(kavo, args, settle, seconds):
    with tempfile.TemporaryDirectory(prefix="kavo-bench-") as data:
        p = subprocess.Popen([kavo, "--data-dir", data] + args,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(settle)
            if p.poll() is not None:
                raise RuntimeError("the game ended early")
            c0, t0 = cpu_seconds(p.pid), time.monotonic()
            time.sleep(seconds)
            c1, t1 = cpu_seconds(p.pid), time.monotonic()
        finally:
            p.terminate()
            p.wait()
    return (c1 - c0) / (t1 - t0)


def held_peak_rss_mb(command, hold):
    """Peak resident memory of a window run after `hold` seconds, in MB, from /proc."""
    with tempfile.TemporaryDirectory(prefix="kavo-bench-") as data:
        p = subprocess.Popen(command(data), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(hold)
            if p.poll() is not None:
                raise RuntimeError("the game ended early")
            with open(f"/proc/{p.pid}/status", encoding="ascii") as f:
                hwm = [line for line in f if line.startswith("VmHWM:")][0].split()[1]
        finally:
            p.terminate()
            p.wait()
    return int(hwm) / 1024.0


def peak_rss_mb(command, prepare=None):
    """Peak resident memory of one child run to its end, in MB (its own accounting, read when
    it is waited for). `prepare` fills the fresh data folder first."""
    with tempfile.TemporaryDirectory(prefix="kavo-bench-") as data:
        if prepare:
            prepare(data)
        p = subprocess.Popen(command(data), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        raise RuntimeError(f"exit status {p.returncode}")
    return usage.ru_maxrss / 1024.0


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, out = argv[1], argv[2]
    settle = float(argv[argv.index("--settle") + 1]) if "--settle" in argv else 8.0
    seconds = float(argv[argv.index("--seconds") + 1]) if "--seconds" in argv else 10.0
    hold = float(argv[argv.index("--hold") + 1]) if "--hold" in argv else 20.0
    hold_tabs = (float(argv[argv.index("--hold-every-tab") + 1])
                 if "--hold-every-tab" in argv else 5.0)
    kavo = os.path.join(build, "kavo")
    sim = os.path.join(build, "kavo-sim")
    kavo_save = os.path.join(build, "kavo-save")
    sizes = sets_by_size()
    rows = []

    def figure(name, unit, measure):
        try:
            rows.append({"name": name, "value": measure(), "unit": unit})
        except (OSError, RuntimeError, subprocess.SubprocessError) as e:
            print(f"window_figures: {name}: {e}", file=sys.stderr)

    if sizes:
        smallest, largest = sizes[0][1], sizes[-1][1]
        figure("sim/peak_rss_largest_set", "MB",
               lambda: peak_rss_mb(lambda d: [sim, "--data-dir", d, "--set", str(largest)]))
        if os.environ.get("DISPLAY"):
            figure("window/peak_rss_largest_set", "MB",
                   lambda: held_peak_rss_mb(lambda d: [kavo, "--data-dir", d, "--build-set",
                                                       str(largest)], hold))
            figure("window/idle_build_scene_cpu", "cores",
                   lambda: idle_cpu(kavo, ["--build-set", str(smallest)], settle, seconds))
            figure("window/idle_menu_cpu", "cores", lambda: idle_cpu(kavo, [], settle, seconds))
            bricks, _, place = sizes[-1]
            with tempfile.NamedTemporaryFile("w", suffix=".txt", prefix="kavo-every-tab-",
                                             encoding="utf-8", delete=False) as f:
                f.write(every_tab_script(place, bricks, hold_tabs))
                script = f.name
            try:
                figure("window/peak_rss_every_tab", "MB",
                       lambda: peak_rss_mb(lambda d: [kavo, "--data-dir", d, "--seed", "1",
                                                      "--script", script],
                                           lambda d: every_set_unlocked(kavo_save, d)))
            finally:
                os.unlink(script)
        else:
            print("window_figures: no display, window figures left out", file=sys.stderr)
    with open(out, "w", encoding="utf-8") as f:
        json.dump({"benchmarks": rows}, f, indent=2)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
