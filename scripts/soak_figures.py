#!/usr/bin/env python3
"""Figures of kavo-sim's many-day soak, in the benchmark table's format.

usage: soak_figures.py BUILD_DIR OUT.json [--days N]

Each run uses a fresh temporary data folder, never a real profile.
  sim/soak_60_days_per_second   simulated days per wall second of `kavo-sim --days 60
                                --minutes 10 --seed 1` at a person's pace, the default
                                (--days changes the 60)
  sim/soak_14_days_peak_rss     peak resident memory of `kavo-sim --days 14` (the largest of
                                its processes: each day runs in a child of its own)
"""
import json
import os
import resource
import subprocess
import sys
import tempfile
import time


def soak(sim, days):
    with tempfile.TemporaryDirectory(prefix="kavo-soak-") as data:
        start = time.monotonic()
        subprocess.run([sim, "--days", str(days), "--minutes", "10", "--seed", "1",
                        "--data-dir", data], check=True, stdout=subprocess.DEVNULL)
        return time.monotonic() - start


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, out = argv[1], argv[2]
    days = int(argv[argv.index("--days") + 1]) if "--days" in argv else 60
    sim = os.path.join(build, "kavo-sim")
    rows = []
    try:
        # First, while no other child has run: ru_maxrss of the children is the largest of
        # them all so far (kB).
        soak(sim, 14)
        rss = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        rows.append({"name": "sim/soak_14_days_peak_rss", "value": rss / 1024.0, "unit": "MB"})
        seconds = soak(sim, days)
        rows.append({"name": f"sim/soak_{days}_days_per_second", "value": days / seconds,
                     "unit": "days/s"})
    except (OSError, subprocess.SubprocessError) as e:
        print(f"soak_figures: {e}", file=sys.stderr)
        return 1
    with open(out, "w", encoding="utf-8") as f:
        json.dump({"benchmarks": rows}, f, indent=2)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
