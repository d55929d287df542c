#!/usr/bin/env bash
# Generates a slice of googleapis (the folders in slice.txt, from the npm package
# google-proto-files, installed into build/googleapis/ by fetch.sh) with velto-build's default
# settings, compiles it, and runs its doc tests, of which there must be none: every code block
# of the schemas' comments is written as text. Then checks velto against its peers on real
# messages: protoc's descriptor set of all of googleapis (over 80 MB, with source info) decodes into
# velto-types' FileDescriptorSet and encodes to the same bytes, and populated googleapis
# messages built by Python protobuf (pip, into a private venv under build/googleapis/) decode
# in velto and re-encode to bytes that Python parses back equal (interop.py).
#   check.sh [FOLDER_LIST]     (default: tests/googleapis/slice.txt)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
list="$(cd "$(dirname "${1:-$here/slice.txt}")" && pwd)/$(basename "${1:-$here/slice.txt}")"
source "$here/fetch.sh"
GOOGLEAPIS_COMMON_PROTOS_VERSION=1.76.0
fetch_googleapis "$root/build/googleapis"

export VELTO_GOOGLEAPIS_ROOT="$GOOGLEAPIS_ROOT" VELTO_GOOGLEAPIS_LIST="$list"
export CARGO_TARGET_DIR="$root/build/googleapis/target"
manifest="$here/crate/Cargo.toml"
cargo build --quiet --manifest-path "$manifest"
doc_log="$root/build/googleapis/doctest.log"
cargo test --quiet --doc --manifest-path "$manifest" >"$doc_log" 2>&1 || {
  tail -n 40 "$doc_log"
  echo "FAIL: the doc tests of the generated googleapis fail" >&2
  exit 1
}
doctests=$(grep -Eo 'running [0-9]+ tests?' "$doc_log" | awk '{ n += $2 } END { print n + 0 }')
files=$(grep -v '^ *\(#\|$\)' "$list" | while read -r folder; do
  ls "$GOOGLEAPIS_ROOT/$folder"/*.proto; done | wc -l)
echo "googleapis: $files files of $(grep -cv '^ *\(#\|$\)' "$list") folders generated and compiled; $doctests doc tests"
[ "$doctests" -eq 0 ] || { echo "FAIL: the generated doc comments hold $doctests doc tests" >&2; exit 1; }

cargo build --quiet --manifest-path "$manifest" --bin round-trip
round_trip="$CARGO_TARGET_DIR/debug/round-trip"
# The whole of googleapis, read with protoc's own copies of the well-known types (a staging
# folder without the package's google/protobuf/, whose newer options protoc would keep as
# unknown fields in an order of its own).
staging="$root/build/googleapis/schemas"
rm -rf "$staging" && mkdir -p "$staging/google"
for folder in "$GOOGLEAPIS_ROOT"/google/*/ "$GOOGLEAPIS_ROOT"/grafeas/; do
  name="$(basename "$folder")"
  case "$name" in
    protobuf) ;;
    grafeas) ln -s "$folder" "$staging/grafeas" ;;
    *) ln -s "$folder" "$staging/google/$name" ;;
  esac
done
set_file="$root/build/googleapis/googleapis.pb"
# One protoc run over every file, named in an argument file.
(cd "$staging" && find -L google grafeas -name '*.proto' | sort >"$set_file.files")
(cd "$staging" && protoc -I. --include_imports --include_source_info \
  --descriptor_set_out="$set_file" "@$set_file.files" \
  2> >(grep -v 'warning: Import .* is unused' >&2))
"$round_trip" descriptor-set <"$set_file" >"$set_file.back"
if ! cmp -s "$set_file" "$set_file.back"; then
  echo "FAIL: protoc's descriptor set of googleapis does not round-trip byte for byte" >&2
  exit 1
fi
echo "descriptor set: protoc's $(wc -c <"$set_file") bytes of googleapis decoded and re-encoded byte for byte"

venv="$root/build/googleapis/venv"
if [ ! -x "$venv/bin/python" ] || ! "$venv/bin/python" -c 'import google.api.service_pb2' 2>/dev/null; then
  python3 -m venv "$venv"
  "$venv/bin/pip" install --quiet --disable-pip-version-check \
    "googleapis-common-protos==$GOOGLEAPIS_COMMON_PROTOS_VERSION"
fi
"$venv/bin/python" "$here/interop.py" "$round_trip" "${INTEROP_COUNT:-300}"
