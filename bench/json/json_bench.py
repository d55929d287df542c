"""Python protobuf (its upb backend) on the JSON benchmark's workloads: json_format.MessageToJson
and json_format.Parse, each run as many times as it takes to process BYTES bytes of JSON;
prints the CPU seconds and the JSON bytes done, as the other peers do.

    json_bench.py encode|decode message1|descriptor BINARY JSON BYTES
"""

import sys
import time

from google.protobuf import descriptor_pb2, json_format
from google.protobuf.internal import api_implementation

import benchmark_message1_proto3_pb2


def main(op, kind, binary_path, json_path, total):
    assert api_implementation.Type() == "upb", api_implementation.Type()
    cls = (benchmark_message1_proto3_pb2.GoogleMessage1 if kind == "message1"
           else descriptor_pb2.FileDescriptorSet)
    message = cls()
    message.ParseFromString(open(binary_path, "rb").read())
    text = open(json_path, encoding="utf-8").read()
    size = len(text.encode("utf-8"))
    passes = -(-int(total) // size)
    start = time.thread_time()
    if op == "encode":
        for _ in range(passes):
            json_format.MessageToJson(message, indent=None)
    else:
        for _ in range(passes):
            json_format.Parse(text, cls())
    print(time.thread_time() - start, passes * size)


if __name__ == "__main__":
    main(*sys.argv[1:])
