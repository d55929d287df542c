#!/usr/bin/env python3
"""Compares the descriptor sets of the core's .proto compiler (velto-protoc) with protoc's
(`python -m grpc_tools.protoc`) for a corpus of .proto files, file by file.

    compare.py --velto-protoc BIN --root DIR [--root DIR]... [--limit N] [--report FILE]
               [FILE.proto ...]

Each root is an include folder; without FILE arguments every .proto file under the first
root is compared. Both compilers get the same files, in batches, with --include_imports
--include_source_info; every FileDescriptorProto of protoc's set must equal the one of the
same name in velto's, compared as decoded messages (re-encoded deterministically). Files that
protoc itself refuses are counted, and velto must refuse them too. Run it with the Python of the virtual
environment that holds grpcio-tools (tests/proto/venv.sh makes one).
"""
import argparse
import os
import subprocess
import sys
import tempfile

from google.protobuf import descriptor_pb2, text_format

BATCH = 100


def run_protoc(files, roots, out):
    command = [sys.executable, "-m", "grpc_tools.protoc", "--include_imports",
               "--include_source_info", "--descriptor_set_out=" + out]
    command += ["-I" + root for root in roots] + files
    return subprocess.run(command, capture_output=True, text=True)


def run_velto(binary, files, roots, out):
    command = [binary, "--include_imports", "--include_source_info",
               "--descriptor_set_out=" + out]
    command += ["-I" + root for root in roots] + files
    return subprocess.run(command, capture_output=True, text=True)


def load(path):
    result = descriptor_pb2.FileDescriptorSet()
    with open(path, "rb") as f:
        result.ParseFromString(f.read())
    return {file.name: file for file in result.file}


def first_difference(expected, actual):
    a = text_format.MessageToString(expected).splitlines()
    b = text_format.MessageToString(actual).splitlines()
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return f"line {i}: protoc `{x.strip()}` velto `{y.strip()}`"
    return f"protoc has {len(a)} lines, velto {len(b)}"


def compare_batch(args, batch, roots, tmp, outcome):
    protoc_out = os.path.join(tmp, "protoc.pb")
    velto_out = os.path.join(tmp, "velto.pb")
    protoc = run_protoc(batch, roots, protoc_out)
    if protoc.returncode != 0:
        if len(batch) == 1:
            outcome["protoc_refused"].append(batch[0])
            # What protoc refuses, velto must refuse too.
            if run_velto(args.velto_protoc, batch, roots, velto_out).returncode == 0:
                errors = [line for line in protoc.stderr.splitlines() if "warning" not in line]
                outcome["differ"][batch[0]] = "protoc refuses it, velto accepts it: " + (
                    errors[0] if errors else "")
            return
        for file in batch:
            compare_batch(args, [file], roots, tmp, outcome)
        return
    velto = run_velto(args.velto_protoc, batch, roots, velto_out)
    if velto.returncode != 0:
        if len(batch) == 1:
            outcome["differ"][batch[0]] = "velto failed: " + velto.stderr.strip()[:400]
            return
        for file in batch:
            compare_batch(args, [file], roots, tmp, outcome)
        return
    expected, actual = load(protoc_out), load(velto_out)
    for name, proto in expected.items():
        if name in outcome["seen"]:
            continue
        outcome["seen"].add(name)
        mine = actual.get(name)
        if mine is None:
            outcome["differ"][name] = "missing from velto's set"
        elif mine.SerializeToString(deterministic=True) != proto.SerializeToString(
                deterministic=True):
            outcome["differ"][name] = first_difference(proto, mine)
    extra = set(actual) - set(expected)
    for name in extra:
        outcome["differ"][name] = "in velto's set only"


def corpus(root):
    files = []
    for directory, _, names in os.walk(root):
        for name in names:
            if name.endswith(".proto"):
                files.append(os.path.relpath(os.path.join(directory, name), root))
    return sorted(files)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--velto-protoc", required=True)
    parser.add_argument("--root", action="append", required=True)
    parser.add_argument("--limit", type=int, default=0)
    parser.add_argument("--report")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    roots = [os.path.abspath(root) for root in args.root]
    files = args.files or corpus(roots[0])
    if args.limit:
        step = max(1, len(files) // args.limit)
        files = files[::step][: args.limit]
    paths = [os.path.join(roots[0], file) for file in files]
    outcome = {"protoc_refused": [], "differ": {}, "seen": set()}
    with tempfile.TemporaryDirectory() as tmp:
        for start in range(0, len(paths), BATCH):
            compare_batch(args, paths[start:start + BATCH], roots, tmp, outcome)
    lines = [f"files named: {len(files)}",
             f"files compared (with imports): {len(outcome['seen'])}",
             f"refused by protoc: {len(outcome['protoc_refused'])}",
             f"differing: {len(outcome['differ'])}"]
    for name, why in sorted(outcome["differ"].items()):
        lines.append(f"  {name}: {why}")
    for name in outcome["protoc_refused"]:
        lines.append(f"  refused by protoc: {name}")
    text = "\n".join(lines)
    print(text)
    if args.report:
        with open(args.report, "w") as f:
            f.write(text + "\n")
    return 1 if outcome["differ"] else 0


sys.exit(main())
