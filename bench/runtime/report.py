#!/usr/bin/env python3
"""The table of the run-time benchmark, from the raw results that compare.sh collects.

  report.py --out DIR --rounds N --seconds S --load L --load-end L --started T
                                                                    prints the Markdown section
  report.py --splice RESULTS.md SECTION.md                          puts it into RESULTS.md

Throughput is MB/s (10^6 bytes) of wire bytes: the dataset's payload bytes divided by the time
of one pass over them. Each cell is the median of the rounds, with the best round in brackets.
"""

import argparse
import json
import pathlib
import platform
import re
import statistics
import subprocess
import sys
import textwrap

OPERATIONS = ["decode", "encode", "encoded_len", "decode_encode"]
LIBRARIES = ["velto", "cpp", "cpp_arena", "rust-protobuf"]
LIBRARY_NAMES = {
    "velto": "velto",
    "cpp": "C++",
    "cpp_arena": "C++ arena",
    "rust-protobuf": "rust-protobuf",
}
# rust-protobuf 3 does not model proto2 groups: it skips them when decoding, so on
# google_message2 it decodes and encodes a small part of the payload.
NOT_COMPARABLE = {("google_message2", "rust-protobuf")}
# The criterion group of velto's encoding of ever deeper chains of nested messages.
NESTING = "nesting"
BEGIN = "<!-- runtime-results:begin -->"
END = "<!-- runtime-results:end -->"


def cpp_round(path):
    """{(dataset, operation, library): MB/s} of one Google Benchmark JSON file."""
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    results = {}
    for bench in json.loads(path.read_text())["benchmarks"]:
        _, operation, dataset = bench["name"].split("/")
        library = "cpp"
        if operation == "decode_arena":
            operation, library = "decode", "cpp_arena"
        seconds = bench["real_time"] * scale[bench["time_unit"]]
        results[(dataset, operation, library)] = bench["wire_bytes"] / seconds / 1e6
    return results


def rust_round(folder):
    """{(dataset, operation, library): MB/s} of one criterion results folder."""
    results = {}
    for estimates in folder.glob("*/*/*/new/estimates.json"):
        bench = json.loads((estimates.parent / "benchmark.json").read_text())
        dataset, operation, library = bench["full_id"].split("/")
        nanoseconds = json.loads(estimates.read_text())["median"]["point_estimate"]
        results[(dataset, operation, library)] = bench["throughput"]["Bytes"] / nanoseconds * 1e3
    return results


def collect(out, rounds):
    samples = {}
    for round_number in range(1, rounds + 1):
        results = rust_round(out / f"rust-{round_number}")
        for path in sorted(out.glob(f"cpp-{round_number}-*.json")):
            results.update(cpp_round(path))
        for key, value in results.items():
            samples.setdefault(key, []).append(value)
    return samples


def heap(out):
    """{(dataset, column): bytes} from both peak-heap programs."""
    result = {}
    for line in (out / "rust-heap.txt").read_text().split("\n"):
        if line:
            dataset, library, size = line.split()
            result[(dataset, library)] = int(size)
    for line in (out / "cpp-heap.txt").read_text().split("\n"):
        if line:
            dataset, *pairs = line.split()
            for pair in pairs:
                name, size = pair.split("=")
                result[(dataset, "cpp_" + name)] = int(size)
    return result


def counters(out):
    """{(dataset, operation, library): (instructions, cycles)} per pass, if they were counted."""
    path = out / "counters.txt"
    if not path.exists():
        return {}
    result = {}
    for line in path.read_text().split("\n"):
        fields = line.split()
        if len(fields) == 5:
            dataset, operation, library, instructions, cycles = fields
            result[(dataset, operation, library)] = (float(instructions), float(cycles))
    return result


def peer_table_head():
    """The head of a table with a column per library and velto's ratio to each peer."""
    return [
        "| dataset | operation | " + " | ".join(LIBRARY_NAMES[lib] for lib in LIBRARIES)
        + " | velto / C++ | velto / rust-protobuf |",
        "|---|---|" + "---|" * (len(LIBRARIES) + 2),
    ]


def counter_lines(counts, datasets):
    """The table of cycles and instructions per pass, with velto's speed ratios."""
    if not counts:
        return []
    lines = [
        "",
        "User-mode cycles per pass over the dataset (`perf stat`, the least of the runs; "
        "instructions in brackets), and velto's speed from them (the peer's cycles over "
        "velto's):",
        "",
        *peer_table_head(),
    ]
    for dataset in datasets:
        for operation in OPERATIONS:
            cells = []
            for lib in LIBRARIES:
                count = counts.get((dataset, operation, lib))
                # A pass that does next to nothing can count below zero: its count is noise.
                text = f"{max(count[1], 0):,.0f} [{max(count[0], 0):,.0f}]" if count else "—"
                if count and (dataset, lib) in NOT_COMPARABLE:
                    text += " †"
                cells.append(text)
            ratios = []
            velto = counts.get((dataset, operation, "velto"))
            for peer in ["cpp", "rust-protobuf"]:
                count = counts.get((dataset, operation, peer))
                if not velto or not count:
                    ratios.append("—")
                elif (dataset, peer) in NOT_COMPARABLE:
                    ratios.append("n/c")
                else:
                    ratios.append(f"{count[1] / velto[1]:.2f}×")
            lines.append(
                f"| {dataset} | {operation} | " + " | ".join(cells) + " | " + " | ".join(ratios) + " |"
            )
    return lines


def cell(values, dataset, library):
    if not values:
        return "—"
    text = f"{statistics.median(values):,.0f} [{max(values):,.0f}]"
    return text + " †" if (dataset, library) in NOT_COMPARABLE else text


def ratio(samples, key, peer_key):
    if key not in samples or peer_key not in samples:
        return "—"
    if (peer_key[0], peer_key[2]) in NOT_COMPARABLE:
        return "n/c"
    value = statistics.median(samples[key]) / statistics.median(samples[peer_key])
    return f"{value:.2f}×"


def spread(values):
    return (max(values) - min(values)) / statistics.median(values)


def command_line(*command):
    try:
        return subprocess.run(command, capture_output=True, text=True).stdout.split("\n")[0]
    except OSError:
        return "unknown"


def section(args):
    out = pathlib.Path(args.out)
    samples = collect(out, args.rounds)
    counts = counters(out)
    datasets = sorted({key[0] for key in [*samples, *counts] if key[0] != NESTING})
    cpu = "unknown"
    for line in pathlib.Path("/proc/cpuinfo").read_text().split("\n"):
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    lines = [
        BEGIN,
        f"Measured on {args.started}; load average {args.load} at start, {args.load_end} at end.",
        f"{args.rounds} rounds, each running every benchmark for {args.seconds} s "
        "(criterion: 1 s warm-up, then the median of its samples; Google Benchmark: the mean "
        "over its iterations); within a round the peers of one dataset and operation run one "
        "after the other.",
        "",
        f"- machine: {cpu}, {command_line('nproc')} cores; {platform.platform()}",
        f"- {command_line('rustc', '--version')}; {command_line('c++', '--version')}",
        "- libprotobuf " + command_line("protoc", "--version").replace("libprotoc ", "")
        + " at -O2; rust-protobuf 3 (`protobuf`, `protobuf-codegen`); criterion 0.5, release "
        "profile",
        "",
        "MB/s of wire bytes, median of the rounds [best round]:",
        "",
        *peer_table_head(),
    ]
    for dataset in datasets:
        for operation in OPERATIONS:
            cells = [cell(samples.get((dataset, operation, lib)), dataset, lib) for lib in LIBRARIES]
            key = (dataset, operation, "velto")
            lines.append(
                f"| {dataset} | {operation} | " + " | ".join(cells)
                + f" | {ratio(samples, key, (dataset, operation, 'cpp'))}"
                + f" | {ratio(samples, key, (dataset, operation, 'rust-protobuf'))} |"
            )
    lines += [
        "",
        "† rust-protobuf 3 does not model proto2 groups and skips them: of google_message2's "
        "payload it keeps the fields outside `Group1`, so its figures there are not comparable.",
        "",
        "Noise: the spread of the rounds, (max − min) / median, per library over all its cells:",
        "",
        "| library | median spread | largest spread |",
        "|---|---|---|",
    ]
    for lib in LIBRARIES:
        spreads = [
            spread(v)
            for (dataset, _, library), v in samples.items()
            if library == lib and dataset != NESTING
        ]
        if spreads:
            lines.append(
                f"| {LIBRARY_NAMES[lib]} | {statistics.median(spreads):.1%} | {max(spreads):.1%} |"
            )
    lines += counter_lines(counts, datasets)
    depths = sorted(
        (int(library.removeprefix("depth_")), values)
        for (dataset, _, library), values in samples.items()
        if dataset == NESTING
    )
    if depths:
        lines += [
            "",
            "velto encoding a chain of nested messages (`nesting` in the criterion binary), MB/s "
            "of wire bytes, median [best round]; a level figure means that encoding costs the "
            "same per byte however deep the messages nest:",
            "",
            "| depth | " + " | ".join(str(depth) for depth, _ in depths) + " |",
            "|---|" + "---|" * len(depths),
            "| encode | " + " | ".join(cell(values, NESTING, "velto") for _, values in depths) + " |",
        ]
    sizes = heap(out)
    lines += [
        "",
        "Peak heap of decoding each dataset, every payload decoded and kept (bytes requested "
        "above what was live before; the messages themselves on the heap, as boxes in Rust; the "
        "C++ arena: what it took from the heap and what it used of that):",
        "",
        "| dataset | velto | rust-protobuf | C++ | C++ arena allocated | C++ arena used |",
        "|---|---|---|---|---|---|",
    ]
    for dataset in datasets:
        columns = ["velto", "rust-protobuf", "cpp_heap", "cpp_arena_allocated", "cpp_arena_used"]
        values = []
        for column in columns:
            text = f"{sizes[(dataset, column)]:,}" if (dataset, column) in sizes else "—"
            if (dataset, column) in NOT_COMPARABLE:
                text += " †"
            values.append(text)
        lines.append(f"| {dataset} | " + " | ".join(values) + " |")
    lines.append(END)
    print("\n".join(wrap(lines)))


def wrap(lines):
    """The lines with prose wrapped at 100 columns, as the rest of RESULTS.md is; tables,
    list items and markers stay as they are."""
    out = []
    for line in lines:
        if len(line) <= 100 or line.startswith(("|", "<!--")):
            out.append(line)
        else:
            indent = "  " if line.startswith("- ") else ""
            out.extend(textwrap.wrap(line, 100, subsequent_indent=indent, break_on_hyphens=False))
    return out


def splice(results_path, section_path):
    results = pathlib.Path(results_path)
    text = results.read_text()
    new = pathlib.Path(section_path).read_text().strip()
    pattern = re.compile(re.escape(BEGIN) + ".*?" + re.escape(END), re.S)
    if pattern.search(text):
        text = pattern.sub(lambda _: new, text)
    else:
        text = text.rstrip() + "\n\n# Run-time speed against libprotobuf C++ and rust-protobuf\n\n"
        text += new + "\n"
    results.write_text(text if text.endswith("\n") else text + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out")
    parser.add_argument("--rounds", type=int)
    parser.add_argument("--seconds")
    parser.add_argument("--load")
    parser.add_argument("--load-end")
    parser.add_argument("--started")
    parser.add_argument("--splice", nargs=2)
    args = parser.parse_args()
    if args.splice:
        splice(*args.splice)
    else:
        section(args)


if __name__ == "__main__":
    sys.exit(main())
