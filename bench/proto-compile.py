#!/usr/bin/env python3
"""The .proto compiler's speed: parse and link all of googleapis (the google-proto-files
package, every file under google/ but protobuf's own google/protobuf/, and grafeas/) into one
descriptor set, with velto-protoc and with protoc (`python -m grpc_tools.protoc
--include_imports --descriptor_set_out`), in turns within one run.

    bench/proto-compile.py VELTO_PROTOC [RUNS]

VELTO_PROTOC is a release build of velto-protoc (bench/proto-compile.sh builds one and runs
this with the Python of tests/proto/venv.sh). Prints, for each compiler, the median and the
least wall time and peak resident memory of RUNS runs (default 5), files/s and MB/s of the
named files, the ratios velto/protoc, and the load average before and after.
"""
import os
import statistics
import subprocess
import sys
import time


def corpus(root):
    files = []
    for top in ("google", "grafeas"):
        for directory, _, names in os.walk(os.path.join(root, top)):
            if directory.startswith(os.path.join(root, "google", "protobuf")):
                continue
            files += [os.path.join(directory, n) for n in names if n.endswith(".proto")]
    return sorted(files)


def run(command, log):
    """Wall seconds and peak resident KiB of `command`, which must succeed; its messages (protoc
    warns of unused imports) go to the file `log`."""
    with open(log, "wb") as errors:
        start = time.perf_counter()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
    if status != 0:
        with open(log, errors="replace") as errors:
            sys.exit(f"{command[0]} failed: {errors.read()[:2000]}")
    return wall, usage.ru_maxrss


def main():
    velto_protoc = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    root = os.environ.get("GOOGLEAPIS_ROOT", "build/proto-npm/node_modules/google-proto-files")
    files = corpus(root)
    megabytes = sum(os.path.getsize(f) for f in files) / 1e6
    out = "build/proto-bench"
    os.makedirs(out, exist_ok=True)
    commands = {
        "velto-protoc": [velto_protoc, "-I" + root, "--include_imports",
                         "--descriptor_set_out=" + out + "/velto.pb"] + files,
        "protoc": [sys.executable, "-m", "grpc_tools.protoc", "-I" + root, "--include_imports",
                   "--descriptor_set_out=" + out + "/protoc.pb"] + files,
    }
    load_before = os.getloadavg()
    results = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            results[name].append(run(command, os.path.join(out, name + ".log")))
    load_after = os.getloadavg()
    print(f"{len(files)} files, {megabytes:.1f} MB; {runs} runs each, in turns")
    print(f"load average before {load_before[0]:.2f} {load_before[1]:.2f} {load_before[2]:.2f}, "
          f"after {load_after[0]:.2f} {load_after[1]:.2f} {load_after[2]:.2f}")
    print("| compiler | wall median s | wall min s | files/s (median) | MB/s (median) "
          "| peak RSS median MiB | peak RSS min MiB |")
    print("|---|---|---|---|---|---|---|")
    summary = {}
    for name, samples in results.items():
        walls = [w for w, _ in samples]
        rss = [r / 1024 for _, r in samples]
        median = statistics.median(walls)
        summary[name] = (median, min(walls), statistics.median(rss), min(rss))
        print(f"| {name} | {median:.3f} | {min(walls):.3f} | {len(files) / median:.0f} | "
              f"{megabytes / median:.1f} | {statistics.median(rss):.0f} | {min(rss):.0f} |")
    with open(out + "/velto.pb", "rb") as a, open(out + "/protoc.pb", "rb") as b:
        same = a.read() == b.read()
    print(f"the two descriptor sets are {'byte for byte the same' if same else 'DIFFERENT'}")
    v, p = summary["velto-protoc"], summary["protoc"]
    print(f"velto/protoc: wall median {v[0] / p[0]:.2f}x, wall min {v[1] / p[1]:.2f}x, "
          f"peak RSS median {v[2] / p[2]:.2f}x")


main()
