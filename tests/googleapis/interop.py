"""Python protobuf against velto on populated googleapis messages.

Builds random, fully populated instances of a few rich googleapis messages (every field kind,
nested to a bounded depth, with an unknown field appended to each), writes them framed for
the velto round-trip binary, runs it, and checks that every message velto re-encoded parses
back in Python to exactly the message sent, its unknown field included.

    interop.py ROUND_TRIP_BINARY [COUNT_PER_TYPE] [SEED]
"""

import random
import subprocess
import sys

from google.protobuf import descriptor as d
from google.protobuf.internal import decoder, encoder

from google.api import http_pb2, service_pb2
from google.longrunning import operations_proto_pb2
from google.rpc import status_pb2
from google.rpc.context import attribute_context_pb2

TYPES = [
    service_pb2.Service,
    http_pb2.HttpRule,
    status_pb2.Status,
    attribute_context_pb2.AttributeContext,
    operations_proto_pb2.Operation,
]
MAX_DEPTH = 4
# Messages whose contents must be of a given form: left empty, as Python checks them.
OPAQUE = {"google.protobuf.Any", "google.protobuf.Value", "google.protobuf.Struct",
          "google.protobuf.ListValue"}


def scalar(field, rng):
    t = field.type
    if t in (d.FieldDescriptor.TYPE_DOUBLE, d.FieldDescriptor.TYPE_FLOAT):
        return rng.choice([0.0, -1.5, 3.25, 1e10, float(rng.randint(-9, 9))])
    if t == d.FieldDescriptor.TYPE_BOOL:
        return rng.random() < 0.5
    if t == d.FieldDescriptor.TYPE_STRING:
        return "".join(rng.choice("abcé✓/ {}") for _ in range(rng.randint(0, 12)))
    if t == d.FieldDescriptor.TYPE_BYTES:
        return bytes(rng.randint(0, 255) for _ in range(rng.randint(0, 12)))
    if t == d.FieldDescriptor.TYPE_ENUM:
        return rng.choice(field.enum_type.values).number
    unsigned = t in (d.FieldDescriptor.TYPE_UINT32, d.FieldDescriptor.TYPE_UINT64,
                     d.FieldDescriptor.TYPE_FIXED32, d.FieldDescriptor.TYPE_FIXED64)
    wide = t in (d.FieldDescriptor.TYPE_INT64, d.FieldDescriptor.TYPE_UINT64,
                 d.FieldDescriptor.TYPE_SINT64, d.FieldDescriptor.TYPE_FIXED64,
                 d.FieldDescriptor.TYPE_SFIXED64)
    bits = 63 if wide else 31
    low = 0 if unsigned else -(1 << bits)
    high = (1 << (bits + 1)) - 1 if unsigned else (1 << bits) - 1
    return rng.choice([0, 1, low, high, rng.randint(low, high)])


def fill(message, rng, depth):
    for field in message.DESCRIPTOR.fields:
        if field.containing_oneof is not None and rng.random() < 0.5:
            continue
        is_message = field.type in (d.FieldDescriptor.TYPE_MESSAGE, d.FieldDescriptor.TYPE_GROUP)
        if is_message and (depth >= MAX_DEPTH or field.message_type.full_name in OPAQUE):
            continue
        value = getattr(message, field.name)
        if is_message and field.message_type.GetOptions().map_entry:
            key_field, value_field = field.message_type.fields_by_number[1], field.message_type.fields_by_number[2]
            for _ in range(rng.randint(0, 3)):
                key = scalar(key_field, rng)
                if value_field.type == d.FieldDescriptor.TYPE_MESSAGE:
                    fill(value[key], rng, depth + 1)
                else:
                    value[key] = scalar(value_field, rng)
        elif field.is_repeated:
            for _ in range(rng.randint(0, 3)):
                if is_message:
                    fill(value.add(), rng, depth + 1)
                else:
                    value.append(scalar(field, rng))
        elif is_message:
            getattr(message, field.name).SetInParent()
            fill(getattr(message, field.name), rng, depth + 1)
        else:
            setattr(message, field.name, scalar(field, rng))


def unknown_field(rng):
    """A length-delimited field of a number no message of the check uses."""
    payload = bytes(rng.randint(0, 255) for _ in range(rng.randint(0, 8)))
    return encoder._VarintBytes((536870000 << 3) | 2) + encoder._VarintBytes(len(payload)) + payload


def frame(data):
    return encoder._VarintBytes(len(data)) + data


def records(data):
    at = 0
    while at < len(data):
        length, at = decoder._DecodeVarint(data, at)
        name = data[at:at + length].decode()
        at += length
        length, at = decoder._DecodeVarint(data, at)
        yield name, data[at:at + length]
        at += length


def main():
    binary = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 21)
    sent = []
    for kind in TYPES:
        for _ in range(count):
            message = kind()
            fill(message, rng, 0)
            wire = message.SerializeToString() + unknown_field(rng)
            sent.append((kind, kind.FromString(wire)))
    request = b"".join(frame(k.DESCRIPTOR.full_name.encode()) + frame(m.SerializeToString())
                       for k, m in sent)
    answer = subprocess.run([binary, "messages"], input=request, capture_output=True)
    if answer.returncode != 0:
        sys.exit("velto failed: " + answer.stderr.decode(errors="replace"))
    back = list(records(answer.stdout))
    if len(back) != len(sent):
        sys.exit(f"velto answered {len(back)} of {len(sent)} messages")
    equal = 0
    for (kind, original), (name, data) in zip(sent, back):
        parsed = kind.FromString(data)
        same = (name == kind.DESCRIPTOR.full_name and parsed == original and
                parsed.SerializeToString(deterministic=True) ==
                original.SerializeToString(deterministic=True))
        equal += same
    print(f"interop: {equal} of {len(sent)} googleapis messages from Python protobuf decoded and "
          f"re-encoded by velto parse back equal, unknown fields kept "
          f"({len(request)} bytes)")
    if equal != len(sent):
        sys.exit(1)


if __name__ == "__main__":
    main()
