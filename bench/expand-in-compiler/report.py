"""Summarises the expand_crate times that measure.sh recorded (round, shape, derive, count,
seconds) as Markdown tables: the cost per item, the fixed cost per crate, and the ratios."""

import statistics
import sys
from collections import defaultdict

MANY, ONE = 300, 1
ORDER = ["velto", "velto-diagnostics", "velto-static", "floor", "syn"]
# The derives whose ratios to the baselines the tables give.
HEADS = ["velto", "velto-diagnostics"]


def read_times(path):
    """Three tables value[(shape, derive, count)][round]: the expand_crate seconds, and the
    instructions and cycles of the whole compiler process (empty where not counted)."""
    tables = [defaultdict(dict) for _ in range(3)]
    with open(path) as f:
        next(f)
        for line in f:
            r, shape, derive, count, *values = line.rstrip("\n").split("\t")
            for table, value in zip(tables, values):
                if value not in ("", "NA"):
                    table[(shape, derive, int(count))][int(r)] = float(value)
    return tables


def per_item(seconds, shape, derive):
    """The marginal seconds per item of each round: (T(300) - T(1)) / 299."""
    many, one = seconds[(shape, derive, MANY)], seconds[(shape, derive, ONE)]
    return [(many[r] - one[r]) / (MANY - ONE) for r in sorted(many) if r in one]


def fixed(seconds, shape, derive):
    """The 1-copy crate's seconds over the no-derive control's, each round, less one item."""
    one, control = seconds[(shape, derive, ONE)], seconds[(shape, "none", ONE)]
    item = statistics.median(per_item(seconds, shape, derive))
    return [one[r] - control[r] - item for r in sorted(one) if r in control]


def round_ratios(seconds, shape, derive, base):
    """The per-item ratio of `derive` to `base` within each round: both measured minutes apart
    at most, so that a busier period of the machine weighs on both alike."""
    return [a / b for a, b in zip(per_item(seconds, shape, derive), per_item(seconds, shape, base))]


def quartiles(values):
    if len(values) < 2:
        return f"{values[0]:.2f}"
    q1, q2, q3 = statistics.quantiles(values, n=4)
    return f"{q2:.2f} [{q1:.2f}–{q3:.2f}]"


def us(value):
    return f"{value * 1e6:,.0f}"


def ms(value):
    return f"{value * 1e3:.2f}"


def baselines(derives):
    """The derives measured beside velto that velto's figures are divided by."""
    return [b for b in ("floor", "syn") if "velto" in derives and b in derives]


def counters_table(instructions, shapes, derives):
    """Per item, whole compiler process: instructions, and velto's own share."""
    print("\nInstructions of the whole compiler process (perf stat, user space), per item as "
          "above: median of the rounds, in millions. \"over control\" subtracts the no-derive "
          "crate's per-item figure (parsing and resolving the item itself). Unlike times, these "
          "hardly move with the machine's load.\n")
    bases = baselines(derives)
    heads = [h for h in HEADS if h in derives]
    differences = ["floor"] if "floor" in bases else []
    print("| shape | " + " | ".join(f"{d} (over control)" for d in derives) +
          "".join(f" | {h} − {b}" for h in heads for b in differences) +
          "".join(f" | {h} / {b}, over control" for h in heads for b in bases) + " |")
    print("|---" * (len(derives) + len(heads) * (len(differences) + len(bases)) + 1) + "|")
    for shape in shapes:
        control = statistics.median(per_item(instructions, shape, "none"))
        over = {d: statistics.median(per_item(instructions, shape, d)) - control for d in derives}
        cells = [f"{(over[d] + control) / 1e6:.2f} ({over[d] / 1e6:.2f})" for d in derives]
        cells += [f"{(over[h] - over[b]) / 1e6:.2f}" for h in heads for b in differences]
        cells += [f"{over[h] / over[b]:.2f}" for h in heads for b in bases]
        print(f"| {shape} | " + " | ".join(cells) + " |")


def main():
    seconds, instructions, _cycles = read_times(sys.argv[1])
    shapes = sorted({shape for shape, _, _ in seconds}, key=["enum50", "empty", "fields20"].index)
    derives = [d for d in ORDER if any((s, d, MANY) in seconds for s in shapes)]
    rounds = len(next(iter(seconds.values())))

    print(f"Per item: (T(300 copies) - T(1 copy)) / 299 of each round; median and minimum of "
          f"{rounds} rounds, in µs.\n")
    bases = baselines(derives)
    heads = [h for h in HEADS if h in derives]
    print("| shape | " + " | ".join(f"{d} median (min)" for d in derives) +
          "".join(f" | {h} / {b}" for h in heads for b in bases) + " |")
    print("|---" * (len(derives) + len(heads) * len(bases) + 1) + "|")
    medians = {}
    for shape in shapes:
        cells = []
        for derive in derives:
            values = per_item(seconds, shape, derive)
            medians[(shape, derive)] = statistics.median(values)
            cells.append(f"{us(medians[(shape, derive)])} ({us(min(values))})")
        ratios = [medians[(shape, h)] / medians[(shape, b)] for h in heads for b in bases]
        print(f"| {shape} | " + " | ".join(cells + [f"{r:.2f}" for r in ratios]) + " |")
    comparisons = [("velto", "floor"), ("velto-diagnostics", "floor"), ("velto", "syn"),
                   ("velto-static", "velto"), ("velto-diagnostics", "velto")]
    comparisons = [(a, b) for a, b in comparisons if a in derives and b in derives]
    print("\nThe same ratios taken within each round: median [quartiles] over the rounds.\n")
    print("| shape | " + " | ".join(f"{a} / {b}" for a, b in comparisons) + " |")
    print("|---" * (len(comparisons) + 1) + "|")
    for shape in shapes:
        cells = [quartiles(round_ratios(seconds, shape, a, b)) for a, b in comparisons]
        print(f"| {shape} | " + " | ".join(cells) + " |")

    print("\nWhole crate of 300 copies: expand_crate, median (min) in ms.\n")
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

    if instructions:
        counters_table(instructions, shapes, derives)


main()
