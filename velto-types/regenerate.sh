#!/usr/bin/env bash
# Writes velto-types/src/generated/ anew: the well-known types, descriptor.proto and
# compiler/plugin.proto of the current Protocol Buffers release (from the npm package that
# tests/googleapis/fetch.sh installs; VELTO_PROTO_INCLUDE names another folder holding
# google/protobuf/), through velto's generator, by velto-build's test that otherwise checks the
# files.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${VELTO_PROTO_INCLUDE:-}" ]; then
  VELTO_PROTO_INCLUDE="$(tests/googleapis/fetch.sh)"
  export VELTO_PROTO_INCLUDE
fi
VELTO_TYPES_REGENERATE=1 cargo test -p velto-build --test velto_types_code --quiet
