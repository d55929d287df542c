"""Prints the scaling benchmark's table (Markdown) from its results file.

    report.py RESULTS LOAD_BEFORE LOAD_AFTER

RESULTS has one line per build: case, form (velto, velto-clone or std), round, wall seconds,
peak MB and CPU seconds (or "failed" three times). Each form is compared with std, the standard derives.
"""

import statistics
import sys


def main():
    results, load_before, load_after = sys.argv[1], sys.argv[2], sys.argv[3]
    runs = {}
    order = []
    with open(results) as f:
        for line in f:
            case, form, _, seconds, peak, cpu = line.rstrip("\n").split("\t")
            if case not in order:
                order.append(case)
            runs.setdefault((case, form), []).append(
                None if seconds == "failed" else (float(seconds), float(peak), float(cpu))
            )

    print("load before: %s" % load_before.strip())
    print("load after:  %s" % load_after.strip())
    print()
    print("| crate | form | wall s, median (min) | ratio to std, median (min) "
          "| CPU s, median (min) | ratio to std, median (min) | peak MB, median | ratio to std "
          "| builds |")
    print("|---|---|---|---|---|---|---|---|---|")
    for case in order:
        std = runs.get((case, "std"), [])
        for form in ("velto", "velto-clone", "std"):
            builds = runs.get((case, form), [])
            if not builds:
                continue
            failed = [r for r in builds + std if r is None]
            if failed:
                print("| %s | %s | %d of %d builds failed | | | | | | |"
                      % (case, form, len(failed), len(builds + std)))
                continue
            cells = [case, form]
            for index in (0, 2):
                ours = [r[index] for r in builds]
                base = [r[index] for r in std]
                cells.append("%.2f (%.2f)" % (statistics.median(ours), min(ours)))
                cells.append("%.2fx (%.2fx)" % (statistics.median(ours) / statistics.median(base),
                                                min(ours) / min(base)))
            peak = statistics.median(r[1] for r in builds)
            cells.append("%.0f" % peak)
            cells.append("%.2fx" % (peak / statistics.median(r[1] for r in std)))
            cells.append(str(len(builds)))
            print("| " + " | ".join(cells) + " |")


main()
