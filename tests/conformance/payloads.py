"""Writes the payloads of a conformance run into a folder, one file per distinct payload, as
seeds for a fuzz target: the binary ones (FIELD protobuf_payload, the default) for decoding,
the JSON ones (json_payload) for reading JSON.

    payloads.py RUNNER_LOG FOLDER [FIELD]

The runner's verbose log quotes each request's payload as a C-escaped string:
`request=protobuf_payload: "\\010\\001"`.
"""

import hashlib
import pathlib
import re
import sys

ESCAPE = re.compile(rb'\\([0-7]{1,3}|x[0-9a-fA-F]+|.)')
NAMED = {b"n": 10, b"r": 13, b"t": 9, b'"': 34, b"'": 39, b"\\": 92}


def unescape(text: bytes) -> bytes:
    def byte(match):
        code = match.group(1)
        if code[:1] in b"01234567":
            return bytes([int(code, 8) & 0xFF])
        if code[:1] == b"x":
            return bytes([int(code[1:], 16) & 0xFF])
        return bytes([NAMED[code]])

    return ESCAPE.sub(byte, text)


def main(log_path: str, folder: str, field: str = "protobuf_payload") -> None:
    payload_pattern = re.compile(r"request=" + re.escape(field) + r': "((?:[^"\\]|\\.)*)"')
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    log = pathlib.Path(log_path).read_bytes().decode("latin-1")
    payloads = {unescape(m.group(1).encode("latin-1")) for m in payload_pattern.finditer(log)}
    for payload in payloads:
        (out / hashlib.sha1(payload).hexdigest()).write_bytes(payload)
    print(f"{len(payloads)} distinct payloads")


if __name__ == "__main__":
    main(*sys.argv[1:])
