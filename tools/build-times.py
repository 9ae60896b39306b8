#!/usr/bin/env python3
"""Prints where the build time went, per target and in total, from Ninja's .ninja_log.

Usage: tools/build-times.py [BUILD_DIR] [--top N]

BUILD_DIR defaults to build/ (or $VANTREL_BUILD_DIR). The figures are meaningful for a clean
build: Ninja keeps one line per output, the latest, so after an incremental build only the
rebuilt steps carry fresh times. "busy" is the sum of the steps' durations (close to the CPU
time when the machine was not overloaded); "span" is the wall time from the first step's start
to the last step's end.
"""
import argparse
import os
import re
import sys
from collections import defaultdict

OBJECT_DIR = re.compile(r"(?:^|/)CMakeFiles/([^/]+)\.dir/")
AUTOGEN_DIR = re.compile(r"(?:^|/)([^/]+)_autogen(?:/|$)")


def target_of(output):
    """Names the CMake target an output of the Ninja log belongs to."""
    match = OBJECT_DIR.search(output)
    if match:
        return match.group(1)
    match = AUTOGEN_DIR.search(output)
    if match:
        return match.group(1)
    name = os.path.basename(output)
    for suffix in (".so", ".a"):
        if name.endswith(suffix):
            name = name[: -len(suffix)]
            if name.startswith("lib"):
                name = name[3:]
            return name
    return name


def read_log(path):
    """Returns (start_ms, end_ms, output) per output, the latest entry of each."""
    entries = {}
    with open(path, encoding="utf-8", errors="replace") as log:
        header = log.readline()
        if not header.startswith("# ninja log v"):
            sys.exit(f"{path}: not a Ninja log")
        for number, line in enumerate(log, start=2):
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 5:
                sys.exit(f"{path}:{number}: expected five tab-separated fields")
            try:
                start, end = int(fields[0]), int(fields[1])
            except ValueError:
                sys.exit(f"{path}:{number}: start and end must be integers")
            if end < start:
                sys.exit(f"{path}:{number}: step ends before it starts")
            entries[fields[3]] = (start, end, fields[3])
    return list(entries.values())


def merge_steps(entries):
    """One step may write several outputs (moc, rcc); it is counted once."""
    steps = {}
    for start, end, output in entries:
        key = (start, end, target_of(output))
        steps.setdefault(key, output)
    return [(start, end, output) for (start, end, _), output in steps.items()]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_dir = os.environ.get(
        "VANTREL_BUILD_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build"))
    parser.add_argument("build_dir", nargs="?", default=default_dir)
    parser.add_argument("--top", type=int, default=10, help="slowest single steps to list (default 10)")
    args = parser.parse_args()

    log_path = os.path.join(args.build_dir, ".ninja_log")
    if not os.path.isfile(log_path):
        sys.exit(f"{log_path}: not found (build with Ninja first)")
    steps = merge_steps(read_log(log_path))
    if not steps:
        sys.exit(f"{log_path}: no build steps recorded")

    per_target = defaultdict(lambda: [0, 0])
    for start, end, output in steps:
        totals = per_target[target_of(output)]
        totals[0] += end - start
        totals[1] += 1

    busy = sum(end - start for start, end, _ in steps)
    span = max(end for _, end, _ in steps) - min(start for start, _, _ in steps)
    width = max(len(name) for name in per_target)
    print(f"{'target':<{width}}  {'busy s':>8}  {'share':>6}  {'steps':>5}")
    for name, (ms, count) in sorted(per_target.items(), key=lambda item: -item[1][0]):
        print(f"{name:<{width}}  {ms / 1000:8.1f}  {100 * ms / busy:5.1f}%  {count:5d}")
    print(f"{'total':<{width}}  {busy / 1000:8.1f}  100.0%  {len(steps):5d}")
    print(f"wall time from first to last step: {span / 1000:.1f} s")

    if args.top > 0:
        print(f"\nslowest {args.top} steps:")
        for start, end, output in sorted(steps, key=lambda step: step[0] - step[1])[: args.top]:
            print(f"{(end - start) / 1000:8.1f} s  {output}")


if __name__ == "__main__":
    main()
