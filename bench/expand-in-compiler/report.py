"""Summarises the expand_crate times that measure.sh recorded (round, shape, derive, count,
seconds) as Markdown tables: the cost per item, the fixed cost per crate, and the ratios."""

import statistics
import sys
from collections import defaultdict

MANY, ONE = 300, 1
ORDER = ["velto", "velto-static", "floor", "syn"]


def read_times(path):
    """seconds[(shape, derive, count)][round]"""
    seconds = defaultdict(dict)
    with open(path) as f:
        next(f)
        for line in f:
            r, shape, derive, count, value = line.split("\t")
            seconds[(shape, derive, int(count))][int(r)] = float(value)
    return seconds


def per_item(seconds, shape, derive):
    """The marginal seconds per item of each round: (T(300) - T(1)) / 299."""
    many, one = seconds[(shape, derive, MANY)], seconds[(shape, derive, ONE)]
    return [(many[r] - one[r]) / (MANY - ONE) for r in sorted(many) if r in one]


def fixed(seconds, shape, derive):
    """The 1-copy crate's seconds over the no-derive control's, each round, less one item."""
    one, control = seconds[(shape, derive, ONE)], seconds[(shape, "none", ONE)]
    item = statistics.median(per_item(seconds, shape, derive))
    return [one[r] - control[r] - item for r in sorted(one) if r in control]


def us(value):
    return f"{value * 1e6:,.0f}"


def ms(value):
    return f"{value * 1e3:.2f}"


def main():
    seconds = read_times(sys.argv[1])
    shapes = sorted({shape for shape, _, _ in seconds}, key=["enum50", "empty", "fields20"].index)
    derives = [d for d in ORDER if any((s, d, MANY) in seconds for s in shapes)]
    rounds = len(next(iter(seconds.values())))

    print(f"Per item: (T(300 copies) - T(1 copy)) / 299 of each round; median and minimum of "
          f"{rounds} rounds, in µs.\n")
    print("| shape | " + " | ".join(f"{d} median (min)" for d in derives) +
          " | velto / floor | velto / syn |")
    print("|---" * (len(derives) + 3) + "|")
    medians = {}
    for shape in shapes:
        cells = []
        for derive in derives:
            values = per_item(seconds, shape, derive)
            medians[(shape, derive)] = statistics.median(values)
            cells.append(f"{us(medians[(shape, derive)])} ({us(min(values))})")
        ratios = [medians[(shape, "velto")] / medians[(shape, base)] for base in ("floor", "syn")]
        print(f"| {shape} | " + " | ".join(cells) + " | " +
              " | ".join(f"{r:.2f}" for r in ratios) + " |")
    if "velto-static" in derives:
        print()
        print("velto-static / velto per item: " + ", ".join(
            f"{shape} {medians[(shape, 'velto-static')] / medians[(shape, 'velto')]:.3f}"
            for shape in shapes))

    print(f"\nWhole crate of 300 copies: expand_crate, median (min) in ms.\n")
    print("| shape | " + " | ".join(derives + ["no derive"]) + " |")
    print("|---" * (len(derives) + 2) + "|")
    for shape in shapes:
        cells = []
        for derive in derives + ["none"]:
            values = list(seconds[(shape, derive, MANY)].values())
            cells.append(f"{ms(statistics.median(values))} ({ms(min(values))})")
        print(f"| {shape} | " + " | ".join(cells) + " |")

    print("\nFixed cost per crate: T(1 copy) - T(no-derive control, 1 copy) - one item, each "
          "round; median (min) in ms. It is loading the derive library and the first call.\n")
    print("| shape | " + " | ".join(derives) + " |")
    print("|---" * (len(derives) + 1) + "|")
    for shape in shapes:
        cells = []
        for derive in derives:
            values = fixed(seconds, shape, derive)
            cells.append(f"{ms(statistics.median(values))} ({ms(min(values))})")
        print(f"| {shape} | " + " | ".join(cells) + " |")


main()
