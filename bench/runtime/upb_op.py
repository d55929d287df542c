#!/usr/bin/env python3
"""One operation of Python protobuf's upb backend on one dataset in a loop, as profile_op does
for the Rust peers:

  upb_op.py OPERATION DATASET_FILE PASSES

OPERATION is decode, encode, encoded_len or decode_encode, or the same name after "loop_": the
same loop calling a built-in that does next to nothing in place of the upb calls, which measures
the interpreter's own share of the loop, to be subtracted. The generated modules (protoc
--python_out) are found on PYTHONPATH. Before the loop each payload's re-encoding is checked,
and the verdict goes to standard error as "check: ..."; standard output gets the thread's CPU
nanoseconds per pass.
"""

import importlib
import sys
import time

# Where each payload type's class lives: module, class.
TYPES = {
    "benchmarks.proto2.GoogleMessage1": ("benchmark_message1_proto2_pb2", "GoogleMessage1"),
    "benchmarks.proto3.GoogleMessage1": ("benchmark_message1_proto3_pb2", "GoogleMessage1"),
    "benchmarks.proto2.GoogleMessage2": ("benchmark_message2_pb2", "GoogleMessage2"),
    "google.protobuf.FileDescriptorSet": ("google.protobuf.descriptor_pb2", "FileDescriptorSet"),
    "benchmarks.workloads.PackedInt64s": ("workloads_pb2", "PackedInt64s"),
    "benchmarks.workloads.PackedDoubles": ("workloads_pb2", "PackedDoubles"),
    "benchmarks.workloads.ShortStrings": ("workloads_pb2", "ShortStrings"),
    "benchmarks.workloads.LargeBytes": ("workloads_pb2", "LargeBytes"),
    "benchmarks.workloads.MapHeavy": ("workloads_pb2", "MapHeavy"),
    "benchmarks.workloads.Chain": ("workloads_pb2", "Chain"),
}


def load(path):
    import benchmarks_pb2

    with open(path, "rb") as file:
        dataset = benchmarks_pb2.BenchmarkDataset.FromString(file.read())
    module, name = TYPES[dataset.message_name]
    return getattr(importlib.import_module(module), name), list(dataset.payload)


def check(message_type, payloads, messages):
    kept = total = 0
    reordered = False
    for payload, message in zip(payloads, messages):
        encoded = message.SerializeToString()
        kept += len(encoded)
        total += len(payload)
        if encoded == payload:
            continue
        if len(encoded) != len(payload) or message_type.FromString(encoded) != message:
            return f"differs: {kept} of {total} bytes"
        reordered = True
    return "reordered" if reordered else "identical"


def loops(message_type, payloads, messages):
    """The timed loops by operation name; each "loop_" one has the same shape with `len` (or
    `bytes.__len__`, as a bound call) in place of the upb calls."""
    parse = message_type.FromString

    def decode(passes):
        for _ in range(passes):
            for payload in payloads:
                parse(payload)

    def loop_decode(passes):
        for _ in range(passes):
            for payload in payloads:
                len(payload)

    def encode(passes):
        for _ in range(passes):
            for message in messages:
                message.SerializeToString()

    def loop_encode(passes):
        for _ in range(passes):
            for payload in payloads:
                payload.__len__()

    def encoded_len(passes):
        for _ in range(passes):
            for message in messages:
                message.ByteSize()

    def decode_encode(passes):
        for _ in range(passes):
            for payload in payloads:
                parse(payload).SerializeToString()

    def loop_decode_encode(passes):
        for _ in range(passes):
            for payload in payloads:
                len(payload).__abs__()

    return {
        "decode": decode,
        "loop_decode": loop_decode,
        "encode": encode,
        "loop_encode": loop_encode,
        "encoded_len": encoded_len,
        "loop_encoded_len": loop_encode,
        "decode_encode": decode_encode,
        "loop_decode_encode": loop_decode_encode,
    }


def main():
    if len(sys.argv) != 4:
        print("usage: upb_op.py OPERATION DATASET_FILE PASSES", file=sys.stderr)
        return 2
    operation, path, passes = sys.argv[1], sys.argv[2], int(sys.argv[3])
    from google.protobuf.internal import api_implementation

    if api_implementation.Type() != "upb":
        print(f"upb_op.py: protobuf runs on {api_implementation.Type()}, not upb", file=sys.stderr)
        return 2
    message_type, payloads = load(path)
    messages = [message_type.FromString(payload) for payload in payloads]
    print(f"check: {check(message_type, payloads, messages)}", file=sys.stderr)
    run = loops(message_type, payloads, messages)[operation]
    start = time.thread_time_ns()
    run(passes)
    print((time.thread_time_ns() - start) // max(passes, 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
