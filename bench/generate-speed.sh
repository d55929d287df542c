#!/usr/bin/env bash
# Measures generation speed: descriptor sets of descriptor.proto, of the well-known types, of
# the benchmark schemas and, when CONFORMANCE_DIR names a folder holding them, of the
# conformance schemas test_messages_proto2.proto and test_messages_proto3.proto, each
# generated whole through the C interface. Builds the benchmark in build/bench.
#   bench/generate-speed.sh [benchmark flags]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTO_TESTS=OFF \
  -DVELTO_BENCHMARKS=ON >/dev/null
cmake --build build/bench -j6 --target velto_generate_bench >/dev/null
sets="$(mktemp -d)"
trap 'rm -rf "$sets"' EXIT
include=/usr/include
describe() {  # describe NAME PROTOC-ARGS...: the descriptor set NAME.pb, comments included
  local name=$1
  shift
  protoc --include_imports --include_source_info --descriptor_set_out="$sets/$name.pb" "$@"
}
describe descriptor -I"$include" google/protobuf/descriptor.proto
describe well-known-types -I"$include" "$include"/google/protobuf/*.proto
describe benchmarks -Ibench/data bench/data/*.proto
all=("$sets/descriptor.pb" "$sets/well-known-types.pb" "$sets/benchmarks.pb")
if [ -n "${CONFORMANCE_DIR:-}" ]; then
  describe conformance -I"$CONFORMANCE_DIR" -I"$include" \
    "$CONFORMANCE_DIR/test_messages_proto2.proto" "$CONFORMANCE_DIR/test_messages_proto3.proto"
  describe descriptor+conformance -I"$CONFORMANCE_DIR" -I"$include" \
    google/protobuf/descriptor.proto \
    "$CONFORMANCE_DIR/test_messages_proto2.proto" "$CONFORMANCE_DIR/test_messages_proto3.proto"
  all+=("$sets/conformance.pb" "$sets/descriptor+conformance.pb")
fi
build/bench/velto_generate_bench "$@" "${all[@]}"
