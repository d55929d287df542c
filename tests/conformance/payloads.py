"""Writes the binary payloads of a conformance run into a folder, one file per distinct payload,
as seeds for the fuzz target of decoding.

    payloads.py RUNNER_LOG FOLDER

The runner's verbose log quotes each request's payload as a C-escaped string:
`request=protobuf_payload: "\\010\\001"`.
"""

import hashlib
import pathlib
import re
import sys

PAYLOAD = re.compile(r'request=protobuf_payload: "((?:[^"\\]|\\.)*)"')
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


def main(log_path: str, folder: str) -> None:
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    log = pathlib.Path(log_path).read_bytes().decode("latin-1")
    payloads = {unescape(m.group(1).encode("latin-1")) for m in PAYLOAD.finditer(log)}
    for payload in payloads:
        (out / hashlib.sha1(payload).hexdigest()).write_bytes(payload)
    print(f"{len(payloads)} distinct payloads")


if __name__ == "__main__":
    main(*sys.argv[1:])
