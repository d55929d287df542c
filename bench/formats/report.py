#!/usr/bin/env python3
"""The table of the format benchmark, from the raw results that measure.sh leaves in OUT:

  report.py --out OUT --rounds N --core CORE --started TIME --load-count LOAD
            --load-time LOAD --velto-formats "json text" --machine TEXT

cells.txt names each cell and the bytes of libprotobuf's text of its dataset, cpu.txt holds
one CPU time per pass for each cell and round, instructions.txt one count per cell. A ratio is
libprotobuf's figure over the peer's, so that above 1 means the peer is faster; by CPU time it
is the ratio of the medians, with the least and the greatest of the per-round ratios (the peers
of a cell run one after the other in a round) in brackets.
"""

import argparse
import collections
import pathlib
import statistics

PEER_NAMES = {"cpp": "libprotobuf C++", "velto": "velto", "upb": "upb (Python json_format)"}
FORMATS = {"json": "JSON", "text": "text format"}


def read_cells(out):
    """The cells in measure order: (dataset, format, operation, peer) -> bytes of text."""
    cells = {}
    for line in (out / "cells.txt").read_text().splitlines():
        dataset, format_, operation, peer, size = line.split()[:5]
        cells[(dataset, format_, operation, peer)] = int(size)
    return cells


def read_figures(path):
    """Each cell's figures, in the order the lines give them."""
    figures = collections.defaultdict(list)
    for line in path.read_text().splitlines():
        *key, value = line.split()
        figures[tuple(key)].append(int(value))
    return figures


def per_round_ratios(times, cell):
    baseline = times[cell[:3] + ("cpp",)]
    return [base / own for base, own in zip(baseline, times[cell])]


def row(cell, size, times, counts):
    dataset, format_, operation, peer = cell
    own = times[cell]
    median, least = statistics.median(own), min(own)
    line = (
        f"| {dataset} | {FORMATS[format_]} | {operation} | {PEER_NAMES[peer]} "
        f"| {median / 1000:.1f} ({least / 1000:.1f}) "
        f"| {size * 1000 / median:.1f} ({size * 1000 / least:.1f}) | {counts[cell][0]:,} "
    )
    if peer == "cpp":
        return line + "| 1 | 1 |"
    base = cell[:3] + ("cpp",)
    ratios = per_round_ratios(times, cell)
    by_time = statistics.median(times[base]) / median
    by_count = counts[base][0] / counts[cell][0]
    return line + f"| {by_time:.2f}x [{min(ratios):.2f}, {max(ratios):.2f}] | {by_count:.2f}x |"


def main():
    parser = argparse.ArgumentParser()
    for option in ["--out", "--started", "--load-count", "--load-time", "--velto-formats",
                   "--machine"]:
        parser.add_argument(option, required=True)
    parser.add_argument("--rounds", type=int, required=True)
    parser.add_argument("--core", required=True)
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    cells = read_cells(out)
    times = read_figures(out / "cpu.txt")
    counts = read_figures(out / "instructions.txt")
    missing = [FORMATS[f] for f in FORMATS if f not in args.velto_formats.split()]
    print(f"Run of {args.started}: {args.rounds} rounds of CPU times on core {args.core}; "
          f"load average (1, 5, 15 min) while counting {args.load_count}, while timing "
          f"{args.load_time}. {args.machine}")
    if missing:
        print(f"This tree's velto has no {' nor '.join(missing)}: no velto row there.")
    print()
    print("| dataset | format | operation | peer | µs/pass median (min) | MB/s median (best) "
          "| instructions/pass | ratio by time [per round] | ratio by instructions |")
    print("|---|---|---|---|---|---|---|---|---|")
    for cell, size in cells.items():
        print(row(cell, size, times, counts))
    print()
    sizes = sorted({(c[0], FORMATS[c[1]], s) for c, s in cells.items()})
    print("MB/s are of libprotobuf's text of the dataset, the same bytes for every peer: "
          + ", ".join(f"{d} {f} {s:,} bytes" for d, f, s in sizes) + ".")


if __name__ == "__main__":
    main()
