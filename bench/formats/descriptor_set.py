#!/usr/bin/env python3
"""Writes the format benchmark's descriptor-set dataset: one payload, the FileDescriptorSet
that protoc wrote for the well-known types with their source info (a set of files that a
build tool or a registry of schemas would pass around), in the datasets' own container.

  descriptor_set.py SET OUT
"""

import sys

import benchmarks_pb2


def main():
    if len(sys.argv) != 3:
        print("usage: descriptor_set.py SET OUT", file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as file:
        payload = file.read()
    dataset = benchmarks_pb2.BenchmarkDataset(
        name="descriptor_set",
        message_name="google.protobuf.FileDescriptorSet",
        payload=[payload],
    )
    with open(sys.argv[2], "wb") as file:
        file.write(dataset.SerializeToString())
    return 0


if __name__ == "__main__":
    sys.exit(main())
