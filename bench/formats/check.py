#!/usr/bin/env python3
"""Checks what each peer of the format benchmark produced before anything is timed:

  check.py OPERATION ORIGINAL RESULT...

ORIGINAL is the dataset of binary payloads; each RESULT is what one peer's program wrote with
its OUT argument for OPERATION. The texts a writer produced (json_encode, text_print) are read
back by Python protobuf and must equal the original messages; the messages a reader produced
(json_decode, text_parse) come as binary encodings and must decode to the original messages.
Prints one verdict per result and exits 1 when any differs.
"""

import importlib
import sys

import benchmarks_pb2

from upb_op import message_type


def read_dataset(path):
    with open(path, "rb") as file:
        return benchmarks_pb2.BenchmarkDataset.FromString(file.read())


def reader(operation, kind):
    """How a result's payload becomes a message, by operation."""
    json_format = importlib.import_module("google.protobuf.json_format")
    text_format = importlib.import_module("google.protobuf.text_format")
    if operation == "json_encode":
        return lambda payload: json_format.Parse(payload, kind())
    if operation == "text_print":
        return lambda payload: text_format.Parse(payload.decode(), kind())
    return kind.FromString


def verdict(operation, originals, result):
    if len(result.payload) != len(originals):
        return f"{len(result.payload)} results for {len(originals)} payloads"
    read = reader(operation, message_type(result.message_name))
    for index, (original, payload) in enumerate(zip(originals, result.payload)):
        try:
            if read(payload) != original:
                return f"payload {index} differs from the original"
        except Exception as error:  # a peer's output that Python protobuf cannot read at all
            return f"payload {index} does not read back: {error}"
    return "same messages"


def main():
    if len(sys.argv) < 4:
        print("usage: check.py OPERATION ORIGINAL RESULT...", file=sys.stderr)
        return 2
    operation, original = sys.argv[1], read_dataset(sys.argv[2])
    kind = message_type(original.message_name)
    originals = [kind.FromString(payload) for payload in original.payload]
    failed = False
    for path in sys.argv[3:]:
        answer = verdict(operation, originals, read_dataset(path))
        print(f"{path}: {answer}")
        failed |= answer != "same messages"
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
