#!/usr/bin/env bash
# Writes velto-types/src/generated/ anew: the well-known types, descriptor.proto and
# compiler/plugin.proto of the protoc on this machine (Debian: libprotobuf-dev and
# libprotoc-dev; VELTO_PROTO_INCLUDE names another folder holding google/protobuf/), through
# velto's generator, by velto-build's test that otherwise checks the files.
set -euo pipefail
cd "$(dirname "$0")/.."
VELTO_TYPES_REGENERATE=1 cargo test -p velto-build --test velto_types_code --quiet
