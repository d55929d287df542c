#!/usr/bin/env python3
"""The tables of the run-time benchmark, from the raw results that compare.sh collects.

  report.py --out DIR --rounds N --count-runs N --started T --load-count L --load-time L --core C
                                                                    prints the Markdown section
  report.py --splice RESULTS.md SECTION.md                          puts it into RESULTS.md

Every figure is per pass over a dataset's payloads. A ratio is the peer's figure over velto's, so
that above 1 means velto is faster; by CPU time it is the ratio of the medians, with the least
and the greatest of the per-round ratios (the peers of a cell run one after the other in a round)
in brackets.
"""

import argparse
import pathlib
import platform
import re
import statistics
import subprocess
import sys
import textwrap

OPERATIONS = ["decode", "encode", "encoded_len", "decode_encode"]
PEER_NAMES = {
    "velto": "velto",
    "velto_reuse": "velto, reused message",
    "cpp": "C++",
    "cpp_arena": "C++ arena",
    "cpp_arena_no_block": "C++ arena, no initial block, reset per payload",
    "cpp_o3": "C++ -O3 static",
    "rust-protobuf": "rust-protobuf",
    "buffa": "buffa",
    "buffa_reuse": "buffa, reused message",
    "buffa_view": "buffa view",
    "quick-protobuf": "quick-protobuf (borrowed)",
    "quick-protobuf_owned": "quick-protobuf (owned)",
    "upb": "upb (Python, loop subtracted)",
}
# The main tables: velto, each peer at its plainest, the fastest C++ variant, and the ratios.
MAIN = ["velto", "cpp", "best", "rust-protobuf", "buffa", "quick-protobuf", "quick-protobuf_owned",
        "upb"]
RATIOS = ["cpp", "best", "rust-protobuf", "buffa", "quick-protobuf", "quick-protobuf_owned", "upb"]
# The peers whose re-encodings are checked, in the table of verdicts.
CHECKED = ["velto", "cpp", "rust-protobuf", "buffa", "quick-protobuf", "quick-protobuf_owned", "upb"]
# A re-encoding shorter than C++'s by at most this share of its bytes does the same work but for
# a few fields, so its ratios are given, marked; a shorter one is not comparable.
NEARLY = 0.02
# The tables of variants: reusing a message, the C++ arenas and build, borrowing views.
VARIANTS = ["velto", "velto_reuse", "cpp_arena", "cpp_arena_no_block", "cpp_o3", "buffa_reuse",
            "buffa_view"]
# The C++ variants of which the fastest is "best C++".
CPP_VARIANTS = ["cpp", "cpp_arena", "cpp_o3"]
BEGIN = "<!-- runtime-fair:begin -->"
END = "<!-- runtime-fair:end -->"


def read_samples(path):
    """{(dataset, operation, peer): [figure, ...]} of a file of "DATASET OPERATION PEER N" lines."""
    samples = {}
    for line in path.read_text().split("\n"):
        fields = line.split()
        if len(fields) == 4 and fields[3].lstrip("-").isdigit():
            dataset, operation, peer, figure = fields
            samples.setdefault((dataset, operation, peer), []).append(int(figure))
    return samples


def subtract_loop(samples):
    """The samples with upb's figures less those of the same Python loop without the upb calls,
    run by run."""
    for (dataset, operation, peer), values in list(samples.items()):
        loop = samples.pop((dataset, operation, "upb_loop"), None) if peer == "upb" else None
        if loop:
            samples[(dataset, operation, peer)] = [v - w for v, w in zip(values, loop)]
    return samples


def read_checks(path):
    """{(dataset, peer): verdict}."""
    checks = {}
    for line in path.read_text().split("\n"):
        fields = line.split(maxsplit=2)
        if len(fields) == 3:
            checks[(fields[0], fields[1])] = fields[2]
    return checks


def kept_bytes(verdict):
    """The bytes of the re-encoding, or None when the re-encoding is as long as the payload."""
    match = re.match(r"differs: (\d+) of", verdict)
    return int(match.group(1)) if match else None


def read_inexpressible(path):
    """{(dataset, peer): reason} of the peers that cannot express a dataset."""
    reasons = {}
    if path.exists():
        for line in path.read_text().split("\n"):
            fields = line.split(maxsplit=2)
            if len(fields) == 3:
                reasons[(fields[0], fields[1])] = fields[2]
    return reasons


def likeness(checks, dataset, peer):
    """How the peer's re-encoding compares with C++'s: "same" (the same bytes, or as many),
    "nearly" (short of them by at most NEARLY of C++'s bytes) or "other"."""
    reference = checks.get((dataset, "cpp"), "")
    verdict = checks.get((dataset, peer.removesuffix("_reuse").removesuffix("_view")), "")
    kept, wanted = kept_bytes(verdict), kept_bytes(reference)
    if kept == wanted:
        return "same"
    if wanted is None:
        wanted = int(re.search(r"of (\d+)", verdict).group(1)) if kept is not None else None
    if kept is not None and wanted and kept >= wanted * (1 - NEARLY):
        return "nearly"
    return "other"


def comparable(checks, dataset, peer):
    """Whether the peer does the work that C++ does, or all of it but a few fields."""
    return likeness(checks, dataset, peer) != "other"


MARKS = {"same": "", "nearly": " ‡", "other": " †"}


def best_cpp(samples, dataset, operation, summary):
    """The C++ variant with the least summary figure in the cell, or None."""
    present = [v for v in CPP_VARIANTS if (dataset, operation, v) in samples]
    return min(present, key=lambda v: summary(samples[(dataset, operation, v)]), default=None)


def spread(values):
    middle = statistics.median(values)
    return (max(values) - min(values)) / middle if middle else 0.0


def duration(ns):
    if ns < 10_000:
        return f"{ns:,.0f} ns"
    if ns < 10_000_000:
        return f"{ns / 1e3:,.1f} µs"
    return f"{ns / 1e6:,.2f} ms"


def instruction_figure(values):
    text = f"{max(statistics.median(values), 0):,.0f}"
    if spread(values) > 0.0005:
        text += f" ±{spread(values) / 2:.1%}"
    return text


def time_figure(values):
    middle, least = statistics.median(values), min(values)
    return f"{duration(middle)} [{duration(least)}] ±{spread(values) / 2:.0%}"


def instruction_ratio(samples, key, peer_key):
    return f"{statistics.median(samples[peer_key]) / max(statistics.median(samples[key]), 1):.2f}×"


def time_ratio(samples, key, peer_key):
    velto, peer = samples[key], samples[peer_key]
    per_round = [p / v for v, p in zip(velto, peer) if v > 0]
    middle = statistics.median(peer) / max(statistics.median(velto), 1)
    return f"{middle:.2f}× ({min(per_round):.2f}–{max(per_round):.2f})"


def row(samples, checks, dataset, operation, columns, ratios, figure, ratio, inexpressible):
    """One table row: a figure per column ("best" names the fastest C++ variant and gives its
    figure), then velto's ratio to each peer of `ratios`; "n/c §" where the peer cannot express
    the dataset."""
    best = best_cpp(samples, dataset, operation, statistics.median)
    cells = []
    for column in columns:
        peer = best if column == "best" else column
        values = samples.get((dataset, operation, peer)) if peer else None
        if (dataset, column) in inexpressible:
            cells.append("n/c §")
        elif not values:
            cells.append("—")
        else:
            text = figure(values)
            if column == "best":
                text = f"{PEER_NAMES[best]}: {text}"
            cells.append(text + MARKS[likeness(checks, dataset, peer)])
    key = (dataset, operation, "velto")
    for column in ratios:
        peer = best if column == "best" else column
        peer_key = (dataset, operation, peer)
        if (dataset, column) in inexpressible:
            cells.append("n/c §")
        elif key not in samples or peer_key not in samples:
            cells.append("—")
        elif not comparable(checks, dataset, peer):
            cells.append("n/c")
        else:
            cells.append(ratio(samples, key, peer_key) + MARKS[likeness(checks, dataset, peer)])
    return f"| {dataset} | {operation} | " + " | ".join(cells) + " |"


def table(samples, checks, order, columns, ratios, figure, ratio, inexpressible):
    names = ["best C++" if c == "best" else PEER_NAMES[c] for c in columns]
    names += [("best C++" if c == "best" else PEER_NAMES[c]) + " / velto" for c in ratios]
    lines = ["| dataset | operation | " + " | ".join(names) + " |",
             "|---|---|" + "---|" * len(names)]
    for dataset in order:
        for operation in OPERATIONS:
            if any((dataset, operation, c) in samples for c in columns if c != "velto"):
                lines.append(row(samples, checks, dataset, operation, columns, ratios, figure,
                                 ratio, inexpressible))
    return lines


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


def command_line(*command):
    try:
        return subprocess.run(command, capture_output=True, text=True).stdout.split("\n")[0]
    except OSError:
        return "unknown"


def machine_lines():
    cpu = "unknown"
    for line in pathlib.Path("/proc/cpuinfo").read_text().split("\n"):
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    return [
        f"- machine: {cpu}, {command_line('nproc')} cores; {platform.platform()}",
        f"- {command_line('rustc', '--version')}; {command_line('c++', '--version')}; "
        + command_line("valgrind", "--version"),
        "- libprotobuf " + command_line("protoc", "--version").replace("libprotoc ", "")
        + " (-O2 shared, and -O3 with the static library); rust-protobuf 3 (`protobuf`, "
        "`protobuf-codegen`); buffa 0.9 (`buffa`, `buffa-build`); the Rust peers in the release "
        "profile; quick-protobuf 0.8.1 with code from pb-rs 0.10.0",
    ]


def section(args):
    out = pathlib.Path(args.out)
    instructions = subtract_loop(read_samples(out / "instructions.txt"))
    times = subtract_loop(read_samples(out / "cpu.txt"))
    checks = read_checks(out / "checks.txt")
    inexpressible = read_inexpressible(out / "inexpressible.txt")
    order = []
    for dataset, _, _ in [*instructions, *times]:
        if dataset not in order:
            order.append(dataset)
    lines = [
        BEGIN,
        f"Measured on {args.started} with `bench/runtime/compare.sh`.",
        "",
        *machine_lines(),
        "",
        f"Instructions per pass (callgrind: a run of N passes less a run of none, {args.count_runs} "
        f"run{'s' if args.count_runs != 1 else ''}, the median; ±half the spread of the runs where they differ; load average "
        f"{args.load_count} at start / end, which does not move these counts). The peers, and "
        "velto's speed against each (the peer's count over velto's):",
        "",
        *table(instructions, checks, order, MAIN, RATIOS, instruction_figure, instruction_ratio,
               inexpressible),
        "",
        "The variants: a message reused from pass to pass, the C++ arenas and -O3 build, buffa's "
        "borrowing views:",
        "",
        *table(instructions, checks, order, VARIANTS, [], instruction_figure, instruction_ratio,
               inexpressible),
        "",
        f"CPU time per pass (the thread's CPU clock around the loop, pinned to core {args.core}; "
        f"median [least] ±half the spread (max − min) / median of {args.rounds} rounds; load "
        f"average {args.load_time} at start / end). The ratios are those of the medians, with the "
        "least and the greatest of the rounds' own ratios in brackets:",
        "",
        *table(times, checks, order, MAIN, RATIOS, time_figure, time_ratio, inexpressible),
        "",
        "The variants, by CPU time:",
        "",
        *table(times, checks, order, VARIANTS, [], time_figure, time_ratio, inexpressible),
    ]
    lines += [
        "",
        "† the peer's re-encoding keeps fewer bytes than C++'s, so that it does not do the same "
        "work (rust-protobuf 3 skips proto2 groups: of google_message2 it keeps the fields "
        "outside `Group1`); its ratios are marked n/c.",
        "",
        f"‡ the peer's re-encoding is short of C++'s by no more than {NEARLY:.0%} of its bytes: "
        "it does the same work but for a few fields (quick-protobuf writes no proto2 field whose "
        "value is the field's declared default, though the payload sets it); its ratios are "
        "given, marked.",
        "",
        *[f"§ {PEER_NAMES[peer]} cannot express {dataset}: {reason}."
          for (dataset, peer), reason in sorted(inexpressible.items())],
        "",
        "Each peer's re-encoding of the payloads (identical: the same bytes; reordered: as long, "
        "and decoding to the same message, as map entries and field order may differ; differs: "
        "bytes kept of the payload's, where proto3 drops zero values that the payload writes):",
        "",
        "| dataset | " + " | ".join(PEER_NAMES[peer] for peer in CHECKED) + " |",
        "|---|" + "---|" * len(CHECKED),
    ]
    for dataset in order:
        verdicts = ["not expressible §" if (dataset, peer) in inexpressible
                    else checks.get((dataset, peer), "—") for peer in CHECKED]
        lines.append(f"| {dataset} | " + " | ".join(verdicts) + " |")
    sizes = heap(out)
    lines += [
        "",
        "Peak heap of decoding each dataset, every payload decoded and kept (bytes requested "
        "above what was live before; the C++ arena, one without an initial block: what it took "
        "from the heap and what it used of that; quick-protobuf's borrowing form leaves strings, "
        "bytes and packed fixed-width runs in the payload, which was live before):",
        "",
        "| dataset | velto | rust-protobuf | buffa | quick-protobuf (borrowed) | quick-protobuf "
        "(owned) | C++ | C++ arena allocated | C++ arena used |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for dataset in order:
        columns = ["velto", "rust-protobuf", "buffa", "quick-protobuf", "quick-protobuf_owned",
                   "cpp_heap", "cpp_arena_allocated", "cpp_arena_used"]
        values = [f"{sizes[(dataset, c)]:,}" if (dataset, c) in sizes else "—" for c in columns]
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
        text = text.rstrip() + "\n\n# Run-time speed: a fair, wider benchmark\n\n" + new + "\n"
    results.write_text(text if text.endswith("\n") else text + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out")
    parser.add_argument("--rounds", type=int)
    parser.add_argument("--count-runs", type=int)
    parser.add_argument("--started")
    parser.add_argument("--load-count")
    parser.add_argument("--load-time")
    parser.add_argument("--core")
    parser.add_argument("--splice", nargs=2)
    args = parser.parse_args()
    if args.splice:
        splice(*args.splice)
    else:
        section(args)


if __name__ == "__main__":
    sys.exit(main())
