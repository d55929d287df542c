#!/usr/bin/env python3
"""One cell of the format benchmark on Python protobuf's upb backend, the program shape of
cpp/format_op.cc:

  upb_op.py OPERATION DATASET PASSES [OUT]

OPERATION is json_encode (json_format.MessageToJson, compact) over a dataset of binary
payloads, or json_decode (json_format.Parse into a new message) over a dataset of JSON texts.
Prints the thread's CPU nanoseconds per pass and a checksum; OUT, when given, receives what one
more pass produced, as cpp_format_op writes it. The generated modules (protoc --python_out)
are found on PYTHONPATH. json_format walks the message in Python, so the loop's own cost is a
negligible share and is not subtracted.
"""

import importlib
import sys
import time

# Where each payload type's class lives: module, class.
TYPES = {
    "benchmarks.proto2.GoogleMessage1": ("benchmark_message1_proto2_pb2", "GoogleMessage1"),
    "benchmarks.proto3.GoogleMessage1": ("benchmark_message1_proto3_pb2", "GoogleMessage1"),
    "google.protobuf.FileDescriptorSet": ("google.protobuf.descriptor_pb2", "FileDescriptorSet"),
}


def message_type(name):
    module, attribute = TYPES[name]
    return getattr(importlib.import_module(module), attribute)


def read_dataset(path):
    import benchmarks_pb2

    with open(path, "rb") as file:
        return benchmarks_pb2.BenchmarkDataset.FromString(file.read())


def operations(kind):
    """Each operation as a function of one payload's input, and what a result weighs in the
    checksum; the inputs are messages for the encoders and texts for the decoders."""
    from google.protobuf import json_format

    def json_encode(message):
        return json_format.MessageToJson(message, indent=None)

    def json_decode(text):
        return json_format.Parse(text, kind())

    return {
        "json_encode": (json_encode, len),
        "json_decode": (json_decode, lambda message: message.ByteSize()),
    }


def main():
    if len(sys.argv) not in (4, 5):
        print("usage: upb_op.py json_encode|json_decode DATASET PASSES [OUT]", file=sys.stderr)
        return 2
    from google.protobuf.internal import api_implementation

    if api_implementation.Type() != "upb":
        print(f"upb_op.py: protobuf runs on {api_implementation.Type()}, not upb", file=sys.stderr)
        return 2
    name, path, passes = sys.argv[1], sys.argv[2], int(sys.argv[3])
    dataset = read_dataset(path)
    kind = message_type(dataset.message_name)
    run, weigh = operations(kind)[name]
    writes = name.endswith("encode")
    inputs = [kind.FromString(p) for p in dataset.payload] if writes else list(dataset.payload)
    checksum = 0
    start = time.thread_time_ns()
    for _ in range(passes):
        for item in inputs:
            checksum += weigh(run(item))
    elapsed = time.thread_time_ns() - start
    if len(sys.argv) == 5:
        results = [run(item) for item in inputs]
        dataset.ClearField("payload")
        dataset.payload.extend(
            r.encode() if writes else r.SerializeToString() for r in results
        )
        with open(sys.argv[4], "wb") as file:
            file.write(dataset.SerializeToString())
    print(f"{elapsed // passes if passes else 0} {checksum}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
