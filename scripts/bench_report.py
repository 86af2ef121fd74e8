#!/usr/bin/env python3
"""Joins the benchmark outputs into one table and one JSON file.

usage: bench_report.py TARGETS.json OUT.json RAW.json...

Each RAW file is either Google Benchmark's JSON output or {"benchmarks": [{"name", "value",
"unit"}]} as scripts/window_figures.py writes it. Targets and floors come from TARGETS.
"""
import json
import sys

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
# Fields of Google Benchmark's output that are not the benchmark's own counters.
STANDARD = {"family_index", "per_family_instance_index", "repetitions", "repetition_index",
            "threads", "iterations", "real_time", "cpu_time"}


def rows_of(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    rows = []
    for b in data.get("benchmarks", []):
        if "value" in b:
            rows.append({"name": b["name"], "value": float(b["value"]), "unit": b["unit"]})
            continue
        # Repeated runs: keep the median only.
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"]) if b.get("run_type") == "aggregate" else b["name"]
        if b.get("error_occurred"):
            rows.append({"name": name, "value": None, "unit": b.get("time_unit", "ns"),
                         "error": b.get("error_message", "failed")})
            continue
        counters = {k: float(v) for k, v in b.items()
                    if isinstance(v, (int, float)) and not isinstance(v, bool) and k not in STANDARD}
        rows.append({"name": name, "value": float(b["real_time"]), "unit": b.get("time_unit", "ns"),
                     "counters": counters})
    return rows


def convert(value, unit, to):
    if unit == to:
        return value
    if unit in TIME_UNITS and to in TIME_UNITS:
        return value * TIME_UNITS[unit] / TIME_UNITS[to]
    return None


def fmt(value, unit):
    if value is None:
        return "-"
    if unit in TIME_UNITS:
        # The largest unit that keeps the figure at 1 or more.
        seconds = value * TIME_UNITS[unit]
        for u in ("s", "ms", "us", "ns"):
            if abs(seconds) >= TIME_UNITS[u] or u == "ns":
                value, unit = seconds / TIME_UNITS[u], u
                break
    if abs(value) >= 100:
        return f"{value:.0f} {unit}"
    if abs(value) >= 10:
        return f"{value:.1f} {unit}"
    return f"{value:.3g} {unit}"


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        targets = json.load(f).get("benchmarks", {})
    rows = []
    for path in argv[3:]:
        try:
            rows.extend(rows_of(path))
        except (OSError, ValueError, KeyError) as e:
            print(f"bench_report: {path}: {e}", file=sys.stderr)
    by_name = {r["name"]: r for r in rows}
    over = 0
    for r in rows:
        spec = targets.get(r["name"], {})
        target = spec.get("target")
        r["target"] = target
        r["within_target"] = None
        if target and r["value"] is not None:
            t = convert(float(target["value"]), target["unit"], r["unit"])
            if t is not None:
                r["within_target"] = r["value"] <= t
                over += 0 if r["within_target"] else 1
        # A floor is another benchmark of the table, or a counter the benchmark reports itself
        # ({"counter": "floor_us", "unit": "us"}).
        floor_spec = spec.get("floor")
        r["floor"] = floor_spec
        r["ratio_to_floor"] = None
        floor = None
        if isinstance(floor_spec, str):
            floor = by_name.get(floor_spec)
        elif isinstance(floor_spec, dict) and floor_spec.get("counter") in r.get("counters", {}):
            floor = {"value": r["counters"][floor_spec["counter"]], "unit": floor_spec.get("unit", "")}
        if floor and floor["value"] and r["value"] is not None:
            f = convert(floor["value"], floor["unit"], r["unit"])
            if f:
                r["ratio_to_floor"] = r["value"] / f

    width = max([len("benchmark")] + [len(r["name"]) for r in rows])
    header = f"{'benchmark':<{width}}  {'figure':>12}  {'target':>12}  {'':4}  {'vs floor':>9}"
    print(header)
    print("-" * len(header))
    for r in rows:
        target = fmt(r["target"]["value"], r["target"]["unit"]) if r["target"] else "-"
        mark = {True: "ok", False: "OVER", None: ""}[r["within_target"]]
        ratio = f"{r['ratio_to_floor']:.2f}x" if r["ratio_to_floor"] is not None else "-"
        figure = r.get("error") or fmt(r["value"], r["unit"])
        print(f"{r['name']:<{width}}  {figure:>12}  {target:>12}  {mark:4}  {ratio:>9}")
    with open(argv[2], "w", encoding="utf-8") as f:
        json.dump({"benchmarks": rows}, f, indent=2)
        f.write("\n")
    print(f"\n{len(rows)} figures, {over} over target; written to {argv[2]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
