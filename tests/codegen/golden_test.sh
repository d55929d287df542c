#!/usr/bin/env bash
# Generates the schemas under proto/ twice, from a descriptor set through the C interface and
# as a protoc plugin, and compares both with the expected files under expected/.
#   golden_test.sh PROTOC_GEN_VELTO
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/schemas.sh"
generator="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

generate_from_set "$generator" "$work/set"
mkdir -p "$work/plugin"
protoc -I"$here/proto" --plugin=protoc-gen-velto="$generator" \
  --velto_out="$VELTO_OPTIONS:$work/plugin" "${VELTO_SCHEMAS[@]}"

status=0
for form in set plugin; do
  if ! diff -ru "$here/expected" "$work/$form"; then
    echo "FAIL: generated from the $form differs from tests/codegen/expected" \
      "(tests/codegen/refresh.sh writes it anew)" >&2
    status=1
  fi
done
exit $status
